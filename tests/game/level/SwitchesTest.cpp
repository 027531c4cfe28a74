// The switches, plates, checkpoints, cages and try-skin stands, with the
// runner where it takes part: a timed bridge shows and hides its platforms in
// order and takes a second press beside the first; a pressure plate goes down
// under a crate and fires the calls bound in level data; a checkpoint lights
// once; the cage opens after the runner sets its prisoner free; a stand offers
// only heroes the player lacks, dresses the runner for the rest of the level
// when free, and gives nothing while no advert can be shown.
#include <gtest/gtest.h>

#include "engine/ads/EmbeddedAds.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "game/flow/Const.h"
#include "game/level/CheckPointCtrl.h"
#include "game/level/FadeSwitchCtrl.h"
#include "game/level/ImprisionCtrl.h"
#include "game/level/StandCtrl.h"
#include "game/level/TrySkinCtrl.h"
#include "game/services/AdsManager.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/render/SpriteRenderer.h"
#include "tests/game/player/RunnerFixture.h"
#include "tests/game/services/AdsTestSupport.h"

using namespace runner_test;

namespace {
// Builders and probes shared by the tests below. Switch appends to planks, while Stand overwrites
// standFigure, charge, board and buff, so Shown and Alpha fit one switch per test and Offering
// speaks of the stand built last. Each test world starts with these empty or null, and the probes
// don't check for that.
class SwitchKit : public RunnerTest {
 protected:
  // A switch on the floor at `x` with `n` platforms in a row above a pit; each
  // platform is a plank with one drawing, as in the kit.
  FadeSwitchCtrl* Switch(float x, int n) {
    // The trigger, its component and the platform list are all made between BeginBuild and
    // EndBuild, so the switch already has its list when the build closes.
    world->BeginBuild();
    GameObject* button = Trigger("Switch", Const::TAG_FADE_SWITCH, {x, 0.7f}, {0.8f, 1.4f});
    auto* sw = button->AddComponent<FadeSwitchCtrl>();
    std::vector<Value> list;
    for (int i = 0; i < n; ++i) {
      // Plank centres lie 3 apart and each plank is 3 wide, so they meet end to end. With x = 0
      // the centres are 3, 6, 9 and so on.
      GameObject* plank = Block("Bridge plank " + std::to_string(i), {x + 3 + 3.0f * i, 0.8f}, {3, 0.4f});
      // Body has to stay the first child of the plank, because Alpha reads the colour from
      // GetChild(0).
      GameObject::Create("Body", plank->transform())->AddComponent<SpriteRenderer>();
      planks.push_back(plank);
      list.push_back(Value::MakeObject(plank));
    }
    SetValue(sw, "_listPlatform", Value::MakeList(list));
    world->EndBuild();
    return sw;
  }
  // Takes the index used in Switch, from 0 to n - 1, with no range check.
  float Alpha(int i) const {
    return planks[i]->transform()->GetChild(0)->GetComponent<SpriteRenderer>()->color().a;
  }
  // Which planks are up, as "1100..." in list order.
  std::string Shown() const {
    // Goes by activeSelf and not by alpha, so a plank that has just been switched on and is still
    // clear counts as up: right after a press the string is "10000" while Alpha(0) is 0.
    std::string s;
    for (GameObject* p : planks) s += p->activeSelf() ? '1' : '0';
    return s;
  }
  // Holds the control to the right until the runner is within 0.6 of `x`, then steps two more
  // frames for the contact to take effect. The control stays held afterwards, which is why tests
  // see the runner carry on by itself. Running out of the 300 frames raises no failure here; the
  // checks after the call have to catch it.
  void RunInto(float x) {
    runner->OnControllMove(1);
    for (int i = 0; i < 300 && Position().x < x - 0.6f; ++i) Frames(1);
    Frames(2);
  }

