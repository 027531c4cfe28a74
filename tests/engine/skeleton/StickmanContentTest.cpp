// The stick figure the game ships (content/skeletons/stickman.json), played by
// the runtime: every animation the game asks for and every skin it wears are
// there; the feet of the walks and runs keep pace with the ground; hands hold
// on to ledges, walls and bars while the game moves the runner; deaths end on
// the ground; loops close; the heroes all look different; and the two gallery
// scenes load and draw. With ZK_FIGURE_SHOTS=DIR set, the gallery pictures are
// written there as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SkeletonTestSupport.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/text/TextSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/keycurve.h"
#include "platform/skeleton.h"
#include "platform/skeleton/SkeletonAnimationTour.h"
#include "platform/text.h"

namespace {

const std::string kContent = ZK_SOURCE_CONTENT_DIR;
constexpr float kStep = 1.0f / 240.0f;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class StickmanContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    text = ReadFile(kContent + "/skeletons/stickman.json");
    std::string error;
    data = SkeletonData::Parse(text, "stickman.json", error, warnings);
    ASSERT_NE(data, nullptr) << error;
  }
  static void TearDownTestSuite() { data.reset(); }

  static std::string text;
  static std::unique_ptr<SkeletonData> data;
  static std::vector<std::string> warnings;
};
std::string StickmanContent::text;
std::unique_ptr<SkeletonData> StickmanContent::data;
std::vector<std::string> StickmanContent::warnings;

// One animation played on a fresh skeleton, stepped through time.
class Player {
 public:
  Player(const SkeletonData& d, const std::string& name, bool loop = true, const std::string& skin = "")
      : _skeleton(d), _state(d) {
    if (!skin.empty()) _skeleton.SetSkin(skin);
    _state.SetAnimation(0, name, loop);
    _state.Apply(_skeleton);
  }
  void Advance(float seconds) {
    _state.Update(seconds);
    _state.Apply(_skeleton);
  }
  // The far end of a bone, in skeleton space: a wrist, an ankle.
  Vector2 End(const char* bone) {
    const Bone* b = _skeleton.FindBone(bone);
    return b ? b->LocalToWorld({b->data->length, 0}) : Vector2{0, 0};
  }
  Vector2 At(const char* bone) {
    const Bone* b = _skeleton.FindBone(bone);
    return b ? Vector2{b->worldX, b->worldY} : Vector2{0, 0};
  }
  Skeleton& skeleton() { return _skeleton; }

 private:
  Skeleton _skeleton;
  AnimationState _state;
};

TEST_F(StickmanContent, LoadsWithoutAWordAndStandsAboutOnePointSixTall) {
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(data->skeletonName(), "stickman");
  Skeleton s(*data);
  s.UpdateWorldTransform();
  const Bone* head = s.FindBone("head");
  ASSERT_NE(head, nullptr);
  const float top = head->LocalToWorld({head->data->length, 0}).y;
  EXPECT_NEAR(top, 1.6f, 0.06f);
  const Bone* shin = s.FindBone("shinFront");
  EXPECT_NEAR(shin->LocalToWorld({shin->data->length, 0}).y, 0.05f, 0.02f);  // the round cap meets the ground
}

