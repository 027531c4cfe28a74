// The gallery scene run through the built executable, headless: pictures of the
// requested size, a scripted replay that gives the same frames every time and
// really presses the button and drags the slider, the seed reaching the
// particles and nothing else, and the live scene dumped as scene data that
// loads back into the same scene.
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "AppTestSupport.h"

namespace {
using namespace apptest;
using nlohmann::json;

const std::string kGalleryContent = ZK_SOURCE_CONTENT_DIR;
const std::string kReplay = kGalleryContent + "/replays/gallery.json";
// Small frames keep the runs quick; the layout scales with the screen.
const std::string kSmall = "480x270";
// The replay's last frame; its events end at frame 60.
constexpr int kReplayFrames = 72;

// A headless run of the gallery from `content` with a data folder of its own.
std::vector<std::string> Gallery(const ScratchDir& dir, std::vector<std::string> more,
                                 const std::string& content = kGalleryContent) {
  std::vector<std::string> args = {"--headless", "--content", content, "--data-dir", dir.File("data"),
                                   "--scene", "Gallery"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

json ReadJson(const fs::path& path) {
  json doc = json::parse(ReadFile(path), nullptr, false);
  EXPECT_FALSE(doc.is_discarded()) << path << " is not JSON";
  return doc;
}

// The object at a path of names ("Canvas/Panel/Volume") in a scene file's tree.
const json* FindObject(const json& scene, std::string_view path) {
  const json* level = &scene["objects"];
  const json* found = nullptr;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    found = nullptr;
    for (const json& o : *level)
      if (o.value("name", "") == name) found = &o;
    if (!found) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (!found->contains("children")) {
      if (!path.empty()) return nullptr;
      break;
    }
    level = &(*found)["children"];
  }
  return found;
}

// The fields of the first component of that type on the object at `path`.
json FieldsAt(const json& scene, std::string_view path, std::string_view type) {
  if (const json* o = FindObject(scene, path))
    for (const json& c : o->value("components", json::array()))
      if (c.value("type", "") == type) return c.value("fields", json::object());
  ADD_FAILURE() << "no " << type << " at " << path;
  return json::object();
}

void CollectComponentTypes(const json& objects, std::set<std::string>& types) {
  for (const json& o : objects) {
    for (const json& c : o.value("components", json::array())) types.insert(c.value("type", ""));
    CollectComponentTypes(o.value("children", json::array()), types);
  }
}

TEST(GalleryRun, RendersHeadlessCleanlyAtTheRequestedSize) {
  struct Case {
    const char* size;
    PngSize expected;
  };
  const std::vector<Case> cases = {
      {"1280x720", {1280, 720}},
      {"640x360", {640, 360}},
      {"360x640", {360, 640}},  // a phone held upright
      {"800x600", {800, 600}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string png = dir.File(std::string("gallery-") + c.size + ".png");
    const RunResult run = RunZandrik(Gallery(dir, {"--frames", "6", "--size", c.size, "--screenshot", png}), dir.Path());
    EXPECT_EQ(run.status, 0) << run.output();
    EXPECT_EQ(ReadPngSize(png), c.expected);
    // Every component, prefab, skeleton, animator and font loads without a word of complaint.
    EXPECT_EQ(ProblemLines(run.err), std::vector<std::string>{}) << run.output();
  }
}

TEST(GalleryRun, TheSameReplayGivesTheSameFramesEveryTime) {
  ScratchDir dir;
  std::map<std::string, std::string> frames[2];
  for (int i = 0; i < 2; ++i) {
    const std::string out = dir.File("frames-" + std::to_string(i));
    const RunResult run =
        RunZandrik(Gallery(dir, {"--replay", kReplay, "--size", kSmall, "--screenshot-every", "8", out}), dir.Path());
    ASSERT_EQ(run.status, 0) << run.output();
    EXPECT_EQ(ProblemLines(run.err), std::vector<std::string>{}) << run.output();
    frames[i] = ReadFolder(out);
  }
  // The run lasts the replay's frame count: frames 8, 16 ... 72.
  ASSERT_EQ(frames[0].size(), static_cast<size_t>(kReplayFrames / 8));
  EXPECT_TRUE(frames[0].count("frame_000072.png"));
  for (const auto& [name, bytes] : frames[0]) {
    ASSERT_TRUE(frames[1].count(name)) << name;
    EXPECT_TRUE(frames[1][name] == bytes) << name << " differs between two runs of the same replay";
    EXPECT_EQ(ReadPngSize(dir.Path() / "frames-0" / name), (PngSize{480, 270})) << name;
  }
  // The scene moves, so equal runs mean something.
  EXPECT_NE(frames[0]["frame_000008.png"], frames[0]["frame_000016.png"]);
}

TEST(GalleryRun, TheReplayClicksTheButtonAndDragsTheSlider) {
  ScratchDir dir;
  const RunResult played = RunZandrik(Gallery(dir, {"--replay", kReplay, "--size", kSmall, "--screenshot-every", "8",
                                                    dir.File("played"), "--dump-scene", dir.File("played.json")}),
                                      dir.Path());
  ASSERT_EQ(played.status, 0) << played.output();
  const RunResult idle =
      RunZandrik(Gallery(dir, {"--frames", std::to_string(kReplayFrames), "--size", kSmall, "--screenshot-every", "8",
                               dir.File("idle"), "--dump-scene", dir.File("idle.json")}),
                 dir.Path());
  ASSERT_EQ(idle.status, 0) << idle.output();

  // Until the first press (frame 10) nothing tells the runs apart; the click
  // restarts the burst, pops the gem and rewrites the status line.
  EXPECT_EQ(ReadFile(dir.Path() / "played" / "frame_000008.png"), ReadFile(dir.Path() / "idle" / "frame_000008.png"));
  EXPECT_NE(ReadFile(dir.Path() / "played" / "frame_000016.png"), ReadFile(dir.Path() / "idle" / "frame_000016.png"));

  struct Case {
    const char* file;
    float volume;
    const char* status;
  };
  const std::vector<Case> cases = {
      // Grabbed at 0.3 on the handle and dragged to 85 % of the slide area.
      {"played.json", 0.85f, "滑块已拖动 Slider moved"},
      {"idle.json", 0.3f, "等待输入 Waiting for input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const json dump = ReadJson(dir.Path() / c.file);
    ASSERT_TRUE(dump.contains("scenes") && !dump["scenes"].empty());
    const json& scene = dump["scenes"][0];
    EXPECT_NEAR(FieldsAt(scene, "Canvas/Panel/Volume", "Slider").value("value", -1.0f), c.volume, 0.01f);
    EXPECT_EQ(FieldsAt(scene, "Canvas/Panel/Status", "Text").value("text", ""), c.status);
  }
}

TEST(GalleryRun, TheSeedChangesTheParticlesAndNothingElse) {
  ScratchDir dir;
  // A copy of the content whose gallery has no particle systems.
  const fs::path still = dir.Path() / "still-content";
  fs::copy(kGalleryContent, still, fs::copy_options::recursive);
  json scene = ReadJson(still / "scenes" / "Gallery.json");
  int removed = 0;
  std::function<void(json&)> strip = [&](json& objects) {
    for (json& o : objects) {
      if (o.contains("components")) {
        json kept = json::array();
        for (json& c : o["components"]) {
          if (c.value("type", "") == "ParticleSystem") ++removed;
          else kept.push_back(c);
        }
        o["components"] = kept;
      }
      if (o.contains("children")) strip(o["children"]);
    }
  };
  strip(scene["objects"]);
  ASSERT_GE(removed, 2) << "the gallery shows a stream and a burst";
  WriteFile(still / "scenes" / "Gallery.json", scene.dump(2));

  auto framesOf = [&](const std::string& content, const std::string& seed) {
    const std::string out = dir.File("frames-" + fs::path(content).filename().string() + "-" + seed);
    const RunResult run = RunZandrik(
        Gallery(dir, {"--seed", seed, "--frames", "30", "--size", kSmall, "--screenshot-every", "15", out}, content),
        dir.Path());
    EXPECT_EQ(run.status, 0) << run.output();
    return ReadFolder(out);
  };
  const auto seed1 = framesOf(kGalleryContent, "1");
  const auto seed2 = framesOf(kGalleryContent, "2");
  ASSERT_EQ(seed1.size(), 2u);
  for (const auto& [name, bytes] : seed1) EXPECT_NE(seed2.at(name), bytes) << name << " is the same for seeds 1 and 2";

  const auto still1 = framesOf(still.string(), "1");
  const auto still2 = framesOf(still.string(), "2");
  ASSERT_EQ(still1.size(), 2u);
  for (const auto& [name, bytes] : still1)
    EXPECT_TRUE(still2.at(name) == bytes) << name << ": without particles the seed should change nothing";
}

TEST(GalleryRun, DumpSceneWritesTheGalleryAndItLoadsBack) {
  ScratchDir dir;
  const RunResult run = RunZandrik(Gallery(dir, {"--frames", "3", "--size", kSmall, "--dump-scene", dir.File("dump.json")}),
                                   dir.Path());
  ASSERT_EQ(run.status, 0) << run.output();
  const json dump = ReadJson(dir.File("dump.json"));
  ASSERT_TRUE(dump.contains("scenes") && dump["scenes"].is_array() && !dump["scenes"].empty());
  const json& scene = dump["scenes"][0];
  EXPECT_EQ(scene.value("name", ""), "Gallery");

  std::vector<std::string> roots;
  for (const json& o : scene["objects"]) roots.push_back(o.value("name", ""));
  EXPECT_EQ(roots, (std::vector<std::string>{"Main Camera", "Shapes", "Skeleton", "Lines", "Particles", "Animator",
                                             "Canvas"}));
  std::set<std::string> types;
  CollectComponentTypes(scene["objects"], types);
  for (const char* t : {"Camera", "SpriteRenderer", "LineRenderer", "ParticleSystem", "SkeletonAnimation", "TextMesh",
                        "Animator", "Canvas", "RectTransform", "Image", "Text", "Button", "Slider", "AudioSource"})
    EXPECT_TRUE(types.count(t)) << "no " << t << " in the dump";

  // Prefab instances come back as plain objects with their overrides applied.
  EXPECT_EQ(FieldsAt(scene, "Lines/Title", "TextMesh").value("text", ""), "线条 LineRenderer");
  const json figure = FieldsAt(scene, "Skeleton/Figure Run", "SkeletonAnimation");
  EXPECT_EQ(figure.value("initialSkinName", ""), "Skin1");
  EXPECT_EQ(figure.value("animationName", ""), "Run");
  EXPECT_EQ(FieldsAt(scene, "Canvas/Panel/Coins/Label", "Text").value("text", ""), "金币 <sprite=3> 120");
  for (const char* fill : {"Canvas/Panel/Bar/Fill", "Canvas/Panel/Radial/Fill"})
    EXPECT_EQ(FieldsAt(scene, fill, "Image").value("fillAmount", -1.0f), 0.5f) << fill;

  // The dumped scene, as the gallery's file, runs into the very same dump.
  const fs::path copy = dir.Path() / "content";
  fs::copy(kGalleryContent, copy, fs::copy_options::recursive);
  WriteFile(copy / "scenes" / "Gallery.json", scene.dump(2));
  const RunResult again = RunZandrik(
      Gallery(dir, {"--frames", "3", "--size", kSmall, "--dump-scene", dir.File("again.json")}, copy.string()),
      dir.Path());
  ASSERT_EQ(again.status, 0) << again.output();
  EXPECT_EQ(ProblemLines(again.err), std::vector<std::string>{}) << again.output();
  EXPECT_EQ(ReadJson(dir.File("again.json")), dump);
}

}  // namespace