  // A stand at `x` whose figure wears the runner's test skins.
  TrySkinCtrl* Stand(float x, UnlockTypes unlock) {
    world->BeginBuild();
    GameObject* go = Trigger("TrySkin", Const::TAG_TRY_SKIN, {x, 1.1f}, {1.2f, 2.2f});
    auto* stand = go->AddComponent<TrySkinCtrl>();
    standFigure = GameObject::Create("Figure", go->transform())->AddComponent<SkeletonAnimation>();
    standFigure->SetSkeletonData(figure.get());
    charge = GameObject::Create("Charge", go->transform());
    board = GameObject::Create("Board", go->transform());
    buff = GameObject::Create("Buff", go->transform())->AddComponent<ParticleSystem>();
    // With play on awake off, a playing buff can be put down to the stand having started it.
    buff->SetPlayOnAwake(false);
    // The enum goes in as its integer, the form in which level data is set through SetValue.
    SetValue(stand, "Unlock", Value::MakeInt(static_cast<int>(unlock)));
    Set(stand, "FxBuff", buff);
    Set(stand, "_skelSkin", standFigure);
    Set(stand, "_fxCharge", charge);
    Set(stand, "_board", board);
    world->EndBuild();
    return stand;
  }
  // Marks heroes `from` to `to` as open, both ends included. Calling it with (1, 4) and then (6,
  // 53) leaves hero 5, Wanda, as the one a stand can still offer. Tests call it before Stand, so
  // the choice is settled by the time the stand makes it.
  static void OpenHeroes(int from, int to) {
    for (int h = from; h <= to; ++h) PlayerPrefs::SetInt(Keys::HeroOpen(static_cast<HeroType>(h)), 1);
  }
  // True when figure, glow, board and collider are all on. A false result therefore means that at
  // least one of the four is off, not that each of them is.
  bool Offering(TrySkinCtrl* stand) const {
    return standFigure->gameObject()->activeSelf() && charge->activeSelf() && board->activeSelf() &&
           stand->GetComponent<BoxCollider2D>()->enabled();
  }

  // Kept in creation order, which is also the order of the switch's own list, so index i means the
  // same plank in both.
  std::vector<GameObject*> planks;
  SkeletonAnimation* standFigure = nullptr;
  GameObject* charge = nullptr;
  GameObject* board = nullptr;
  ParticleSystem* buff = nullptr;
};

// The kit's own prefabs and the shipped runner, as a level places them.
class SwitchPrefabs : public SwitchKit {
 protected:
  // The constructor body runs after the members below are built, so the world receives a finished
  // scene source.
  SwitchPrefabs() { world->SetSceneSource(&scenes); }
  GameObject* Place(const char* prefab, Vector2 at) {
    GameObject* go = InstantiatePrefab(prefab, {at.x, at.y, 0});
    // This check doesn't end the test and a null is still returned, so a caller that goes on to
    // use the object should assert on it first, as the run through the kit does.
    EXPECT_NE(go, nullptr) << prefab;
    return go;
  }
  // Must stay declared above `scenes`, which is constructed from it: members are initialised in
  // the order of declaration.
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  JsonSceneSource scenes{content};
};
}  // namespace

// ---------------------------------------------------------------- timed bridge

TEST_F(SwitchKit, PlatformsAppearOneByOneAndVanishInOrderWhileTheButtonFreesAtThreeSeconds) {
  Floor();
  FadeSwitchCtrl* sw = Switch(0, 5);
  Frames(1);
  EXPECT_EQ(Shown(), "00000") << "hidden until the press";
  // Called directly, with no runner in the level, so time zero of the table below is exactly the
  // press.
  sw->OnShowPlatform();
  EXPECT_TRUE(sw->HasShow());
  EXPECT_EQ(Shown(), "10000");
  EXPECT_NEAR(planks[0]->transform()->localScale().x, 0.8f, 1e-3) << "grows from 0.8";
  EXPECT_NEAR(Alpha(0), 0, 1e-3) << "fades in from clear";
  // Platform i shows at 0.7 i s; each grows and fades in over 0.5 s.
  struct Step {
    // Seconds since the press, not since the previous row.
    float at;
    const char* shown;
    bool hasShow;
  };
  // Apart from the first row, the samples sit 0.05 s after a change. Showing gives 0.7 + 0.05 =
  // 0.75 and so on up to 2.8 + 0.05 = 2.85. Hiding starts at 3.0 and also steps by 0.7, with a 0.5
  // s fade, so plank 1 is gone at 3.0 + 0.7 + 0.5 = 4.2 and sampled at 4.25.
  const Step steps[] = {
      {0.60f, "10000", true},  {0.75f, "11000", true}, {1.45f, "11100", true}, {2.15f, "11110", true},
      {2.85f, "11111", true},  {3.05f, "11111", false},  // the first starts to fade; the button is free
      {3.55f, "01111", false},                            // gone 0.5 s later
      {4.25f, "00111", false}, {4.95f, "00011", false}, {5.65f, "00001", false}, {6.35f, "00000", false},
  };
  float t = 0;
  for (const Step& s : steps) {
    // Seconds advances by a duration, so the absolute times are turned into differences: 0.60,
    // then 0.15, then 0.70.
    Seconds(s.at - t);
    t = s.at;
    EXPECT_EQ(Shown(), s.shown) << "at " << s.at << " s";
    EXPECT_EQ(sw->HasShow(), s.hasShow) << "at " << s.at << " s";
  }
}

