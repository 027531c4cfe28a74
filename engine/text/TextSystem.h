// TextSystem: the running text engine — the font, the icon sheet, the layout
// cache and the glyph-run textures — and the one place labels are drawn from.
// Creating one makes it the current one (TextMeasure, Text and TextMesh use
// it); destroying it restores the previous one, so tests can build their own.
// Add it to the World so its caches age once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/EngineSystem.h"
#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphRunCache.h"
#include "engine/text/IconSheet.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextLayouter.h"
#include "platform/text.h"

class Display;

// Where and how a laid-out label is drawn.
struct TextDrawCall {
  DrawSpace space = DrawSpace::Screen;
  int sortingLayer = 0;
  int orderInLayer = 0;
  // Maps layout pixels (the box's top-left corner, y down) into the space.
  Affine2 toSpace;
  // The label's colour: runs outside <color> tags take it, and its alpha
  // fades everything (icons included).
  Color color = Color::White();
  // Multiplies everything drawn (a button's colour transition).
  Color tint = Color::White();
};

class TextSystem final : public EngineSystem {
 public:
  struct Settings {
    // A font file tried before the system's fonts; empty: fontconfig only.
    std::string fontPath;
    bool useSystemFonts = true;
    // The icon sheet file (content/icons/icons.json); empty: no icons.
    std::string iconSheetPath;

    // fontPath from the environment variable ZANDRIK_FONT (when set), icons
    // from `contentDir`.
    static Settings FromEnvironment(const std::string& contentDir);
  };

  // Layouts not asked for during this many frames are dropped.
  static constexpr int64_t kMaxIdleFrames = 300;
  static constexpr size_t kMaxLayouts = 2048;

  explicit TextSystem(const Settings& settings);
  ~TextSystem() override;
  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;

  static TextSystem* Current();

  FontLibrary& fonts() { return _fonts; }
  const IconSheet& icons() const { return _icons; }
  GlyphRunCache& runs() { return _runs; }

  // Glyph runs become textures of this display; set it to null before the
  // display is destroyed. Without one, labels lay out but draw no glyphs.
  void SetDisplay(Display* display) { _runs.SetDisplay(display); }

  // The layout of `text` in a box of `box` label units (a side of 0 is
  // unbounded) at `pixelsPerUnit`; cached by all of these. The reference
  // lasts until the next Layout call or the end of the frame.
  const TextLayout& Layout(std::string_view text, const TextStyle& style, Vector2 box, float pixelsPerUnit);

  // Appends the label's commands: one textured quad per glyph run (a command
  // each) and one command for its icons.
  void Draw(DrawList& list, const TextLayout& layout, const TextDrawCall& call);

  // Off: no layout cache and no glyph-run textures kept between frames.
  void SetCachesEnabled(bool enabled);
  bool cachesEnabled() const { return _cacheEnabled; }
  size_t cachedLayoutCount() const { return _layouts.size(); }
  int64_t layoutCount() const { return _layoutsMade; }

  // Ages the caches (the World calls it at the end of each frame).
  void OnFrameEnd() override;

 private:
  struct CachedLayout {
    TextLayout layout;
    int64_t lastUsed = 0;
  };

  TextSystem* _previous = nullptr;
  FontLibrary _fonts;
  IconSheet _icons;
  TextLayouter _layouter;
  GlyphRunCache _runs;
  bool _cacheEnabled = true;
  int64_t _frame = 0;
  int64_t _layoutsMade = 0;
  std::unordered_map<std::string, CachedLayout> _layouts;
  TextLayout _scratch;  // the answer while the cache is off
};
