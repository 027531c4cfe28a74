// zandrik: the game, its content validator and its store tool.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/Modules.h"
#include "app/NotificationsCommand.h"
#include "app/PrefsCommand.h"
#include "engine/scene/ContentValidator.h"
#include "platform/runtime/datetime.h"

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. The last resort is relative to the working
// directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "zandrik").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "zandrik").string();
  return "zandrik-data";
}

std::string DefaultContentDir(const char* argv0) {
  std::error_code ec;
  // The error_code overloads make a folder that cannot be examined count as absent instead of
  // throwing. The final "content" is returned unchecked.
  if (fs::is_directory(ZK_SOURCE_CONTENT_DIR, ec)) return ZK_SOURCE_CONTENT_DIR;
  // Resolves symbolic links, so a link to the executable finds the content beside the real file.
  fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
  fs::path beside = exe.parent_path() / "content";
  if (fs::is_directory(beside, ec)) return beside.string();
  return "content";
}

std::string FileForFrame(const std::string& file, int64_t frame) {
  // Only the last extension is split off: "out/a.b.json" with 120 gives "out/a.b-120.json", and
  // "dump" gives "dump-120".
  const fs::path p(file);
  return (p.parent_path() / (p.stem().string() + "-" + std::to_string(frame) + p.extension().string())).string();
}

namespace {
// `zandrik prefs ...` read by hand: a value may start with a minus
// (`prefs set volume -0.5`, `prefs set k -inf`), which the option parser takes
// for an option. Empty when help was asked for: the parser prints it.
std::optional<int> RunPrefsArguments(int argc, char** argv, std::string dataDir) {
  std::vector<std::string> args;
  std::string type;
  bool positional = false;
  // Starts at 2, since argv[1] is the word "prefs" that led here.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes an option's value in either form. "--type int" consumes the next argument by moving i
    // on; "--type=int" keeps what follows the equals sign, from position 7. False means that
    // nothing follows the option.
    auto value = [&](const std::string& name, std::string& into) {
      if (a == name) {
        if (i + 1 >= argc) return false;
        into = argv[++i];
        return true;
      }
      into = a.substr(name.size() + 1);
      return true;
    };
    // Tested first, so after "--" even "--help" or "--type" is taken as an operand.
    if (positional) {
      args.push_back(a);
    } else if (a == "--") {
      positional = true;
    } else if (a == "-h" || a == "--help" || a == "--help-all") {
      return std::nullopt;
    } else if (a == "--data-dir" || a.rfind("--data-dir=", 0) == 0) {
      if (!value("--data-dir", dataDir)) {
        std::cerr << "zandrik prefs: --data-dir needs a folder\n";
        return 2;
      }
    } else if (a == "--type" || a.rfind("--type=", 0) == 0) {
      if (!value("--type", type)) {
        std::cerr << "zandrik prefs: --type needs int, float or string\n";
        return 2;
      }
    } else if (a.rfind("--", 0) == 0) {
      std::cerr << "zandrik prefs: unknown option " << a << "\n";
      return 2;
    } else {
      args.push_back(a);  // "-inf" and "-3" are values
    }
  }
  return RunPrefsCommand(dataDir.empty() ? DefaultDataDir() : dataDir, args, type);
}

// "120,600" → {120, 600}: frames of 1 or more, in any order, each once.
bool ParseFrameList(const std::string& text, std::vector<int64_t>& frames) {
  size_t at = 0;
  // The bound is <= so that a trailing comma is seen: in "120," the second pass starts at 4, the
  // text's length, finds an empty item and refuses the list. For "120", at becomes 4, past the
  // length of 3, and the loop ends.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    char* end = nullptr;
    const long long n = std::strtoll(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || n < 1) return false;
    frames.push_back(n);
    at = comma + 1;
  }
  // RunGame walks this list with a single index and compares for equality, so a frame out of order
  // or repeated would hold up the dumps after it. "600,120,120" becomes {120, 600}.
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return !frames.empty();
}
}  // namespace