TEST_F(SwitchKit, APressWhileThePlatformsVanishRunsBesideTheFirstAndTheOldFadeWins) {
  Floor();
  FadeSwitchCtrl* sw = Switch(0, 3);
  Frames(1);
  sw->OnShowPlatform();
  // 3.2 s falls between the button coming free at 3.0 and the first plank switching off at 3.5, so
  // the second press lands while plank 0 is still up and fading.
  Seconds(3.2f);  // the button is free again and the first plank fades
  ASSERT_FALSE(sw->HasShow());
  sw->OnShowPlatform();
  EXPECT_TRUE(sw->HasShow());
  EXPECT_EQ(Shown(), "111");
  // At 3.5 s the old fade of plank 0 ends and switches it off, although the
  // new press has just shown it again.
  Seconds(0.35f);
  // The clock is at 3.2 + 0.35 = 3.55 s. Planks 1 and 2 are still up from the first press, as
  // their old fades start at 3.7 and 4.4 s.
  EXPECT_EQ(Shown(), "011");
  // The old hide routine takes plank 1 (3.7 s + 0.5) and 2 (4.4 s + 0.5) too;
  // the new show routine brings them back at 0.7 and 1.4 s after its press.
  Seconds(1.2f);  // 4.75 s
  // Plank 2 is up because this moment lies between its new show at 3.2 + 1.4 = 4.6 s and the end
  // of its old fade at 4.9 s. Moving the sample past either time would change the string.
  EXPECT_EQ(Shown(), "001") << "the old fade of plank 1 ended at 4.2 s, after the new show at 3.9 s";
  Seconds(2.6f);  // 7.35 s: the new hide routine (from 6.2 s) is done with all three
  EXPECT_EQ(Shown(), "000");
  // The second press holds the button for its own three seconds, until 3.2 + 3.0 = 6.2 s.
  EXPECT_FALSE(sw->HasShow());
}

TEST_F(SwitchKit, TheRunnerPressesAFreeButtonAndRunsPastAPressedOne) {
  LandedRunner({-3, 1});
  FadeSwitchCtrl* sw = Switch(2, 2);
  RunInto(2);
  EXPECT_EQ(runner->MyState(), State::WallJump) << "stopped to press";
  EXPECT_NEAR(Velocity().x, 0, 1e-3);
  EXPECT_EQ(Playing(), "Idle1");
  // The runner first stands in Idle1 and starts the press within this time; the bridge must not
  // react until the press animation is over.
  Seconds(0.55f);
  EXPECT_EQ(Playing(), "Press_button");
  EXPECT_EQ(Shown(), "00");
  Seconds(0.95f);  // the test figure's press lasts 0.9 s
  // Just the first plank is up, because the second follows 0.7 s after OnShowPlatform.
  EXPECT_EQ(Shown(), "10") << "the press ends in OnShowPlatform";
  EXPECT_TRUE(sw->HasShow());
  EXPECT_EQ(runner->MyState(), State::Move) << "and the held control runs on";

  // Back over the button while it shows: no second press.
  runner->OnControllMove(-1);
  // The trigger spans 1.6 to 2.4, so turning back at 1.0 makes the runner cross it in both
  // directions. This has to fit into the three seconds during which the button stays taken, or the
  // runner would stop for a new press.
  for (int i = 0; i < 200 && Position().x > 1.0f; ++i) Frames(1);
  runner->OnControllMove(1);
  Frames(30);
  EXPECT_EQ(runner->MyState(), State::Move);
  EXPECT_GT(Velocity().x, 5);
}

