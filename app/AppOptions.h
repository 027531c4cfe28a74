// What the command line asks of a run of the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AppOptions {
  bool headless = false;
  int64_t frames = -1;  // -1: until the window closes (or the replay ends)
  uint64_t seed = 1;
  std::string dataDir;
  std::string contentDir;
  std::string scene;       // start here instead of the first scene
  std::string dumpScene;   // write the live scene tree here at exit ...
  std::vector<int64_t> dumpAt;  // ... or after each of these frames, as FILE with the frame number
  std::string screenshot;  // the last frame as PNG
  int screenshotEvery = 0;
  std::string screenshotDir;
  int width = 1280, height = 720;
  std::string replay;
  std::string recordReplay;  // write the live input of this run here at exit
  std::string remoteConfig;  // the remote configuration document (http, https or file: address)
  std::string adsSettings;   // the advert network's settings instead of content/settings/ads.json
  std::string culture;
  std::string clock;  // the run's own clock start, "yyyy-MM-dd[THH:mm[:ss]]"; empty: the device's
  std::string font;  // a font file with Chinese glyphs, instead of the one fontconfig finds
  // Nothing was asked of the run (no frames, replay, scene, data folder or
  // output): without a display it is the demo.
  bool nothingAsked = false;
};

// Largest and smallest --size, each side.
constexpr int kMaxSize = 8192;
constexpr int kMinSize = 16;

// FILE with the frame number before its extension: dump.json, 120 → dump-120.json.
std::string FileForFrame(const std::string& file, int64_t frame);

// The per-user data folder: $XDG_DATA_HOME/zandrik or ~/.local/share/zandrik.
std::string DefaultDataDir();
// The content folder the build was made from, else one beside the executable.
std::string DefaultContentDir(const char* argv0);
