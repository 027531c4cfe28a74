// GlyphRunCache: each run of text (one line, one style) rendered once by
// SDL_ttf into a white texture of the Display, keyed by pixel size, weight and
// text, and reused every frame it is drawn; the vertex colour tints it. Runs
// not drawn for a while are dropped, so changing labels (timers, counters) do
// not pile up.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Display;
class FontLibrary;

class GlyphRunCache {
 public:
  struct Entry {
    uint32_t texture = 0;  // a Display texture id
    int width = 0, height = 0;  // pixels
    int64_t lastUsed = 0;  // frame number
  };

  // Runs idle for this many frames are dropped; beyond kMaxEntries the least
  // recently drawn go first.
  static constexpr int64_t kMaxIdleFrames = 300;
  static constexpr size_t kMaxEntries = 1024;

  explicit GlyphRunCache(FontLibrary& fonts) : _fonts(fonts) {}
  ~GlyphRunCache();
  GlyphRunCache(const GlyphRunCache&) = delete;
  GlyphRunCache& operator=(const GlyphRunCache&) = delete;

  // Textures are made on this display. Changing it (or null, before the
  // display is destroyed) frees every texture of the old one.
  void SetDisplay(Display* display);
  Display* display() const { return _display; }

  // The texture of `text` at `pixelSize`, rendered on first use; null without
  // a display or a font, for empty text, or when SDL_ttf cannot render it.
  // The pointer is valid until the next call.
  const Entry* Get(int pixelSize, bool bold, const std::string& text, int face = 0);

  // Off: every Get renders afresh and its texture lives to the end of the
  // frame (for measuring what the cache saves).
  void SetEnabled(bool enabled);
  bool enabled() const { return _enabled; }

  // Ends a frame: ages entries and frees what is no longer worth keeping.
  void EndFrame();
  void Clear();

  size_t size() const { return _entries.size(); }
  // Runs rendered since the start (each is one SDL_ttf render and upload).
  int64_t renderCount() const { return _renders; }

 private:
  bool Render(int pixelSize, bool bold, const std::string& text, int face, Entry& out);

  FontLibrary& _fonts;
  Display* _display = nullptr;
  bool _enabled = true;
  int64_t _frame = 0;
  int64_t _renders = 0;
  std::unordered_map<std::string, Entry> _entries;
  std::vector<Entry> _transient;  // cache off: freed at EndFrame
};