// ---------------------------------------------------------------- pressure plate

TEST_F(SwitchKit, ACrateOnThePlateSinksItsTopThenFiresTheCallsBoundInLevelData) {
  Floor();
  world->BeginBuild();
  GameObject* plate = Trigger("PressurePlate", "Untagged", {0, 0.3f}, {1.4f, 0.5f});
  GameObject* top = GameObject::Create("Top", plate->transform());
  auto* ctrl = plate->AddComponent<StandCtrl>();
  GameObject* lamp = GameObject::Create("Lamp");
  // The lamp starts switched off, so finding it on later proves that the bound call ran.
  lamp->SetActive(false);
  // What a level writes: "EventOn": [{"target": "lamp", "method": "SetActive", "arg": true}].
  ctrl->EventOn.AddPersistentCall(lamp, "SetActive", Value::MakeBool(true));
  ctrl->EventOff.AddPersistentCall(lamp, "SetActive", Value::MakeBool(false));
  int on = 0, off = 0;
  // The lamp shows just the latest state; the counters also reveal an event that fires twice.
  ctrl->EventOn.AddListener([&] { ++on; });
  ctrl->EventOff.AddListener([&] { ++off; });
  world->EndBuild();
  Frames(5);
  EXPECT_FALSE(ctrl->HasOpen()) << "the ground under it presses nothing";

  GameObject* crate = Block("Crate", {0, 1.5f}, {0.8f, 0.8f}, "Untagged", 0);
  // The body makes the crate fall from 1.5 onto the plate, so the press comes from a real contact.
  crate->AddComponent<Rigidbody2D>();
  for (int i = 0; i < 120 && !ctrl->HasOpen(); ++i) Frames(1);
  ASSERT_TRUE(ctrl->HasOpen()) << "a crate is a body too";
  // HasOpen turns true at the contact, but EventOn waits for the top to finish sinking. The two
  // must not be treated as the same moment.
  EXPECT_EQ(on, 0) << "fires once the top is down";
  Seconds(0.25f);
  EXPECT_NEAR(top->transform()->localPosition().y, StandCtrl::kPressedY, 1e-3);
  EXPECT_EQ(on, 1);
  EXPECT_TRUE(lamp->activeSelf());
  Seconds(1);
  EXPECT_EQ(on, 1) << "staying on it fires nothing more";

  // The new place is well outside the plate, which spans -0.7 to 0.7, and y = 0.4 is half the
  // crate's height, so it rests on the floor. Two frames let the lost contact be noticed.
  crate->transform()->SetPosition({5, 0.4f, 0});  // shoved off
  Frames(2);
  EXPECT_FALSE(ctrl->HasOpen());
  EXPECT_EQ(off, 0);
  Seconds(0.25f);
  EXPECT_NEAR(top->transform()->localPosition().y, 0, 1e-3);
  // Release mirrors the press: HasOpen drops at once, and EventOff follows when the top is back at
  // 0.
  EXPECT_EQ(off, 1);
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(SwitchKit, WithTwoBodiesOnThePlateTheFirstToLeaveRaisesItAndTheOtherPressesItAgain) {
  Floor();
  world->BeginBuild();
  GameObject* plate = Trigger("PressurePlate", "Untagged", {0, 0.3f}, {1.4f, 0.5f});
  GameObject::Create("Top", plate->transform());
  auto* ctrl = plate->AddComponent<StandCtrl>();
  int on = 0, off = 0;
  ctrl->EventOn.AddListener([&] { ++on; });
  ctrl->EventOff.AddListener([&] { ++off; });
  world->EndBuild();
  // Each crate is 0.5 wide, so they cover -0.6 to -0.1 and 0.1 to 0.6: both fully on the plate,
  // with a gap of 0.2 that keeps them from pushing each other.
  GameObject* a = Block("CrateA", {-0.35f, 0.3f}, {0.5f, 0.5f}, "Untagged", 0);
  GameObject* b = Block("CrateB", {0.35f, 0.3f}, {0.5f, 0.5f}, "Untagged", 0);
  a->AddComponent<Rigidbody2D>();
  b->AddComponent<Rigidbody2D>();
  Seconds(0.5f);
  // Two bodies give a single press; the second contact adds no event while the plate is down.
  ASSERT_EQ(on, 1);
  a->transform()->SetPosition({6, 0.3f, 0});
  Frames(2);
  // Long enough for the whole chain: the top rises and fires EventOff, then the remaining crate
  // sends it down again and EventOn fires a second time.
  Seconds(0.5f);
  EXPECT_EQ(off, 1) << "the first to leave raised it";
  EXPECT_EQ(on, 2) << "the crate still on it pressed it again";
  EXPECT_TRUE(ctrl->HasOpen());
}

// ---------------------------------------------------------------- checkpoint

TEST_F(SwitchKit, ACheckpointLightsItsFlagOnceAndASecondTouchDoesNothing) {
  LandedRunner({-3, 1});
  world->BeginBuild();
  GameObject* point = Trigger("CheckPoint", Const::TAG_CHECK_POINT, {2, 1.5f}, {1, 3});
  auto* check = point->AddComponent<CheckPointCtrl>();
  auto* flag = GameObject::Create("Flag", point->transform())->AddComponent<SpriteRenderer>();
  flag->SetImage("checkpoint_flag_off");
  auto* burst = GameObject::Create("Burst", point->transform())->AddComponent<ParticleSystem>();
  burst->SetPlayOnAwake(false);
  Set(check, "_fxRegenarate", burst);
  Set(check, "_flag", flag);
  SetValue(check, "_flagLit", Value::MakeString("checkpoint_flag"));
  world->EndBuild();
  RunInto(2);
  // The runner also remembers the checkpoint it touched, as its transform.
  EXPECT_EQ(runner->OpenDoor(), point->transform());
  EXPECT_EQ(flag->image(), "checkpoint_flag") << "the flag changes";
  EXPECT_TRUE(burst->isPlaying());

  // Touched again (the runner comes back to it): nothing lights or plays.
  burst->Stop();
  flag->SetImage("checkpoint_flag_off");
  // Calling the handler directly tests it even with the collider switched off; the walk left and
  // right afterwards tries the same through the runner's own movement.
  check->OnTriggerEnter2D(runner->GetComponent<BoxCollider2D>());
  runner->OnControllMove(-1);
  Seconds(1);
  runner->OnControllMove(1);
  Seconds(1);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_EQ(flag->image(), "checkpoint_flag_off");
  EXPECT_FALSE(point->GetComponent<BoxCollider2D>()->enabled());
}

// ---------------------------------------------------------------- the cage

TEST_F(SwitchKit, TheCageOpensItsLockAfterTheRunnerSetsThePrisonerFreeAndThePrisonerCheers) {
  LandedRunner({-3, 1});
  world->BeginBuild();
  GameObject* gate = Trigger("Finish Imprision", Const::TAG_FINISH, {2, 1.2f}, {1.2f, 2.4f});
  auto* cage = gate->AddComponent<ImprisionCtrl>();
  auto* prisoner = GameObject::Create("Prisoner", gate->transform())->AddComponent<SkeletonAnimation>();
  prisoner->SetSkeletonData(figure.get());
  prisoner->SetAnimationName("Idle2");
  auto* lock = GameObject::Create("Lock", gate->transform())->AddComponent<SpriteRenderer>();
  // The shackle hangs under the lock and isn't wired to the cage, so its alpha reaching 0 shows
  // that the fade covers the lock's children too.
  auto* shackle = GameObject::Create("Shackle", lock->transform())->AddComponent<SpriteRenderer>();
  Set(cage, "_skeleton", prisoner);
  Set(cage, "_lockIron", lock);
  world->EndBuild();
  Frames(1);
  EXPECT_EQ(prisoner->color(), Color(0.5f, 0, 1, 1)) << "the prisoner waits tinted";

  RunInto(2);
  ASSERT_EQ(runner->MyState(), State::Finish);
  ASSERT_EQ(Playing(), "Set_free");
  // The samples are 1.3, 1.65 and 2.1 s after RunInto returns. Set_free lasts 1.4 s, so they fall
  // before its end, about a quarter of a second into the fade, and after the fade.
  Seconds(1.3f);
  EXPECT_NEAR(lock->color().a, 1, 1e-3) << "locked while the runner works at it";
  Seconds(0.35f);  // Set_free (1.4 s) has ended: the lock fades
  EXPECT_GT(lock->color().a, 0.05f);
  EXPECT_LT(lock->color().a, 0.95f);
  EXPECT_EQ(prisoner->animationName(), "Idle2");
  Seconds(0.45f);
  EXPECT_NEAR(lock->color().a, 0, 1e-3);
  EXPECT_NEAR(shackle->color().a, 0, 1e-3) << "the lock goes whole";
  // Any of three cheers may be picked, so the test accepts each of them.
  const std::string cheer = prisoner->animationName();
  EXPECT_TRUE(cheer == "Win1" || cheer == "Win2" || cheer == "Win3") << cheer;
  EXPECT_EQ(Playing().substr(0, 3), "Win") << "the runner cheers too";
}

// ---------------------------------------------------------------- try-skin stands

TEST_F(SwitchKit, AStandOffersOnlyAHeroThePlayerLacksAndEmptiesItselfWhenAllAreOpen) {
  struct Case {
    const char* what;
    int openFrom, openTo;  // heroes open in the store
    bool offers;
  };
  const Case cases[] = {
      {"only Wanda is missing", 1, 4, true},
      {"every hero is open", 1, 53, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetStore(nullptr);
    OpenHeroes(c.openFrom, c.openTo);
    // Completes the first case: heroes 1 to 4 come from the table and 6 to 53 from here, leaving
    // hero 5 out.
    if (c.offers) OpenHeroes(6, 53);
    TrySkinCtrl* stand = Stand(2, UnlockTypes::Free);
    Frames(1);
    if (c.offers) {
      EXPECT_EQ(stand->Hero, HeroType::Wanda);
      EXPECT_EQ(stand->SkinID, "Skin7") << "hero 5 wears Skin7";
      EXPECT_EQ(standFigure->skeleton()->skinName(), "Skin7");
      EXPECT_EQ(standFigure->color(), Color::White());
      EXPECT_TRUE(Offering(stand));
    } else {
      EXPECT_TRUE(stand->IsEmpty()) << "nothing to offer, and no endless draw";
      EXPECT_FALSE(Offering(stand));
    }
    // Both cases build at the same place, so the old stand is removed, with a frame for the
    // removal to happen, before the next one is built.
    Object::Destroy(stand->gameObject());
    Frames(1);
  }
}

TEST_F(SwitchKit, AStandsFigureFacesTheRunnerOnlyWhenItKnowsTheRunner) {
  LandedRunner({-3, 1});
  TrySkinCtrl* stand = Stand(2, UnlockTypes::Free);
  // With the collider off, moving the runner across to x = 4 can't make it take the skin, which
  // would hide the figure being checked.
  stand->GetComponent<BoxCollider2D>()->SetEnabled(false);  // looked at, not entered
  Frames(1);
  EXPECT_NEAR(standFigure->transform()->eulerAngles().y, 0, 1e-3) << "kept as placed";
  Set(stand, "_player", runner->transform());
  Frames(1);
  EXPECT_NEAR(standFigure->transform()->eulerAngles().y, 180, 1e-3) << "the runner stands to its left";
  // The figure turns by which side the runner is on: -3 is left of the stand at 2 and gives 180
  // degrees, 4 is right of it and gives 0.
  runner->transform()->SetPosition({4, 0.1f, 0});
  Frames(2);
  EXPECT_NEAR(standFigure->transform()->eulerAngles().y, 0, 1e-3);
}

TEST_F(SwitchKit, AFreeStandDressesTheRunnerForTheRestOfTheLevelAndEmpties) {
  OpenHeroes(1, 4);
  OpenHeroes(6, 53);  // the stand offers Wanda, Skin7
  LandedRunner({-3, 1});
  TrySkinCtrl* stand = Stand(2, UnlockTypes::Free);
  RunInto(2);
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), "Skin7");
  EXPECT_FALSE(runner->IsDefaulSkin());
  EXPECT_FALSE(Offering(stand)) << "figure, glow, sign and collider are gone";
  EXPECT_TRUE(buff->isPlaying());
  EXPECT_NEAR(buff->transform()->position().y, 1.0f, 0.05f) << "one above the runner's feet";
  EXPECT_EQ(runner->MyState(), State::Move) << "taken on the run";
  // The skin is checked again after a reset, since being dressed once doesn't show that the
  // respawn leaves it alone.
  runner->OnReset();
  Seconds(1.2f);
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), "Skin7") << "a respawn keeps the tried skin";
}

