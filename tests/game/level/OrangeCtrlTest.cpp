// The menu runner: with a seeded random it strolls to targets between -5 and
// 6, idles 5 to 10 s with flourishes and picks its walk; the go button sends
// it running to the portal, and the start-game action runs once, only when the
// jump into the portal has played, and never for a runner that is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameTypes.h"
#include "game/level/OrangeCtrl.h"
#include "platform/runtime.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/skeleton.h"
#include "tests/engine/services/LogCapture.h"

// Drives an OrangeCtrl through a simulated World at a fixed 1/60 s per frame and checks what it
// does from outside: position, velocity, animation name and state getters. MenuWorld builds a
// small scene and steps it, Watch turns the frames into a Stroll record, and the tests assert on
// that record or on the runner directly. The component types have to be registered before a
// MenuWorld is built, because its Set finds fields through the type registry. The parsed figure is
// shared by the whole suite, while the tests build their worlds afresh, so no scene state passes
// from one to the next.
void RegisterRenderComponents();
void RegisterPhysicsComponents();

namespace {
constexpr float kOrangeFrame = 1.0f / 60.0f;
constexpr float kJumpIn = 0.8f;    // seconds of the jump into the portal
constexpr float kFlourish = 0.5f;  // seconds of each idle flourish

// A figure with every menu animation the runner asks for, each of a known length.
std::string MenuFigureJson() {
  // Builds one JSON member, for example "Menu Movement/Run": {"duration": 0.400000, ...}. The
  // single rotate key of value 0 gives the animation a bone timeline without moving the figure.
  auto anim = [](const std::string& name, float seconds) {
    return "\"" + name + "\": {\"duration\": " + std::to_string(seconds) +
           ", \"bones\": {\"body\": {\"rotate\": [{\"time\": 0, \"value\": 0}]}}}";
  };
  std::string a = anim("Menu Movement/Walk", 0.6f) + "," + anim("Menu Movement/Run", 0.4f) + "," +
                  anim("Menu Movement/Jump_In_MineCraft", kJumpIn);
  for (int i = 2; i <= 4; ++i) a += "," + anim("Menu Movement/Walk" + std::to_string(i), 0.6f);
  for (int i = 1; i <= 7; ++i) a += "," + anim("Menu Movement/Idle" + std::to_string(i), kFlourish);
  return R"({"type": "SkeletonData", "name": "menufigure",
             "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 1}],
             "mix": {"default": 0}, "animations": {)" +
         a + "}}";
}

// One menu: a floor from x = -9 to 10, the runner with its figure, and a
// portal icon; the runner's fields are set through the registry, as the
// scene sets them.
class MenuWorld {
 public:
  // The floor's box is centred at y -0.25 and 0.5 high, so its top lies at y 0. The portal's x can
  // be moved per test; the default 7.5 is beyond the strolling range but still above the floor.
  explicit MenuWorld(uint64_t seed, const SkeletonData* figure, float portalX = 7.5f)
      : world(Settings(seed)), physics(world), tweens(world), skeletons(world) {
    world.ResetActiveScene("Menu");
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0.5f, -0.25f, 0});
    floor->AddComponent<BoxCollider2D>()->SetSize({19, 0.5f});

    portal = GameObject::Create("PortalIcon");
    portal->transform()->SetPosition({portalX, 1.35f, 0});