TEST_F(StickmanContent, HasEveryAnimationTheGamePlays) {
  std::vector<std::string> names = {
      // The runner (rivals and the prisoner play the same names).
      "Idle1", "Idle2", "Idle3", "Run", "Run_ice", "Careful_walk", "Push", "Jump1", "Jump2", "Jump3", "Jump4",
      "Fall1", "Fall2", "Fall3", "Land1", "Land2", "Land3", "Unbalance", "Fall Die", "Die", "Lose", "Win1", "Win2",
      "Win3", "Set_free", "Press_button", "Climb_up", "Climb_idle", "Climb_ladder", "Monkey_climb_idle",
      "Monkey_climb", "Hanging", "Climb", "Dutch",
      // The menu runner and the band's menu idles.
      "Menu Movement/Walk", "Menu Movement/Walk2", "Menu Movement/Walk3", "Menu Movement/Walk4",
      "Menu Movement/Run", "Menu Movement/Jump_In_MineCraft",
      // The band.
      "Piano/Piano_unlock1", "Piano/Piano_unlock2", "Piano/Piano_unlock3", "Drum/Drum_unlock1", "Drum/Drum_unlock2",
      "Drum/Drum_unlock3", "Guitar_player1/Guitar_unlock1", "Guitar_player2/Guitar_unlock2"};
  for (int i = 1; i <= 7; ++i) names.push_back("Menu Movement/Idle" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) names.push_back("Piano/Piano_idle" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) names.push_back("Drum/Drum_idle" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) names.push_back("Guitar_player1/Guitar_idle" + std::to_string(i));
  for (int i = 6; i <= 10; ++i) names.push_back("Guitar_player2/Guitar_idle" + std::to_string(i));
  // The hero panel's flourishes are runner names too.
  for (const char* f : {"Idle2", "Idle3", "Win1", "Win2", "Win3"}) names.push_back(f);

  for (const std::string& name : names) {
    const Animation* a = data->FindAnimation(name);
    ASSERT_NE(a, nullptr) << "no animation \"" << name << "\"";
    EXPECT_GE(a->duration, 0.25f) << name;
    EXPECT_LE(a->duration, 3.0f) << name;
    EXPECT_FALSE(a->bones.empty()) << name << " moves nothing";
  }
}

TEST_F(StickmanContent, HasSkin1ToSkin55) {
  ASSERT_NE(data->defaultSkin(), nullptr);
  for (int n = 1; n <= 55; ++n) EXPECT_NE(data->FindSkin("Skin" + std::to_string(n)), nullptr) << "Skin" << n;
  EXPECT_EQ(data->FindSkin("Skin56"), nullptr);
}

TEST_F(StickmanContent, MixTableNamesOnlyAnimationsItHasAndLandsTheCandleClimbWithoutABlend) {
  const auto doc = nlohmann::json::parse(text);
  for (const auto& pair : doc["mix"]["pairs"]) {
    EXPECT_NE(data->FindAnimation(pair["from"].get<std::string>()), nullptr) << pair.dump();
    EXPECT_NE(data->FindAnimation(pair["to"].get<std::string>()), nullptr) << pair.dump();
  }
  EXPECT_GT(data->defaultMix(), 0.0f);
  // The game lifts the runner 1.8 as "Climb" completes and "Idle1" starts.
  EXPECT_EQ(data->GetMix("Climb", "Idle1"), 0.0f);
}