TEST_F(SwitchPrefabs, APaidStandWithNoAdvertAvailableStopsTheRunnerAndGivesNothing) {
  OpenHeroes(1, 4);
  OpenHeroes(6, 53);
  AdsNetworkSettings settings = QuickAdsSettings();
  // A fill rate of 0 means that no rewarded advert ever becomes available, so the stand's request
  // must be refused.
  settings.of(AdKind::Rewarded).fillRate = 0;
  EmbeddedAds network(*world, settings);
  auto* ads = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  LandedRunner({-3, 1});
  TrySkinCtrl* stand = Stand(2, UnlockTypes::Ads);
  const std::string before = runner->Figure()->skeleton()->skinName();
  runner->OnControllMove(1);
  // 1.4 is the left edge of the stand's trigger, 2 - 0.6. RunInto isn't used because its extra
  // frame would blur the moment of the refusal.
  for (int i = 0; i < 300 && Position().x < 1.4f; ++i) Frames(1);
  Frames(1);
  EXPECT_EQ(analytics.Named("ads_reward_request").size(), 2u) << "the first load, and one more on the refusal";
  EXPECT_TRUE(analytics.Named("ads_reward_show").empty());
  EXPECT_FLOAT_EQ(runner->MaxAxis(), 1) << "the move control keeps its value";
  // Leaves time for a late reward to arrive, which must not happen.
  Seconds(3);
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), before);
  EXPECT_TRUE(runner->IsDefaulSkin());
  EXPECT_TRUE(Offering(stand)) << "the offer stays";
  EXPECT_FALSE(buff->isPlaying());
  // The manager lives in the fixture's world, which outlasts the local `network`. Destroying it
  // and stepping a frame removes it while the network still exists.
  Object::Destroy(ads->gameObject());
  Frames(1);
}