    runnerObject = GameObject::Create("Runner");
    // Kept inactive while it is put together, because activation starts the stroll: the portal
    // field and the figure must be in place by then.
    runnerObject->SetActive(false);
    runnerObject->transform()->SetPosition({0, 0.05f, 0});
    body = runnerObject->AddComponent<Rigidbody2D>();
    body->SetFreezeRotation(true);
    auto* box = runnerObject->AddComponent<BoxCollider2D>();
    box->SetSize({0.6f, 2.3f});
    // Half the height, so the box's lower edge sits at the object's origin (1.15 - 2.3 / 2 = 0)
    // and the runner's y is the height of its feet. It starts 0.05 above the floor.
    box->SetOffset({0, 1.15f});
    GameObject* drawing = GameObject::Create("Figure", runnerObject->transform());
    figureAnim = drawing->AddComponent<SkeletonAnimation>();
    figureAnim->SetSkeletonData(figure);
    runner = runnerObject->AddComponent<OrangeCtrl>();
    Set("_mineCraftIcon", Value::MakeObject(portal));
    runnerObject->SetActive(true);
  }

  // Needs `runner` to exist already. The ASSERTs leave only this helper, not the calling test,
  // which runs on with the failure recorded.
  void Set(const char* field, const Value& v) {
    const FieldInfo* f = TypeRegistry::Global().FindFor(runner)->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    std::string why;
    ASSERT_TRUE(f->set(runner, v, why)) << why;
  }
  void Frame() { world.Tick(kOrangeFrame); }
  // Rounds to the nearest whole number of frames: 0.3 s gives 18. Without the added 0.5, a
  // quotient such as 17.9999 would be cut to 17.
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s / kOrangeFrame + 0.5f); i < n; ++i) Frame();
  }
  float X() const { return runnerObject->transform()->position().x; }
  // The animation on track 0, or an empty string when nothing is playing there.
  std::string Anim() const {
    auto e = figureAnim->animationState()->GetCurrent(0);
    return e ? e->animationName() : std::string();
  }
  // Turned 180 degrees about y, the drawing's right axis points left.
  bool FacingLeft() const { return figureAnim->transform()->right().x < 0.0f; }

  // Declared before the systems because each is constructed with a reference to it; members are
  // destroyed in reverse order, so the world also outlives them.
  World world;
  PhysicsSystem physics;
  TweenSystem tweens;
  SkeletonSystem skeletons;
  GameObject* portal = nullptr;
  GameObject* runnerObject = nullptr;
  Rigidbody2D* body = nullptr;
  SkeletonAnimation* figureAnim = nullptr;
  OrangeCtrl* runner = nullptr;

 private:
  // Static, so the constructor can call it in its initializer list before any member exists.
  static World::Settings Settings(uint64_t seed) {
    World::Settings s;
    s.seed = seed;
    return s;
  }
};

// What the runner did, one line per decision, for comparing runs.
struct Stroll {
  struct Walk {
    // All three are x positions; `target` is read when the walk starts and `arrivedAt` on the
    // frame it ends.
    float from = 0, target = 0, arrivedAt = 0;
    std::string anim;
    float idleSeconds = 0;  // from arrival to the next walk
    std::vector<std::string> flourishes;
  };
  std::vector<Walk> walks;
};

// Samples the runner after each frame and reads walks and idles from the changes of isMove(). A
// walk is stored only when the next one starts, since its idle length is not known earlier, so n
// records take n + 1 walk starts. The cap is 30 simulated minutes (108000 frames); if it is
// reached the result is shorter than asked, which callers check by size.
Stroll Watch(MenuWorld& m, int walks) {
  Stroll s;
  bool moving = m.runner->isMove();
  Stroll::Walk w;
  w.from = m.X();
  w.target = m.runner->target();
  w.anim = m.runner->animWalk();
  float idleSince = 0;
  std::string lastAnim;
  for (int frame = 0; frame < 60 * 60 * 30 && static_cast<int>(s.walks.size()) < walks; ++frame) {
    m.Frame();
    const float now = static_cast<float>(m.world.time());
    // Arrival: the walk ends here and the idle clock starts. The record stays open to collect
    // flourishes.
    if (moving && !m.runner->isMove()) {
      w.arrivedAt = m.X();
      idleSince = now;
    } else if (!moving && m.runner->isMove()) {
      w.idleSeconds = now - idleSince;
      s.walks.push_back(w);
      // The finished record is stored first, then a blank one takes the new walk's start, target
      // and animation, so no flourishes carry over.
      w = Stroll::Walk{};
      w.from = m.X();
      w.target = m.runner->target();
      w.anim = m.runner->animWalk();
    }
    const std::string anim = m.Anim();
    // Counts a flourish when the name changes during an idle, leaving out the idle loop. As
    // `lastAnim` is also updated during walks, a walk animation still showing on the arrival frame
    // is not taken for one. The same flourish twice in a row with no other name seen between
    // counts once.
    if (!m.runner->isMove() && anim != lastAnim && anim != OrangeCtrl::ANIM_IDLE_LOOP) w.flourishes.push_back(anim);
    lastAnim = anim;
    moving = m.runner->isMove();
  }
  return s;
}

class OrangeCtrlTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. An unexpected parser warning fails here, so later log
  // checks are not blamed on a bad figure.
  static void SetUpTestSuite() {
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterSkeletonComponents();
    RegisterGameTypes();
    std::string error;
    std::vector<std::string> warnings;
    // release() hands ownership to the static pointer; TearDownTestSuite deletes it after the last
    // test, when no MenuWorld uses it any more.
    figure = SkeletonData::Parse(MenuFigureJson(), "menufigure.json", error, warnings).release();
    ASSERT_NE(figure, nullptr) << error;
    ASSERT_TRUE(warnings.empty()) << warnings.front();
  }
  static void TearDownTestSuite() {
    delete figure;
    figure = nullptr;
  }

  static inline const SkeletonData* figure = nullptr;
  LogCapture log;
};
}  // namespace

TEST_F(OrangeCtrlTest, StrollsBetweenRandomTargetsAndIdlesFiveToTenSecondsWithFlourishes) {
  MenuWorld m(11, figure);
  const Stroll s = Watch(m, 60);
  ASSERT_EQ(s.walks.size(), 60u);
  std::map<std::string, int> walkAnims;
  std::set<std::string> flourishes;
  for (size_t i = 0; i < s.walks.size(); ++i) {
    const Stroll::Walk& w = s.walks[i];
    SCOPED_TRACE("walk " + std::to_string(i));
    EXPECT_GE(w.target, OrangeCtrl::TARGET_MIN_X);
    EXPECT_LE(w.target, OrangeCtrl::TARGET_MAX_X);
    EXPECT_LT(std::fabs(w.arrivedAt - w.target), OrangeCtrl::ARRIVE_DISTANCE + 0.03f) << "it stops where it aimed";
    // An idle lasts its drawn 5 to 10 s, and a flourish playing at that
    // moment is let finish (at most one more flourish and one frame).
    EXPECT_GE(w.idleSeconds, 5.0f - kOrangeFrame);
    // Times are sampled at frame ends, hence the frames of slack: the longest idle allowed is
    // about 10.53 s.
    EXPECT_LE(w.idleSeconds, 10.0f + kFlourish + 2 * kOrangeFrame);
    ++walkAnims[w.anim];
    for (const std::string& f : w.flourishes) flourishes.insert(f);
  }
  // The first walk of each activation is the plain walk; later ones keep it
  // about a quarter of the time and otherwise pick Walk2, Walk3 or Walk4.
  EXPECT_EQ(s.walks[0].anim, OrangeCtrl::ANIM_WALK);
  std::set<std::string> names;
  for (auto& [name, n] : walkAnims) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"Menu Movement/Walk", "Menu Movement/Walk2", "Menu Movement/Walk3",
                                         "Menu Movement/Walk4"}));
  // Takes off the first walk, which is always the plain one. Of the other 59, 26 in 100 is about
  // 15, and the bounds 4 and 28 leave wide room for chance.
  const int plain = walkAnims["Menu Movement/Walk"] - 1;
  EXPECT_GE(plain, 4) << "26 in 100";
  EXPECT_LE(plain, 28);
  std::set<std::string> expected;
  for (int i = 1; i <= 7; ++i) expected.insert("Menu Movement/Idle" + std::to_string(i));
  for (const std::string& f : flourishes) EXPECT_TRUE(expected.count(f)) << f;
  // Not all 7 are demanded, because random draws may miss one; the loop above makes sure that no
  // other name turns up.
  EXPECT_GE(flourishes.size(), 5u) << "flourishes are drawn from Idle1 to Idle7";
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();
}

TEST_F(OrangeCtrlTest, TheSameSeedGivesTheSameStroll) {
  // Writes each walk as a line of text with its target, animation, idle length and flourishes, so
  // two runs compare in one step. `figure` is a static member, so the lambda needs no capture.
  auto trace = [](uint64_t seed) {
    MenuWorld m(seed, figure);
    std::vector<std::string> lines;
    for (const Stroll::Walk& w : Watch(m, 6).walks) {
      std::string line = std::to_string(w.target) + " " + w.anim + " " + std::to_string(w.idleSeconds);
      for (const std::string& f : w.flourishes) line += " " + f;
      lines.push_back(line);
    }
    return lines;
  };
  const auto a = trace(5);
  // Without this, two empty traces would count as equal.
  EXPECT_EQ(a.size(), 6u);
  EXPECT_EQ(a, trace(5));
  EXPECT_NE(a, trace(6));
}

