// FontLibrary: finds the game's font (a path the app passes, else WenQuanYi
// Micro Hei through fontconfig), opens it at the pixel sizes asked for and
// answers glyph metrics. Without a usable font it says what to install and
// reports hasFont() false: text is then skipped, never a crash.
//
// Characters the game's font lacks but a symbol font has (the emoji of the
// reminder texts: Symbola through fontconfig) are drawn from that font, face
// kSymbolFace, in the label's colour: runs are split by face.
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
  // The package of the symbol font (emoji) and the face number of its runs.
  static constexpr const char* kSymbolPackage = "fonts-symbola";
  static constexpr int kMainFace = 0;
  static constexpr int kSymbolFace = 1;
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

  // The font of `face` at `pixelSize` (clamped), or null without one.
  TTF_Font* Get(int pixelSize, bool bold, int face = kMainFace);
  Metrics MetricsOf(int pixelSize, bool bold, int face = kMainFace);
  // Width of `text` (UTF-8, one line) as SDL_ttf renders it in `face`,
  // shaping and kerning included, pixels (cached).
  int MeasureText(int pixelSize, bool bold, const std::string& text, int face = kMainFace);

  bool hasSymbolFont() const { return !_symbolPath.empty(); }
  const std::string& symbolFontPath() const { return _symbolPath; }
  // The face that draws `c`: the symbol font's for a character the game's
  // font lacks and it has, else the game's font (a box, when neither has it).
  int FaceFor(char32_t c);
  // Pixels to move a run of `face` down so that its baseline sits on the
  // game's font's baseline.
  int BaselineShift(int pixelSize, bool bold, int face);

  // fontconfig's best match for WenQuanYi Micro Hei in Simplified Chinese,
  // accepted only when it really has Chinese glyphs. False with the reason.
  static bool FindSystemChineseFont(std::string& path, int& faceIndex, std::string& why);
  // fontconfig's default sans-serif font (Latin only, as a last resort).
  static bool FindSystemFallbackFont(std::string& path, int& faceIndex);
  // fontconfig's symbol font with emoji, when one is installed.
  static bool FindSystemSymbolFont(std::string& path, int& faceIndex);

 private:
  static int Clamp(int px);
  void CloseAll();
  bool TryFile(const std::string& path, int faceIndex, std::string& why, bool& chinese);
  void Report(const std::string& message, bool error);
  void OpenSymbolFont(const Settings& settings);
  bool OpenMainFont(const Settings& settings);

  bool _ttfStarted = false;
  std::string _path;
  int _faceIndex = 0;
  bool _hasChinese = false;
  std::string _problem;
  std::string _symbolPath;
  int _symbolIndex = 0;
  std::unordered_map<char32_t, int> _faces;  // FaceFor's answers
  std::map<int, TTF_Font*> _fonts;  // key: (pixel size * 2 + bold) * 2 + face
  std::unordered_map<std::string, int> _widths;  // key: size, style and text
};
