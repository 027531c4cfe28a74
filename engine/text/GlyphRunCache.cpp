/*
 * Turns strings into white textures through SDL_ttf and hands the same texture back until it has
 * sat idle too long. Get looks a run up by a composite key and falls back to Render on a miss;
 * both stamp the current frame number into the entry, and EndFrame evicts by that stamp before
 * advancing it. Textures belong to the current display, so they are destroyed there before their
 * entries are dropped.
 */
#include "engine/text/GlyphRunCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/Display.h"
#include "engine/text/FontLibrary.h"
#include "platform/runtime/log.h"

GlyphRunCache::~GlyphRunCache() { Clear(); }

void GlyphRunCache::SetDisplay(Display* display) {
  if (display == _display) return;
  // Must run before the pointer changes: the stored ids mean something only to the old display.
  Clear();
  _display = display;
}

void GlyphRunCache::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  Clear();
  _enabled = enabled;
}

void GlyphRunCache::Clear() {
  if (_display) {
    for (auto& [key, e] : _entries) _display->DestroyTexture(e.texture);
    for (Entry& e : _transient) _display->DestroyTexture(e.texture);
  }
  _entries.clear();
  _transient.clear();
}

bool GlyphRunCache::Render(int pixelSize, bool bold, const std::string& text, int face, Entry& out) {
  TTF_Font* font = _fonts.Get(pixelSize, bold, face);
  if (!font) return false;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) {
    Debug::LogWarning(std::string("text: cannot render \"") + text + "\" (" + TTF_GetError() + ")");
    return false;
  }
  out.texture = _display->CreateTexture(s);
  out.width = s->w;
  out.height = s->h;
  out.lastUsed = _frame;
  SDL_FreeSurface(s);
  ++_renders;
  return out.texture != 0;
}

const GlyphRunCache::Entry* GlyphRunCache::Get(int pixelSize, bool bold, const std::string& text, int face) {
  if (!_display || text.empty()) return nullptr;
  if (!_enabled) {
    Entry e;
    if (!Render(pixelSize, bold, text, face, e)) return nullptr;
    _transient.push_back(e);
    return &_transient.back();
  }
  // Packs size, weight and face into one number: 24 px bold with face 1 gives (24 * 2 + 1) * 2 + 1
  // = 99, so the key begins "99|".
  std::string key = std::to_string((pixelSize * 2 + (bold ? 1 : 0)) * 2 + (face != 0 ? 1 : 0));
  key += '|';
  key += text;
  auto it = _entries.find(key);
  if (it != _entries.end()) {
    it->second.lastUsed = _frame;
    return &it->second;
  }
  Entry e;
  if (!Render(pixelSize, bold, text, face, e)) return nullptr;
  return &_entries.emplace(std::move(key), e).first->second;
}

void GlyphRunCache::EndFrame() {
  if (_display)
    for (Entry& e : _transient) _display->DestroyTexture(e.texture);
  _transient.clear();
  for (auto it = _entries.begin(); it != _entries.end();) {
    // A run last drawn in frame 10 survives the end of frame 310 and goes at the end of 311.
    if (_frame - it->second.lastUsed > kMaxIdleFrames) {
      if (_display) _display->DestroyTexture(it->second.texture);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
  if (_entries.size() > kMaxEntries) {
    std::vector<std::pair<int64_t, std::string>> byAge;
    byAge.reserve(_entries.size());
    for (auto& [key, e] : _entries) byAge.emplace_back(e.lastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    // Removes just the excess, oldest first: with 1030 entries, i runs from 0 to 5.
    for (size_t i = 0; i + kMaxEntries < byAge.size(); ++i) {
      auto it = _entries.find(byAge[i].second);
      if (_display) _display->DestroyTexture(it->second.texture);
      _entries.erase(it);
    }
  }
  ++_frame;
}