TEST_F(OrangeCtrlTest, WalksAtItsSpeedFacingItsTargetAndStopsWithinATenth) {
  struct Case {
    float offset;  // where the runner stands, from its target
    bool arrivesAtOnce;
    bool facesLeft;
  };
  // Offsets on both sides of the 0.1 limit: 0.05 and -0.09 are inside it, 0.15 just outside. A
  // positive offset puts the runner to the right of its target, so it must face left. `facesLeft`
  // is not read for the cases that arrive at once.
  const Case cases[] = {{0.05f, true, false}, {-0.09f, true, false}, {0.0f, true, false},
                        {2.0f, false, true},  {-2.0f, false, false}, {0.15f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset));
    MenuWorld m(3, figure);
    const float target = m.runner->target();
    // The target was drawn on activation, so it can be read before the first frame and the runner
    // placed relative to it.
    m.body->SetPosition({target + c.offset, 0.05f});
    m.Frame();
    m.Frame();
    EXPECT_EQ(m.runner->isMove(), !c.arrivesAtOnce) << "a target within 0.1 ends the walk on the next frame";
    if (c.arrivesAtOnce) {
      EXPECT_EQ(m.body->velocity().x, 0.0f);
      EXPECT_EQ(m.Anim(), OrangeCtrl::ANIM_IDLE_LOOP);
      EXPECT_GE(m.runner->timeIdle(), 5.0f);
      EXPECT_LE(m.runner->timeIdle(), 10.0f);
      continue;
    }
    EXPECT_FLOAT_EQ(std::fabs(m.body->velocity().x), OrangeCtrl::WALK_SPEED);
    EXPECT_EQ(m.body->velocity().x < 0, c.facesLeft);
    EXPECT_EQ(m.FacingLeft(), c.facesLeft);
    EXPECT_EQ(m.Anim(), OrangeCtrl::ANIM_WALK);
    // The time the distance takes at walking speed, plus 0.3 s to spare. That is far below the
    // shortest idle of 5 s, so the next walk cannot have begun when the position is checked.
    m.Seconds(std::fabs(c.offset) / OrangeCtrl::WALK_SPEED + 0.3f);
    EXPECT_FALSE(m.runner->isMove());
    EXPECT_LT(std::fabs(m.X() - target), OrangeCtrl::ARRIVE_DISTANCE);
  }
}

TEST_F(OrangeCtrlTest, GoWhileIdlingRunsToThePortalAndStartsTheGameOnceWhenTheJumpHasPlayed) {
  MenuWorld m(21, figure, -4.0f);
  int starts = 0;
  m.runner->OnSetEvtStart([&] { ++starts; });
  EXPECT_FALSE(m.portal->activeSelf()) << "the portal icon is hidden while the runner strolls";
  // Lets the first walk finish, for at most 30 s.
  for (int i = 0; i < 60 * 30 && m.runner->isMove(); ++i) m.Frame();
  ASSERT_FALSE(m.runner->isMove());
  // Shorter than the minimum idle, so the go button is certain to come while the runner idles.
  m.Seconds(0.3f);  // well into the idle

  m.runner->OnMoveToMineCraft();
  m.Frame();
  EXPECT_TRUE(m.runner->isMove());
  EXPECT_EQ(m.Anim(), OrangeCtrl::ANIM_RUN);
  EXPECT_FLOAT_EQ(std::fabs(m.body->velocity().x), OrangeCtrl::RUN_SPEED);
  // The portal stands at -4, inside the strolling range, so the runner may have to go either way;
  // its side of the portal decides the sign.
  EXPECT_EQ(m.body->velocity().x < 0, m.X() > -4.0f);
  for (int i = 0; i < 60 * 10 && !m.runner->startGame(); ++i) m.Frame();
  ASSERT_TRUE(m.runner->startGame());
  EXPECT_LT(std::fabs(m.X() + 4.0f), OrangeCtrl::ARRIVE_DISTANCE);
  EXPECT_EQ(m.Anim(), OrangeCtrl::ANIM_JUMP_IN);
  EXPECT_EQ(m.body->velocity().x, 0.0f);

  // 0.7 s into a jump of 0.8 s, so the action must still be waiting.
  m.Seconds(kJumpIn - 0.1f);
  EXPECT_EQ(starts, 0) << "the game starts only when the jump has played";
  EXPECT_FALSE(m.portal->activeSelf());
  // At 0.9 s in all the action must have run. Had this second press restarted the jump, it would
  // end only at about 1.5 s and the count below would still be 0.
  m.runner->OnMoveToMineCraft();  // go pressed again meanwhile
  m.Seconds(0.2f);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(m.portal->activeSelf());
  const float x = m.X();
  m.Seconds(2.0f);
  EXPECT_EQ(starts, 1) << "once";
  EXPECT_NEAR(m.X(), x, 1e-4f) << "after the jump the runner does nothing more";
}

