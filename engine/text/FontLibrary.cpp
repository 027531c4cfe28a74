/*
 * Picks a main font and, when there is one, an emoji font, then serves opened fonts, metrics and
 * text widths from them. Open settles only the file paths and face indexes, closing each probe
 * font again; Get opens the real fonts on first use and caches them by size, style and face.
 * MetricsOf, FaceFor and MeasureText all go through Get, so they share its cache and its handling
 * of a font file that stops opening. Until Open has found a path, Get returns null and the
 * measurements come out as zero.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>

#include "platform/runtime/log.h"

// fontconfig keeps what its first match allocates until the process ends
// (FcFini does not free it either); leak checks must not count that as ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {
// 关, the first character of "关卡": a font without it cannot show the game's labels.
constexpr char32_t kChineseProbe = 0x5173;
// Only a request: fontconfig answers with its nearest font when this family is not installed, so
// callers must check the match for the glyph they need.
constexpr const char* kWantedFamily = "WenQuanYi Micro Hei";
// 🎁, the first emoji of the reminder texts.
constexpr char32_t kSymbolProbe = 0x1F381;

// Lets TryFile tell a missing or unreadable file apart from one that SDL_ttf rejects, so the
// logged reason fits the cause.
bool FileReadable(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// fontconfig's best match for `pattern`, with its file and face index; false
// when fontconfig has nothing (or no file) for it.
bool Match(const char* pattern, char32_t mustHave, std::string& path, int& faceIndex, bool& hasChar) {
  if (!FcInit()) return false;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return false;
  // Both substitutions must run before FcFontMatch: they add the user's configuration rules and
  // the default values that matching relies on.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  bool found = false;
  FcChar8* file = nullptr;
  // The string belongs to the match pattern, so it is copied into path before FcPatternDestroy
  // releases it.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    path = reinterpret_cast<const char*>(file);
    int index = 0;
    faceIndex = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    FcCharSet* chars = nullptr;
    // Zero means no character is required, and the coverage lookup is skipped. Otherwise the
    // answer comes from the character set fontconfig recorded, without opening the font here.
    hasChar = mustHave == 0 ||
              (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
               FcCharSetHasChar(chars, static_cast<FcChar32>(mustHave)));
    found = true;
  }
  FcPatternDestroy(match);
  return found;
}
}  // namespace

FontLibrary::FontLibrary() = default;

// Fonts must be closed while SDL_ttf is still running, so CloseAll comes before TTF_Quit, which is
// called only if TTF_Init succeeded.
FontLibrary::~FontLibrary() {
  CloseAll();
  if (_ttfStarted) TTF_Quit();
}

int FontLibrary::Clamp(int px) { return std::clamp(px, kMinPixelSize, kMaxPixelSize); }

// Invalidates every pointer Get has handed out. Widths and face choices go too, since they were
// worked out from the fonts being closed; the chosen paths stay.
void FontLibrary::CloseAll() {
  for (auto& [key, font] : _fonts) TTF_CloseFont(font);
  _fonts.clear();
  _widths.clear();
  _faces.clear();
}

void FontLibrary::Report(const std::string& message, bool error) {
  if (!_problem.empty()) _problem += "; ";
  _problem += message;
  if (error) Debug::LogError("text: " + message);
  else Debug::LogWarning("text: " + message);
}

// Opens the file only as a probe and closes it again. On success chinese is set and why is left
// alone; on failure it is the other way round.
bool FontLibrary::TryFile(const std::string& path, int faceIndex, std::string& why, bool& chinese) {
  if (!FileReadable(path)) {
    why = "font file '" + path + "' cannot be read";
    return false;
  }
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 32, faceIndex);
  if (!f) {
    why = "font file '" + path + "' is not a font SDL_ttf can open (" + TTF_GetError() + ")";
    return false;
  }
  chinese = TTF_GlyphIsProvided32(f, kChineseProbe) != 0;
  TTF_CloseFont(f);
  return true;
}

bool FontLibrary::FindSystemChineseFont(std::string& path, int& faceIndex, std::string& why) {
  std::string pattern = std::string(kWantedFamily) + ":lang=zh-cn";
  bool hasChinese = false;
  if (!Match(pattern.c_str(), kChineseProbe, path, faceIndex, hasChinese)) {
    why = "fontconfig found no font at all";
    return false;
  }
  if (!hasChinese) {
    why = "fontconfig's best match for " + std::string(kWantedFamily) + " ('" + path + "') has no Chinese glyphs";
    return false;
  }
  return true;
}

bool FontLibrary::FindSystemFallbackFont(std::string& path, int& faceIndex) {
  bool unused = false;
  return Match("sans-serif", 0, path, faceIndex, unused);
}

bool FontLibrary::FindSystemSymbolFont(std::string& path, int& faceIndex) {
  bool hasEmoji = false;
  return Match("Symbola", kSymbolProbe, path, faceIndex, hasEmoji) && hasEmoji;
}

// A missing emoji font is logged but not passed to Report, so problem() stays about the main font.
// With useSystemFonts off, no symbol font is looked for.
void FontLibrary::OpenSymbolFont(const Settings& settings) {
  _symbolPath.clear();
  _symbolIndex = 0;
  std::string path, why;
  int index = 0;
  bool unused = false;
  if (settings.useSystemFonts && FindSystemSymbolFont(path, index) && TryFile(path, index, why, unused)) {
    _symbolPath = path;
    _symbolIndex = index;
    return;
  }
  // Not a fault of the game's own labels: only the reminders' emoji need it.
  Debug::Log(std::string("text: no symbol font with emoji found (install ") + kSymbolPackage +
             "); emoji are drawn as boxes");
}

// The result says whether Chinese can be drawn, not whether any font was found. A fallback font
// gives false here yet still gets a symbol font, hence the separate hasFont() test.
bool FontLibrary::Open(const Settings& settings) {
  const bool opened = OpenMainFont(settings);
  if (hasFont()) OpenSymbolFont(settings);
  return opened;
}

// Order of preference: the given file if it has Chinese, a system font with Chinese, the given
// file without Chinese, then the default sans-serif. State from an earlier Open is dropped first,
// so it can be called again.
bool FontLibrary::OpenMainFont(const Settings& settings) {
  CloseAll();
  _symbolPath.clear();
  _path.clear();
  _faceIndex = 0;
  _hasChinese = false;
  _problem.clear();
  if (!_ttfStarted) {
    if (TTF_Init() != 0) {
      Report(std::string("SDL_ttf failed to start (") + TTF_GetError() + "); text is not drawn", true);
      return false;
    }
    _ttfStarted = true;
  }

  // A given font that opens but lacks Chinese is kept as the fallback.
  std::string fallbackPath;
  int fallbackIndex = 0;
  if (!settings.fontPath.empty()) {
    std::string why;
    bool chinese = false;
    if (TryFile(settings.fontPath, 0, why, chinese)) {
      if (chinese) {
        _path = settings.fontPath;
        _hasChinese = true;
        return true;
      }
      Report("font file '" + settings.fontPath + "' has no Chinese glyphs", false);
      fallbackPath = settings.fontPath;
    } else {
      Report(why, true);
    }
  }

  if (settings.useSystemFonts) {
    std::string path, why;
    int index = 0;
    bool chinese = false;
    if (FindSystemChineseFont(path, index, why) && TryFile(path, index, why, chinese) && chinese) {
      if (!settings.fontPath.empty()) Debug::LogWarning("text: using the system font '" + path + "' instead");
      _path = path;
      _faceIndex = index;
      _hasChinese = true;
      return true;
    }
    Report(why, false);
    // Runs only when the given file did not already become the fallback, so a font the user chose
    // wins over the default sans-serif.
    if (fallbackPath.empty() && FindSystemFallbackFont(path, index) && TryFile(path, index, why, chinese)) {
      fallbackPath = path;
      fallbackIndex = index;
    }
  }

  if (!fallbackPath.empty()) {
    Report("no font with Chinese glyphs found, install " + std::string(kFontPackage) + "; drawing with '" +
               fallbackPath + "', Chinese characters will show as boxes",
           true);
    _path = fallbackPath;
    _faceIndex = fallbackIndex;
    return false;
  }
  Report("no usable font found, install " + std::string(kFontPackage) + "; labels are drawn without their text",
         true);
  return false;
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int face) {
  if (_path.empty()) return nullptr;
  const bool symbol = face == kSymbolFace && !_symbolPath.empty();
  const int px = Clamp(pixelSize);
  // Packs size, style and face into one integer: 32 px bold in the symbol face gives (32 * 2 + 1)
  // * 2 + 1 = 131, regular in the main face 128. The size is already clamped, so requests for 400
  // and 500 share an entry.
  const int key = (px * 2 + (bold ? 1 : 0)) * 2 + (symbol ? 1 : 0);
  auto it = _fonts.find(key);
  if (it != _fonts.end()) return it->second;
  TTF_Font* f = symbol ? TTF_OpenFontIndex(_symbolPath.c_str(), px, _symbolIndex)
                       : TTF_OpenFontIndex(_path.c_str(), px, _faceIndex);
  // Losing the symbol font costs only the emoji. Clearing its path makes later symbol requests use
  // the main font, and cached face choices are dropped because they may still name the symbol
  // face. The retry asks for the main face, so it cannot come back here.
  if (!f && symbol) {
    Debug::LogWarning("text: symbol font file '" + _symbolPath + "' can no longer be opened (" + TTF_GetError() +
                      "); emoji are drawn as boxes");
    _symbolPath.clear();
    _faces.clear();
    return Get(pixelSize, bold, kMainFace);
  }
  if (!f) {
    // The file opened before; losing it now (deleted under us) drops the text.
    Report("font file '" + _path + "' can no longer be opened (" + TTF_GetError() + ")", true);
    // After this the library acts as if no font had been found, until Open is called again.
    CloseAll();
    _path.clear();
    return nullptr;
  }
  // The style is set on the font object itself, so bold and regular need separate cache entries.
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  _fonts.emplace(key, f);
  return f;
}

FontLibrary::Metrics FontLibrary::MetricsOf(int pixelSize, bool bold, int face) {
  Metrics m;
  if (TTF_Font* f = Get(pixelSize, bold, face)) {
    m.height = TTF_FontHeight(f);
    m.ascent = TTF_FontAscent(f);
    m.lineSkip = TTF_FontLineSkip(f);
  }
  return m;
}

// ASCII skips the lookup and stays in the main face. Other characters are probed at 32 px regular,
// as the glyphs a file provides do not depend on the size.
int FontLibrary::FaceFor(char32_t c) {
  if (_symbolPath.empty() || c < 0x80) return kMainFace;
  auto it = _faces.find(c);
  if (it != _faces.end()) return it->second;
  int face = kMainFace;
  TTF_Font* main = Get(32, false, kMainFace);
  if (main && TTF_GlyphIsProvided32(main, static_cast<Uint32>(c)) == 0) {
    TTF_Font* symbol = Get(32, false, kSymbolFace);
    // Get may return the main font in place of a symbol font it could not open; the comparison
    // stops that from being taken for the symbol face.
    if (symbol && symbol != main && TTF_GlyphIsProvided32(symbol, static_cast<Uint32>(c)) != 0) face = kSymbolFace;
  }
  if (_faces.size() > kMaxCachedWidths) _faces.clear();
  _faces.emplace(c, face);
  return face;
}

// With a main ascent of 30 and a symbol ascent of 26 the run moves down 4 pixels; a negative
// result moves it up.
int FontLibrary::BaselineShift(int pixelSize, bool bold, int face) {
  if (face == kMainFace) return 0;
  return MetricsOf(pixelSize, bold, kMainFace).ascent - MetricsOf(pixelSize, bold, face).ascent;
}

int FontLibrary::MeasureText(int pixelSize, bool bold, const std::string& text, int face) {
  if (text.empty()) return 0;
  const int px = Clamp(pixelSize);
  // The number is built like Get's key, so 32 px bold "Hi" in the main face is stored as "130|Hi".
  // The bar keeps digits at the start of the text from running into it.
  std::string key = std::to_string((px * 2 + (bold ? 1 : 0)) * 2 + (face == kSymbolFace ? 1 : 0));
  key += '|';
  key += text;
  auto it = _widths.find(key);
  if (it != _widths.end()) return it->second;
  TTF_Font* f = Get(px, bold, face);
  // Returns before the cache is touched, so a missing font is not remembered as a width of 0; a
  // failed measurement further down is.
  if (!f) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
  // Labels change (counters, timers); keep the table from growing without end.
  if (_widths.size() > kMaxCachedWidths) _widths.clear();
  _widths.emplace(std::move(key), w);
  return w;
}