// Neither a network nor an AdsManager is created here, so the stand has nobody to ask. It must
// cope with that, keep its offer and let the runner go on.
TEST_F(SwitchKit, APaidStandWithoutAnAdvertServiceOnlyStopsTheRunner) {
  OpenHeroes(1, 4);
  OpenHeroes(6, 53);
  LandedRunner({-3, 1});
  TrySkinCtrl* stand = Stand(2, UnlockTypes::Ads);
  runner->OnControllMove(1);
  for (int i = 0; i < 300 && Position().x < 1.4f; ++i) Frames(1);
  Frames(1);
  EXPECT_TRUE(runner->IsDefaulSkin());
  EXPECT_TRUE(Offering(stand));
  Frames(5);
  EXPECT_GT(Velocity().x, 0) << "and runs on with the held control";
}

// ---------------------------------------------------------------- the kit's prefabs

TEST_F(SwitchPrefabs, ARunThroughTheKitLightsTheFlagTakesTheSkinAndOpensTheCage) {
  Floor();
  GameObject* point = Place("Kit/CheckPoint", {3, 0});
  GameObject* standGo = Place("Kit/TrySkinStand", {7, 0});
  GameObject* cageGo = Place("Kit/CageFinish", {15, 0});
  ASSERT_TRUE(point && standGo && cageGo);
  auto* stand = standGo->GetComponent<TrySkinCtrl>();
  ASSERT_NE(stand, nullptr);
  // Overrides the prefab's own setting before the first frame is stepped, so the run needs no
  // advert.
  SetValue(stand, "Unlock", Value::MakeInt(static_cast<int>(UnlockTypes::Free)));
  EXPECT_NE(cageGo->name().find("Imprision"), std::string::npos);
  EXPECT_EQ(cageGo->tag(), Const::TAG_FINISH);
  runner = Place("Runner", {0, 1})->GetComponent<StickmanCtrl>();
  for (int i = 0; i < 150 && runner->MyState() != State::Idle; ++i) Frames(1);
  ASSERT_EQ(runner->MyState(), State::Idle);
  // No hero is opened in this test, so which one the stand offers isn't fixed. Its skin is noted
  // before the run and compared with what the runner wears at the cage.
  const std::string offered = stand->SkinID;
  EXPECT_NE(stand->Hero, HeroType::Default);
  EXPECT_EQ(offered, TrySkinCtrl::SkinFor(stand->Hero));
  auto* flag = point->transform()->Find("Flag")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(flag->image(), "checkpoint_flag_off");

  runner->OnControllMove(1);
  // The control is held all the way from 0 to the cage at 15, so flag and stand have to be handled
  // in passing, without another input.
  for (int i = 0; i < 400 && runner->MyState() != State::Finish; ++i) Frames(1);
  ASSERT_EQ(runner->MyState(), State::Finish) << "reached the cage";
  EXPECT_EQ(flag->image(), "checkpoint_flag") << "the flag lit on the way";
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), offered);
  EXPECT_TRUE(stand->IsEmpty());
  EXPECT_FALSE(standGo->transform()->Find("Board")->gameObject()->activeSelf());

  auto* lock = cageGo->transform()->Find("Lock")->GetComponent<SpriteRenderer>();
  auto* prisoner = cageGo->transform()->Find("Prisoner")->GetComponent<SkeletonAnimation>();
  EXPECT_EQ(prisoner->color(), Color(0.5f, 0, 1, 1));
  EXPECT_NEAR(lock->color().a, 1, 1e-3);
  // Covers Set_free and the fade of the lock that follows it.
  Seconds(4);
  EXPECT_NEAR(lock->color().a, 0, 1e-3) << "opened once the prisoner was set free";
  EXPECT_EQ(prisoner->animationName().substr(0, 3), "Win");
}