// The planted foot of a walk or run moves back exactly as fast as the figure
// moves forward, so it stays put on the ground.
TEST_F(StickmanContent, PlantedFeetKeepPaceWithTheGround) {
  struct Case {
    const char* name;
    float speed;
  };
  const Case cases[] = {{"Run", 5.25f},
                        {"Careful_walk", 5.25f * 0.3f},
                        {"Menu Movement/Walk", 1.2f},
                        {"Menu Movement/Walk2", 1.2f},
                        {"Menu Movement/Walk3", 1.2f},
                        {"Menu Movement/Walk4", 1.2f},
                        {"Menu Movement/Run", 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Animation* a = data->FindAnimation(c.name);
    ASSERT_NE(a, nullptr);
    for (const char* shin : {"shinBack", "shinFront"}) {
      SCOPED_TRACE(shin);
      Player p(*data, c.name);
      std::vector<std::pair<float, Vector2>> planted;
      int contacts = 0;
      auto finish = [&] {
        if (planted.size() < 6) {
          planted.clear();
          return;
        }
        ++contacts;
        const float dt = planted.back().first - planted.front().first;
        const float dx = planted.back().second.x - planted.front().second.x;
        EXPECT_NEAR(-dx / dt, c.speed, c.speed * 0.05f);
        // And straight: no point strays from the line between the ends.
        for (const auto& [t, at] : planted) {
          const float line = planted.front().second.x - c.speed * (t - planted.front().first);
          EXPECT_NEAR(at.x, line, 0.02f);
        }
        planted.clear();
      };
      for (float t = 0; t < a->duration * 2; t += kStep) {
        const Vector2 ankle = p.End(shin);
        EXPECT_GT(ankle.y, 0.04f) << "the foot sinks into the ground at " << t;
        if (ankle.y < 0.054f) planted.push_back({t, ankle});
        else finish();
        p.Advance(kStep);
      }
      finish();
      EXPECT_GE(contacts, 2) << "the foot never stands on the ground";
    }
  }
}

// Where a hand or foot must stay while the game moves (or holds) the runner.
TEST_F(StickmanContent, HandsAndFeetHoldOnWhileTheRunnerMoves) {
  auto still = [](float) { return Vector2{0, 0}; };
  auto climbing = [](float t) { return Vector2{0, 3.0f * t}; };  // the wall climb lifts at 3 a second
  KeyCurve outQuad;
  ASSERT_TRUE(KeyCurve::FromName("OutQuad", outQuad));
  // The monkey bars tween the runner one unit ahead per half second, easing out.
  auto monkey = [outQuad](float t) {
    const float steps = std::floor(t / 0.5f);
    return Vector2{steps + outQuad.Apply((t - steps * 0.5f) / 0.5f), 0};
  };
  struct Case {
    const char* name;
    const char* limb;  // a hand bone or a shin (whose end is the ankle)
    float from, to;
    std::function<Vector2(float)> origin;  // where the game has moved the runner by then
    bool hasSpot;
    Vector2 spot;  // where it holds, when the game expects a place
  };
  const Case cases[] = {
      {"Climb_up", "handFront", 0.1f, 0.45f, still, true, {0.34f, 1.18f}},  // the ledge's corner
      {"Climb_up", "handBack", 0.1f, 0.45f, still, true, {0.31f, 1.18f}},
      {"Hanging", "handFront", 0.0f, 1.2f, still, true, {0.09f, 1.86f}},    // the candle or pendulum grip
      {"Hanging", "handBack", 0.0f, 1.2f, still, true, {0.03f, 1.86f}},
      {"Climb", "handFront", 0.0f, 0.55f, still, false, {}},
      {"Monkey_climb_idle", "handFront", 0.0f, 1.2f, still, true, {0.2f, 1.9f}},  // the bars
      {"Monkey_climb", "handFront", 0.0f, 0.5f, monkey, false, {}},
      {"Monkey_climb", "handBack", 0.5f, 1.0f, monkey, false, {}},
      {"Climb_ladder", "handFront", 0.0f, 0.22f, climbing, false, {}},
      {"Climb_ladder", "handBack", 0.25f, 0.47f, climbing, false, {}},
      {"Climb_ladder", "shinFront", 0.2f, 0.35f, climbing, false, {}},
      {"Climb_idle", "handFront", 0.0f, 1.2f, still, true, {0.27f, 1.5f}},  // the wall, 0.27 ahead
      {"Press_button", "handFront", 0.3f, 0.3f, still, true, {0.38f, 0.14f}},  // the switch at the feet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.limb);
    ASSERT_NE(data->FindAnimation(c.name), nullptr);
    Player p(*data, c.name);
    const bool ankle = std::string(c.limb).rfind("shin", 0) == 0;
    float t = 0;
    for (; t < c.from - kStep / 2; t += kStep) p.Advance(kStep);
    const Vector2 first = (ankle ? p.End(c.limb) : p.At(c.limb)) + c.origin(t);
    if (c.hasSpot) {
      EXPECT_LT(glm::distance(first, c.spot), 0.02f) << first.x << ", " << first.y;
    }
    for (; t <= c.to + kStep / 2; t += kStep) {
      const Vector2 now = (ankle ? p.End(c.limb) : p.At(c.limb)) + c.origin(t);
      EXPECT_LT(glm::distance(now, first), 0.02f) << "slides at " << t << ": " << now.x << ", " << now.y;
      p.Advance(kStep);
    }
  }
}

TEST_F(StickmanContent, TheCandleClimbEndsStandingWhereTheGameMovesTheRunner) {
  Player p(*data, "Climb", false);
  p.Advance(data->FindAnimation("Climb")->duration + 0.01f);
  EXPECT_NEAR(p.End("shinFront").y, 1.8f + 0.05f, 0.02f);
  EXPECT_NEAR(p.End("shinBack").y, 1.8f + 0.05f, 0.02f);
}

// What each kind of action must show, measured on the played poses.
TEST_F(StickmanContent, JumpsCrouchFirstLandingsSquashWinsRaiseAHand) {
  struct Sample {
    float hipDrop = 0;    // deepest the hip goes below its setup height
    float rootSquash = 1; // smallest vertical scale of the whole figure
    float handOverHead = -1;  // highest a wrist gets above the head's top
  };
  auto measure = [&](const std::string& name, float until) {
    Sample s;
    Player p(*data, name, false);
    const float setupHip = data->FindBone("hip")->y;
    for (float t = 0; t <= until; t += kStep) {
      s.hipDrop = std::max(s.hipDrop, setupHip - p.At("hip").y);
      s.rootSquash = std::min(s.rootSquash, p.skeleton().FindBone("root")->scaleY);
      const float top = p.End("head").y;
      s.handOverHead = std::max({s.handOverHead, p.At("handFront").y - top, p.At("handBack").y - top});
      p.Advance(kStep);
    }
    return s;
  };
  for (const char* jump : {"Jump1", "Jump2", "Jump3"})
    EXPECT_GT(measure(jump, 0.1f).hipDrop, 0.1f) << jump << " springs without a crouch";
  for (const char* land : {"Land1", "Land2", "Land3"})
    EXPECT_LT(measure(land, 0.15f).rootSquash, 0.95f) << land << " does not squash";
  for (const char* win : {"Win1", "Win2", "Win3"})
    EXPECT_GT(measure(win, 2.0f).handOverHead, 0.05f) << win << " never throws a hand up";
}

TEST_F(StickmanContent, TheDashKeepsTheHeadUnderTheTunnelRoof) {
  Player p(*data, "Dutch");
  for (float t = 0; t < 0.6f; t += kStep) {
    EXPECT_LT(p.At("head").y, 1.0f - 0.36f) << t;  // the head bone is its neck; the top is 0.36 further
    p.Advance(kStep);
  }
}

TEST_F(StickmanContent, DeathsEndOnTheGroundWithACrossedOutEye) {
  for (const char* name : {"Fall Die", "Die"}) {
    SCOPED_TRACE(name);
    Player p(*data, name, false);
    p.Advance(1.5f);
    const Vector2 head = p.At("head");
    EXPECT_LT(head.y, 0.3f) << "the head should be down on the ground";
    Slot* eye = p.skeleton().FindSlot("eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->attachment, "dead");
    // Played by name with a looping component, it still lies there when the
    // respawn comes two seconds in.
    EXPECT_GE(data->FindAnimation(name)->duration, 2.0f);
  }
  // Every other animation opens the eye again (slots keep what they were last
  // given, and the respawn plays no death).
  for (const Animation& a : data->animations()) {
    if (a.name == "Fall Die" || a.name == "Die") continue;
    Player p(*data, "Fall Die", false);
    p.Advance(1.5f);
    AnimationState state(*data);
    state.SetAnimation(0, a.name, false);
    state.Apply(p.skeleton());
    EXPECT_EQ(p.skeleton().FindSlot("eye")->attachment, "eye") << a.name;
  }
}

// A looping (or chained) animation ends in the pose it starts from.
TEST_F(StickmanContent, LoopsAndChainedIdlesCloseOnThemselves) {
  std::vector<std::string> loops = {"Idle1", "Idle2", "Idle3", "Run", "Run_ice", "Careful_walk", "Push", "Jump4",
                                    "Fall1", "Fall2", "Fall3", "Lose", "Win1", "Win2", "Win3", "Climb_idle",
                                    "Climb_ladder", "Monkey_climb_idle", "Monkey_climb", "Hanging", "Dutch",
                                    "Menu Movement/Walk", "Menu Movement/Run"};
  for (int i = 1; i <= 7; ++i) loops.push_back("Menu Movement/Idle" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) loops.push_back("Piano/Piano_idle" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) loops.push_back("Drum/Drum_idle" + std::to_string(i));
  for (int i = 1; i <= 10; ++i)
    loops.push_back(std::string(i <= 5 ? "Guitar_player1/" : "Guitar_player2/") + "Guitar_idle" + std::to_string(i));
  const char* points[] = {"handFront", "handBack", "head", "hip", "shinFront", "shinBack", "upperArmFront"};
  for (const std::string& name : loops) {
    SCOPED_TRACE(name);
    Player start(*data, name, false), end(*data, name, false);
    end.Advance(data->FindAnimation(name)->duration);
    for (const char* bone : points)
      EXPECT_LT(glm::distance(start.End(bone), end.End(bone)), 0.01f) << bone;
  }
}

// The look of each skin at a glance: the body's colours and which accessory
// slots it fills.
std::string LookOf(const SkeletonData& d, const Skin& skin, int& accessories) {
  const std::set<std::string> body = {"torso", "head", "upperArmFront", "thighFront", "shinFront", "lowerArmFront"};
  std::string look;
  accessories = 0;
  const Skin* def = d.defaultSkin();
  for (const SlotData& slot : d.slots()) {
    const Attachment* a = skin.Find(slot.index, slot.attachment);
    if (!a && def) a = def->Find(slot.index, slot.attachment);
    if (!a) continue;
    const Rgba8 c = Rgba8::From(a->color);
    look += slot.name + "=" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ";";
    if (!body.count(slot.name) && skin.Find(slot.index, slot.attachment)) ++accessories;
  }
  return look;
}

TEST_F(StickmanContent, EveryHeroLooksDifferentAndWearsSomethingOfItsOwn) {
  std::map<std::string, std::string> seen;  // look -> skin
  for (int n = 1; n <= 55; ++n) {
    const std::string name = "Skin" + std::to_string(n);
    const Skin* skin = data->FindSkin(name);
    ASSERT_NE(skin, nullptr) << name;
    int accessories = 0;
    const std::string look = LookOf(*data, *skin, accessories);
    auto [it, fresh] = seen.emplace(look, name);
    EXPECT_TRUE(fresh) << name << " looks just like " << it->second;
    if (n >= 3) {
      EXPECT_GE(accessories, 1) << name << " has no accessory";
    }
  }
}

// The galleries, built and drawn the way the game would.
class StickmanGalleries : public ::testing::Test {
 protected:
  StickmanGalleries() {
    RegisterRenderComponents();
    RegisterTextComponents();
    RegisterSkeletonComponents();
    settings.Load(kContent + "/project.json");
    previous = ProjectSettings::Current();
    ProjectSettings::SetCurrent(settings);
    world.SetSceneSource(&scenes);
    world.AddSystem(&textSystem);
    textSystem.SetDisplay(display.get());
  }
  ~StickmanGalleries() override {
    textSystem.SetDisplay(nullptr);
    world.RemoveSystem(&textSystem);
    ProjectSettings::SetCurrent(previous);
  }

  // Loads the scene, lets the figures play for `frames` and draws the last one.
  void Show(const std::string& scene, int frames) {
    ASSERT_TRUE(world.LoadScene(scene));
    world.ApplyPendingLoad();
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60.0f);
    if (const char* dir = std::getenv("ZK_FIGURE_SHOTS")) {
      EXPECT_TRUE(display->SaveScreenshot(std::string(dir) + "/" + scene + ".png"));
    }
  }
  // Figures of the loaded scene, by the skin or animation they show.
  std::vector<SkeletonAnimation*> Figures() {
    std::vector<SkeletonAnimation*> out;
    for (GameObject* root : world.activeScene()->GetRootGameObjects())
      for (Transform* child : root->transform()->children())
        if (auto* f = child->gameObject()->GetComponent<SkeletonAnimation>()) out.push_back(f);
    return out;
  }
  // Pixels that are not the background's gradient: something is drawn.
  int DrawnPixels() {
    SDL_Surface* s = display->lastFrame();
    int drawn = 0;
    for (int y = 0; y < s->h; y += 4) {
      const uint32_t edge = display->ReadPixel(1, y).value_or(0);
      for (int x = 0; x < s->w; x += 4)
        if (display->ReadPixel(x, y).value_or(0) != edge) ++drawn;
    }
    return drawn;
  }

  skeltest::LogCatcher log;
  ProjectSettings settings, previous;
  AssetDatabase content{kContent};
  JsonSceneSource scenes{content, {"SkinGallery", "AnimationGallery", "AnimationTour"}};
  World world;
  std::unique_ptr<Display> display = Display::CreateHeadless(1920, 1080);
  RenderSystem render{world, *display};
  TextSystem textSystem{TextSystem::Settings::FromEnvironment(kContent)};
  SkeletonSystem skeletons{world};
};

TEST_F(StickmanGalleries, SkinGalleryShowsEverySkinWithItsHerosName) {
  Show("SkinGallery", 30);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  std::set<std::string> skins;
  std::map<std::string, std::string> labels;
  for (SkeletonAnimation* f : Figures()) {
    skins.insert(f->initialSkinName());
    if (Transform* label = f->transform()->parent()->Find("Label"))
      if (auto* t = label->gameObject()->GetComponent<TextMesh>()) labels[f->initialSkinName()] += t->text() + "|";
  }
  for (int n = 1; n <= 55; ++n) EXPECT_TRUE(skins.count("Skin" + std::to_string(n))) << "Skin" << n;
  EXPECT_NE(labels["Skin3"].find("Ironclad"), std::string::npos);
  EXPECT_NE(labels["Skin55"].find("Salt"), std::string::npos);
  EXPECT_NE(labels["Skin45"].find("Twirl"), std::string::npos);
  EXPECT_GT(DrawnPixels(), 5000);
}

TEST_F(StickmanGalleries, AnimationGalleryPlaysEveryAnimation) {
  Show("AnimationGallery", 45);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  std::set<std::string> playing;
  for (SkeletonAnimation* f : Figures())
    if (auto entry = f->animationState()->GetCurrent(0)) playing.insert(entry->animationName());
  const auto* data = Assets::Load<SkeletonData>("skeletons/stickman.json");
  ASSERT_NE(data, nullptr);
  for (const Animation& a : data->animations()) EXPECT_TRUE(playing.count(a.name)) << a.name;
  EXPECT_EQ(playing.size(), data->animations().size());
  EXPECT_GT(DrawnPixels(), 5000);
}

}  // namespace