TEST_F(OrangeCtrlTest, GoDuringAFlourishDoesNotRestartTheIdleAfterwards) {
  // The portal at 6.5 is past the furthest target, 6, so wherever the flourish catches the runner
  // there is still a run to make.
  MenuWorld m(4, figure, 6.5f);
  for (int i = 0; i < 60 * 40; ++i) {
    m.Frame();
    // freeDone() is false while a flourish plays, so the loop stops on the first such frame,
    // within 40 s.
    if (!m.runner->isMove() && !m.runner->freeDone()) break;  // a flourish is playing
  }
  ASSERT_FALSE(m.runner->freeDone());
  m.runner->OnMoveToMineCraft();
  for (int i = 0; i < 60 * 10 && !m.runner->startGame(); ++i) {
    m.Frame();
    ASSERT_NE(m.Anim(), OrangeCtrl::ANIM_IDLE_LOOP) << "the interrupted flourish brings no idle back";
  }
  EXPECT_TRUE(m.runner->startGame());
}

TEST_F(OrangeCtrlTest, NoStartForARunnerThatIsGoneOrAnActionWhoseOwnerIsGone) {
  struct Case {
    const char* what;
    std::function<void(MenuWorld&, int&)> act;  // after the jump has begun
    int starts;
  };
  // Declared outside the cases because the "owner destroyed" action captures it by reference; the
  // loop sets it anew for each world before that action runs.
  GameObject* controller = nullptr;
  // The last case is the control: it shows that the same set-up does start the game when nothing
  // interferes, so the zeros above it mean something.
  const Case cases[] = {
      {"runner destroyed", [](MenuWorld& m, int&) { Object::Destroy(m.runnerObject); }, 0},
      {"menu deactivated and shown again", [](MenuWorld& m, int&) { m.runnerObject->SetActive(false); m.runnerObject->SetActive(true); }, 0},
      {"owner destroyed", [&](MenuWorld&, int&) { Object::Destroy(controller); }, 0},
      {"nothing happens", [](MenuWorld&, int&) {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuWorld m(9, figure);
    controller = GameObject::Create("GameController");
    int starts = 0;
    m.runner->OnSetEvtStart([&] { ++starts; }, controller);
    // Placed right at the default portal position, so no run is needed and the jump has begun two
    // frames later.
    m.body->SetPosition({7.5f, 0.05f});
    m.runner->OnMoveToMineCraft();
    m.Frame();
    m.Frame();
    ASSERT_TRUE(m.runner->startGame());
    c.act(m, starts);
    // Half a second beyond the jump's length, so a start that was going to come would have come.
    m.Seconds(kJumpIn + 0.5f);
    EXPECT_EQ(starts, c.starts);
  }
}

TEST_F(OrangeCtrlTest, ActivationStartsAFreshStrollWithThePortalHidden) {
  MenuWorld m(13, figure);
  // From 7.5 every new target is at least 1.5 away, so the fresh walk after reactivation cannot
  // end at once.
  m.body->SetPosition({7.5f, 0.05f});
  m.runner->OnMoveToMineCraft();
  m.Seconds(kJumpIn + 0.3f);
  ASSERT_TRUE(m.runner->startGame());
  ASSERT_TRUE(m.portal->activeSelf());
  m.runnerObject->SetActive(false);
  m.runnerObject->SetActive(true);
  EXPECT_FALSE(m.runner->startGame());
  EXPECT_FALSE(m.runner->moveToIcon());
  EXPECT_TRUE(m.runner->isMove());
  EXPECT_FALSE(m.portal->activeSelf());
  m.Seconds(0.2f);
  EXPECT_NE(m.Anim(), OrangeCtrl::ANIM_JUMP_IN);
  EXPECT_GT(std::fabs(m.body->velocity().x), 0.0f) << "walking again";
}

TEST_F(OrangeCtrlTest, WithoutActionPortalOrFigureTheGoButtonStillEndsTheStroll) {
  struct Case {
    const char* what;
    bool action, portal, figure;
    // Part of the expected warning text, or null when the case checks for none.
    const char* warning;
  };
  const Case cases[] = {
      {"no start action installed", false, true, true, nullptr},
      {"no portal icon", true, false, true, "_mineCraftIcon is not set"},
      {"a figure without data", true, true, false, "no skeletal figure with data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One capture per case, made before the world, so it covers construction too and a warning
    // from an earlier case cannot satisfy this one.
    LogCapture local;
    MenuWorld m(2, c.figure ? figure : nullptr);
    // The constructor has already set the portal and activated the runner, so the field is cleared
    // afterwards.
    if (!c.portal) m.Set("_mineCraftIcon", Value::MakeObject(nullptr));
    int starts = 0;
    if (c.action) m.runner->OnSetEvtStart([&] { ++starts; });
    m.Frame();
    const float x = m.X();
    m.runner->OnMoveToMineCraft();
    // With a portal the time must cover the run and the jump; without one there is no run, and 1.1
    // s covers the jump alone.
    m.Seconds(c.portal ? 6.0f : kJumpIn + 0.3f);
    EXPECT_TRUE(m.runner->startGame());
    if (!c.portal) {
      EXPECT_NEAR(m.X(), x, 0.1f) << "it jumps in where it stands";
    }
    EXPECT_EQ(starts, c.action ? 1 : 0);
    if (c.warning) {
      EXPECT_TRUE(local.Has(LogLevel::Warning, {c.warning})) << local.Dump();
    }
  }
}

TEST_F(OrangeCtrlTest, TheMenuRunnerPrefabBuildsWithItsPortalAndFigure) {
  AssetDatabase content(ZK_SOURCE_CONTENT_DIR);
  const ProjectSettings previous = ProjectSettings::Current();
  ProjectSettings project;
  ASSERT_TRUE(project.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json"));
  ProjectSettings::SetCurrent(project);
  // Puts the former project settings back on every way out, including an ASSERT that returns
  // early. Being declared before the world and its systems, it is destroyed after them, so the
  // settings do not change while they exist.
  struct Restore {
    const ProjectSettings& settings;
    ~Restore() { ProjectSettings::SetCurrent(settings); }
  } restore{previous};
  World world;
  PhysicsSystem physics(world);
  SkeletonSystem skeletons(world);
  world.ResetActiveScene("Menu");
  GameObject* root = InstantiatePrefab("MenuRunner", {0, 0, 0});
  ASSERT_NE(root, nullptr);
  OrangeCtrl* runner = root->GetComponentInChildren<OrangeCtrl>();
  ASSERT_NE(runner, nullptr);
  Transform* portal = root->transform()->Find("PortalIcon");
  ASSERT_NE(portal, nullptr);
  EXPECT_FALSE(portal->gameObject()->activeSelf());
  int starts = 0;
  runner->OnSetEvtStart([&] { ++starts; });
  // One second of strolling, which lets the runner settle on the floor and gives missing
  // animations a chance to show up in the log.
  for (int i = 0; i < 60; ++i) world.Tick(kOrangeFrame);
  EXPECT_EQ(log.Count(LogLevel::Warning, {}) + log.Count(LogLevel::Error, {}), 0)
      << "the stick figure has every menu animation\n" << log.Dump();
  const float y = runner->transform()->position().y;
  EXPECT_NEAR(y, 0.0f, 0.05f) << "it stands on the prefab's floor";
  runner->OnMoveToMineCraft();
  // Stops at the first start, or after 15 s if none comes.
  for (int i = 0; i < 60 * 15 && starts == 0; ++i) world.Tick(kOrangeFrame);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(runner->transform()->position().x, portal->position().x, OrangeCtrl::ARRIVE_DISTANCE);
  EXPECT_TRUE(portal->gameObject()->activeSelf());
}
