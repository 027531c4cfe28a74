/*
 * Serves laid-out labels from a cache and turns them into draw commands. A caller passes the
 * result of Layout to Draw, which fetches a texture for each run from the glyph cache and places
 * quads and icons through the call's transform. OnFrameEnd ages both caches, and the textures Draw
 * put in the list may be freed there, so it has to come after the list has been shown. Instances
 * form a stack through the current pointer and each one's link to its predecessor.
 */
#include "engine/text/TextSystem.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/Shapes.h"

namespace {
TextSystem* gCurrent = nullptr;

template <class T>
void AppendBytes(std::string& key, const T& v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof(v));
}

// Each field that affects the layout must be added here, or labels differing only in it would
// share a result. Fields are appended one by one, which keeps struct padding out of the key, and
// the variable-length text goes last so the fixed part stays aligned.
std::string LayoutKey(std::string_view text, const TextStyle& s, Vector2 box, float ppu) {
  std::string key;
  key.reserve(text.size() + 64);
  AppendBytes(key, s.fontSize);
  AppendBytes(key, s.alignment);
  AppendBytes(key, s.wrap);
  AppendBytes(key, s.autoSize);
  AppendBytes(key, s.minSize);
  AppendBytes(key, s.maxSize);
  AppendBytes(key, s.bold);
  AppendBytes(key, s.richText);
  AppendBytes(key, s.lineSpacing);
  AppendBytes(key, box.x);
  AppendBytes(key, box.y);
  AppendBytes(key, ppu);
  key.append(text);
  return key;
}
}  // namespace

TextSystem::Settings TextSystem::Settings::FromEnvironment(const std::string& contentDir) {
  Settings s;
  // An empty variable counts as unset.
  if (const char* font = std::getenv("ZANDRIK_FONT"); font && *font) s.fontPath = font;
  if (!contentDir.empty()) s.iconSheetPath = contentDir + "/icons/icons.json";
  return s;
}

TextSystem::TextSystem(const Settings& settings) : _layouter(_fonts, _icons), _runs(_fonts) {
  _previous = gCurrent;
  gCurrent = this;
  _fonts.Open({settings.fontPath, settings.useSystemFonts});
  if (!settings.iconSheetPath.empty()) _icons.LoadFile(settings.iconSheetPath);
}

TextSystem::~TextSystem() {
  // A newer system keeps a raw pointer to this one, so systems must be destroyed in reverse order
  // of creation.
  if (gCurrent == this) gCurrent = _previous;
}

TextSystem* TextSystem::Current() { return gCurrent; }

const TextLayout& TextSystem::Layout(std::string_view text, const TextStyle& style, Vector2 box, float ppu) {
  if (!_cacheEnabled) {
    _scratch = _layouter.Layout(text, style, box, ppu);
    ++_layoutsMade;
    return _scratch;
  }
  std::string key = LayoutKey(text, style, box, ppu);
  auto it = _layouts.find(key);
  if (it == _layouts.end()) {
    it = _layouts.emplace(std::move(key), CachedLayout{_layouter.Layout(text, style, box, ppu), _frame}).first;
    ++_layoutsMade;
  }
  // Also refreshes hits, so a label asked for every frame never goes idle.
  it->second.lastUsed = _frame;
  return it->second.layout;
}

void TextSystem::SetCachesEnabled(bool enabled) {
  _cacheEnabled = enabled;
  _layouts.clear();
  _runs.SetEnabled(enabled);
}

void TextSystem::Draw(DrawList& list, const TextLayout& layout, const TextDrawCall& call) {
  Affine2 xf = call.toSpace;
  // Drawn one to one on screen: whole pixels keep the glyphs sharp.
  if (call.space == DrawSpace::Screen && std::fabs(xf.a - 1) < 1e-3f && std::fabs(xf.d - 1) < 1e-3f &&
      std::fabs(xf.b) < 1e-6f && std::fabs(xf.c) < 1e-6f) {
    // Run and icon offsets are already whole pixels, so rounding the translation is enough to line
    // texels up with the screen.
    xf.tx = std::round(xf.tx);
    xf.ty = std::round(xf.ty);
  }
  const Color base = call.color * call.tint;
  for (const LaidRun& run : layout.runs) {
    const GlyphRunCache::Entry* e = _runs.Get(layout.pixelSize, run.bold, run.text, run.face);
    if (!e) continue;
    // A tag's colour replaces the label's but still fades with it: tag alpha 1, label alpha 0.5
    // and tint alpha 0.5 give 0.25.
    const Color c = run.hasColor ? run.color.WithAlpha(run.color.a * call.color.a) * call.tint : base;
    list.Begin(call.space, call.sortingLayer, call.orderInLayer, e->texture);
    list.SetTransform(xf);
    Shapes::TexturedQuad(list, {run.x, run.y}, {run.x + e->width, run.y + e->height}, {0, 0}, {1, 1}, c);
  }
  if (layout.icons.empty()) return;
  list.Begin(call.space, call.sortingLayer, call.orderInLayer);
  const Color iconTint = Color::White().WithAlpha(call.color.a) * call.tint;
  for (const LaidIcon& icon : layout.icons) {
    const float h = icon.size * 0.5f;
    // The sheet is y up; layout pixels are y down.
    const Affine2 unit = xf * Affine2::Translation({icon.x + h, icon.y + h}) * Affine2::Scale({icon.size, -icon.size});
    _icons.Draw(list, icon.index, unit, iconTint);
  }
}

void TextSystem::OnFrameEnd() {
  _runs.EndFrame();
  for (auto it = _layouts.begin(); it != _layouts.end();) {
    if (_frame - it->second.lastUsed > kMaxIdleFrames) it = _layouts.erase(it);
    else ++it;
  }
  // Over the limit everything goes, not just the oldest; labels still in use are laid out again
  // when next asked for.
  if (_layouts.size() > kMaxLayouts) _layouts.clear();
  ++_frame;
}