int main(int argc, char** argv) {
  // Applies only when prefs is the first argument. With options before it, or when help is asked
  // for, the parser below takes over.
  if (argc > 1 && std::string(argv[1]) == "prefs")
    if (std::optional<int> status = RunPrefsArguments(argc, argv, {})) return *status;

  CLI::App app{"Zandrik: a side-view platform game"};
  app.set_help_all_flag("--help-all");
  AppOptions o;
  std::string size;
  app.add_flag("--headless", o.headless, "run off-screen, with a fixed frame time of 1/60 s");
  app.add_option("--frames", o.frames, "stop after N frames");
  app.add_option("--seed", o.seed, "seed of the random source");
  app.add_option("--data-dir", o.dataDir, "folder of the store, the log and the event files");
  app.add_option("--content", o.contentDir, "content folder");
  app.add_option("--scene", o.scene, "start in this scene instead of the first one");
  app.add_option("--dump-scene", o.dumpScene, "write the live scene tree to FILE at exit (see --dump-at)");
  std::string dumpAt;
  app.add_option("--dump-at", dumpAt, "with --dump-scene: write it after frames N[,M...] instead, as FILE-N.json ...");
  app.add_option("--screenshot", o.screenshot, "write the last frame to FILE as PNG");
  std::vector<std::string> every;
  app.add_option("--screenshot-every", every, "write every Nth frame into DIR (N DIR)")->expected(2);
  app.add_option("--size", size, "window or picture size, WxH (default 1280x720)");
  app.add_option("--replay", o.replay, "play scripted input from FILE");
  app.add_option("--record-replay", o.recordReplay, "write this run's input to FILE at exit");
  app.add_option("--remote-config", o.remoteConfig, "fetch the remote configuration from URL (http, https, file:)");
  app.add_option("--ads-settings", o.adsSettings, "the advert network's settings FILE (fill rate, latency...)");
  app.add_option("--culture", o.culture, "culture of date texts (en-US, zh-CN)");
  app.add_option("--clock", o.clock, "start the game's clock at this local time, yyyy-MM-dd[THH:mm[:ss]]")
      ->check([](const std::string& v) {
        // An empty string tells CLI11 that the value is accepted; any other text is the error it
        // shows.
        DateTime t;
        return DateTime::TryParseIso(v, t) ? std::string() : "expected yyyy-MM-dd[THH:mm[:ss]], got '" + v + "'";
      });
  app.add_option("--font", o.font, "font file with Chinese glyphs (default: WenQuanYi Micro Hei via fontconfig)");

  auto* validate = app.add_subcommand("validate", "check every scene, prefab and asset of a content folder");
  std::string validateDir;
  validate->add_option("dir", validateDir, "content folder (default: the game's)");

  // Declared here for the help text and for a prefs that comes after other options, which
  // RunPrefsArguments does not see.
  auto* prefs = app.add_subcommand("prefs", "read and write the store of a data folder");
  std::vector<std::string> prefsArgs;
  std::string prefsType;
  prefs->add_option("args", prefsArgs, "list | get KEY | set KEY VALUE (VALUE may start with a minus)")->required();
  prefs->add_option("--type", prefsType, "int, float or string (set)")->check(CLI::IsMember({"int", "float", "string"}));
  // Bound to the same field as the main --data-dir, so the folder may be given before or after the
  // subcommand's name.
  prefs->add_option("--data-dir", o.dataDir, "data folder");

  auto* notifications = app.add_subcommand("notifications", "list the reminders scheduled from a data folder");
  notifications->add_option("--data-dir", o.dataDir, "data folder");
  notifications->add_option("--culture", o.culture, "culture of the dates shown (en-US, zh-CN)");

  // Returns from main by itself on a parse error or once help has been printed.
  CLI11_PARSE(app, argc, argv);

  // Counts appearances on the command line, so an option given with its default value still counts
  // as given.
  auto given = [&app](const char* option) { return app.get_option(option)->count() > 0; };
  // Options not listed here, such as --seed, --size or --content, still leave the run free to be
  // the demo. RunGame acts on this only when its display turns out headless.
  o.nothingAsked = !given("--frames") && !given("--replay") && !given("--scene") && !given("--data-dir") &&
                   !given("--dump-scene") && !given("--screenshot") && !given("--screenshot-every") &&
                   !given("--record-replay");
  // Checked only when given, because the default of -1 stands for a run without a set end.
  if (given("--frames") && o.frames < 1) {
    std::cerr << "--frames: expected a frame count of 1 or more, got " << o.frames << "\n";
    return 2;
  }
  if (!dumpAt.empty()) {
    if (o.dumpScene.empty()) {
      std::cerr << "--dump-at: give --dump-scene FILE too (the dumps are FILE with the frame number)\n";
      return 2;
    }
    if (!ParseFrameList(dumpAt, o.dumpAt)) {
      std::cerr << "--dump-at: expected frame numbers of 1 or more separated by commas (120,600), got '" << dumpAt
                << "'\n";
      return 2;
    }
  }
  // Filled in after parsing and after nothingAsked, but before the subcommands below, which use
  // these folders too.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.contentDir.empty()) o.contentDir = DefaultContentDir(argv[0]);
  if (!size.empty()) {
    int w = 0, h = 0, used = 0;
    // %n stores how many characters were read and is not counted in the result, hence 2.
    // "1280x720px" reads 8 of its 10 characters and is refused.
    if (std::sscanf(size.c_str(), "%dx%d%n", &w, &h, &used) != 2 || used != static_cast<int>(size.size())) {
      std::cerr << "--size: expected WxH such as 1280x720, got '" << size << "'\n";
      return 2;
    }
    if (w > kMaxSize || h > kMaxSize || w < kMinSize || h < kMinSize) {
      std::cerr << "--size: " << size << " is " << (w > kMaxSize || h > kMaxSize ? "beyond the largest" : "below the smallest")
                << " supported size; each side from " << kMinSize << " to " << kMaxSize << " pixels\n";
      return 2;
    }
    o.width = w;
    o.height = h;
  }

  if (!every.empty()) {
    char* end = nullptr;
    long n = std::strtol(every[0].c_str(), &end, 10);
    // An empty text passes the end test but yields 0, which n <= 0 refuses.
    if (*end != '\0' || n <= 0) {
      std::cerr << "--screenshot-every: expected a positive frame count, got '" << every[0] << "'\n";
      return 2;
    }
    o.screenshotEvery = static_cast<int>(n);
    o.screenshotDir = every[1];
  }
  if (*prefs) return RunPrefsCommand(o.dataDir, prefsArgs, prefsType);
  if (*notifications) {
    // An unknown culture is reported but does not stop the listing.
    if (!o.culture.empty() && !Culture::SetCurrent(o.culture)) std::cerr << "unknown culture '" << o.culture << "'\n";
    return RunNotificationsCommand(o.dataDir, std::cout, std::cerr);
  }
  // Needed by both paths below, which work on content; the store commands have already returned.
  RegisterAllTypes();
  // The folder named after validate wins over --content, and the validator's result becomes the
  // exit status.
  if (*validate) return ValidateContent(validateDir.empty() ? o.contentDir : validateDir, std::cout);
  return RunGame(o);
}
