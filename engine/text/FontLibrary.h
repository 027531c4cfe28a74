// FontLibrary: finds the game's font (a path the app passes, else WenQuanYi
// Micro Hei through fontconfig), opens it at the pixel sizes asked for and
// answers glyph metrics. Without a usable font it says what to install and
// reports hasFont() false: text is then skipped, never a crash.
#pragma once

#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

class FontLibrary {
 public:
  struct Settings {
    // A font file to use before any system font (env ZANDRIK_FONT, --font).
    std::string fontPath;
    // Ask fontconfig when the path is empty or does not work.
    bool useSystemFonts = true;
  };

  struct Metrics {
    int height = 0;    // ascent + descent, the height of a rendered line, pixels
    int ascent = 0;
    int lineSkip = 0;  // baseline to baseline, pixels
  };

  // The package that provides the font the game is made for.
  static constexpr const char* kFontPackage = "fonts-wqy-microhei";
  // Smallest and largest pixel sizes the library opens; others are clamped.
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 400;
  static constexpr size_t kMaxCachedWidths = 20000;

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Chooses the font. Every problem is logged and kept in problem(); returns
  // whether a font with Chinese glyphs is in use.
  bool Open(const Settings& settings);

  bool hasFont() const { return !_path.empty(); }
  bool hasChinese() const { return _hasChinese; }
  const std::string& fontPath() const { return _path; }
  // What went wrong while choosing the font (empty when nothing did).
  const std::string& problem() const { return _problem; }

  // The font at `pixelSize` (clamped), or null without a font.
  TTF_Font* Get(int pixelSize, bool bold);
  Metrics MetricsOf(int pixelSize, bool bold);
  // Width of `text` (UTF-8, one line) as SDL_ttf renders it, shaping and
  // kerning included, pixels (cached).
  int MeasureText(int pixelSize, bool bold, const std::string& text);

  // fontconfig's best match for WenQuanYi Micro Hei in Simplified Chinese,
  // accepted only when it really has Chinese glyphs. False with the reason.
  static bool FindSystemChineseFont(std::string& path, int& faceIndex, std::string& why);
  // fontconfig's default sans-serif font (Latin only, as a last resort).
  static bool FindSystemFallbackFont(std::string& path, int& faceIndex);

 private:
  static int Clamp(int px);
  void CloseAll();
  bool TryFile(const std::string& path, int faceIndex, std::string& why, bool& chinese);
  void Report(const std::string& message, bool error);

  bool _ttfStarted = false;
  std::string _path;
  int _faceIndex = 0;
  bool _hasChinese = false;
  std::string _problem;
  std::map<int, TTF_Font*> _fonts;  // key: pixel size * 2 + bold
  std::unordered_map<std::string, int> _widths;  // key: size, style and text
};