TEST_F(SwitchPrefabs, APaidStandGivesItsSkinOnlyWhenTheAdvertIsWatchedToItsEnd) {
  OpenHeroes(1, 4);
  OpenHeroes(6, 53);
  EmbeddedAds network(*world, QuickAdsSettings());
  auto* ads = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  LandedRunner({-3, 1});
  TrySkinCtrl* stand = Stand(2, UnlockTypes::Ads);
  const std::string before = runner->Figure()->skeleton()->skinName();

  // Closed early: the offer stays and the runner keeps its skin.
  runner->OnControllMove(1);
  for (int i = 0; i < 300 && !network.showing(); ++i) Frames(1);
  ASSERT_TRUE(network.showing()) << "the stand asked for a rewarded advert";
  // Closing after 0.6 s counts as leaving early, while the 1.1 s used further down counts as
  // watched to the end. Both depend on the quick settings of the network.
  Seconds(0.6f);
  ASSERT_TRUE(network.CloseFullScreen());
  Frames(3);
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), before);
  EXPECT_TRUE(Offering(stand));

  // Back onto the stand and watched to the end: the skin is the runner's.
  runner->OnControllMove(-1);
  // Going back to 0.5 takes the runner clear of the trigger's left edge at 1.4, so the next run
  // enters it afresh and asks for an advert again.
  for (int i = 0; i < 200 && Position().x > 0.5f; ++i) Frames(1);
  // Letting go of the control keeps the runner off the stand while the next advert loads.
  runner->OnControllMove(0);
  Seconds(2.0f);  // the next advert loads
  runner->OnControllMove(1);
  for (int i = 0; i < 300 && !network.showing(); ++i) Frames(1);
  ASSERT_TRUE(network.showing());
  Seconds(1.1f);
  ASSERT_TRUE(network.CloseFullScreen());
  // The reward is checked a few frames after the close, which gives the result time to travel from
  // the network to the stand.
  Frames(3);
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), "Skin7");
  EXPECT_FALSE(runner->IsDefaulSkin());
  EXPECT_FALSE(Offering(stand));
  EXPECT_TRUE(buff->isPlaying());
  Object::Destroy(ads->gameObject());
  Frames(1);
}