TEST_F(StickmanGalleries, AnimationTourPlaysEveryAnimationInTurn) {
  Show("AnimationTour", 1);
  ASSERT_TRUE(log.lines.empty()) << log.lines.front();
  GameObject* figure = GameObject::Find("Figure");
  GameObject* label = GameObject::Find("Name");
  ASSERT_TRUE(figure && label);
  auto* tour = figure->GetComponent<SkeletonAnimationTour>();
  auto* anim = figure->GetComponent<SkeletonAnimation>();
  const auto& all = anim->skeletonData()->animations();
  ASSERT_GT(all.size(), 70u);

  // Each animation is shown in data order, for at least its own length.
  std::vector<std::string> seen;
  for (int frame = 0; frame < 60 * 40 && seen.size() < 12; ++frame) {
    const TrackEntry* current = anim->animationState()->GetCurrent(0).get();
    ASSERT_NE(current, nullptr);
    if (seen.empty() || seen.back() != current->animationName()) seen.push_back(current->animationName());
    world.Tick(1.0f / 60.0f);
  }
  ASSERT_EQ(seen.size(), 12u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], all[i].name);
  EXPECT_EQ(tour->index(), 11);
  EXPECT_NE(label->GetComponent<TextMesh>()->text().find(all[11].name), std::string::npos);
}
