// The runner's reactions to tagged level objects: the trigger table, nothing
// while dead or finished, collisions in every state, each death's animation
// and respawn delay, the fall's vibration and "level_failed", checkpoints,
// melons and the finish variants.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/GameController.h"
#include "game/player/SoundManager.h"
#include "platform/runtime/audio.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/player/RunnerFixture.h"
#include "tests/game/services/AdsTestSupport.h"

using namespace runner_test;

namespace {
// Every test moves the runner by setting its position instead of running a whole level, so a
// contact begins at a known frame. Things stand on a floor whose top is y = 0, and the runner
// starts to the left of them. Tests that loop over cases clear the scene and `floorMade` together
// before making the next runner, so that LandedRunner builds a floor again.
class StickmanContacts : public RunnerTest {
 protected:
  // A trigger standing on the floor at x.
  GameObject* Thing(const std::string& name, const char* tag, float x, Vector2 size = {1, 1.5f}) {
    // The centre is half the height up, so the lower edge rests at y = 0: a thing 1.5 high is
    // centred at 0.75.
    return Trigger(name, tag, {x, size.y / 2}, size);
  }
  // The runner moved along the floor into `thing` and a few frames run.
  void Touch(GameObject* thing) {
    const Vector3 p = thing->transform()->position();
    // Only x comes from the thing. The runner keeps its own height, so a thing raised well above
    // it would not be met this way.
    runner->transform()->SetPosition({p.x, Position().y, 0});
    Frames(3);
  }
  // Whether the runner has been put back at the respawn point: hidden and
  // growing, in Jump.
  bool Respawning() const { return runner->transform()->localScale().x < 0.99f && runner->MyState() == State::Jump; }
  // Steps one frame at a time and returns the time run up to the first frame that shows the
  // respawn. Running out of time gives -1, which is far from any delay the tests expect, so a
  // respawn that never comes fails the comparison.
  float SecondsUntilRespawn(float limit = 5) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      Frames(1);
      if (Respawning()) return (i + 1) * kFrame;
    }
    return -1;
  }
};
}  // namespace

TEST_F(StickmanContacts, TheTriggerTableByTag) {
  struct Case {
    const char* name;
    const char* tag;
    State state;        // after the touch
    const char* anim;   // what plays (prefix), "" for no check
    int coins;
  };
  // The tag picks the reaction, but the name can matter too: under "Item" a "WaterMelon (3)" pays
  // 5 and a "Coin" pays nothing. A thing named "Finish" with another tag does nothing. Animations
  // are matched from their first letter, so "Win" accepts both Win1 and Win2, while "Die" would
  // not accept "Fall Die".
  const Case cases[] = {
      {"Finish", "Finish", State::Finish, "Win", 0},
      {"Floor", "Floor", State::Dead, "Fall Die", 0},
      {"Pad", "ThrowGround", State::Push, "", 0},
      {"Arrow", "Arrow", State::Push, "", 0},
      {"Trap", "TrapBox", State::Dead, "Die", 0},
      {"Pikes", "Pike", State::Finish, "Lose", 0},
      {"WaterMelon (3)", "Item", State::Idle, "", 5},
      {"Coin", "Item", State::Idle, "", 0},
      {"Switch", "FadeSwitch", State::Idle, "", 0},  // no switch controller: nothing
      {"Stand", "TrySkin", State::Idle, "", 0},      // no stand controller: nothing
      {"Sign", "Untagged", State::Idle, "", 0},
      {"Finish", "Respawn", State::Idle, "", 0},
  };
  for (const Case& c : cases) {
    world->ResetActiveScene("Case");
    floorMade = false;
    LandedRunner({-3, 1});
    Seconds(1.0f);
    Touch(Thing(c.name, c.tag, 3));
    EXPECT_EQ(runner->MyState(), c.state) << c.tag << " " << c.name;
    if (*c.anim) {
      EXPECT_EQ(Playing().substr(0, std::string(c.anim).size()), c.anim) << c.tag;
    }
    EXPECT_EQ(runner->CountCoin(), c.coins) << c.tag << " " << c.name;
  }
}

TEST_F(StickmanContacts, ContactsReactInTheOrderTheyBeginAndOnlyWhenTheyBegin) {
  LandedRunner({-3, 1});
  Thing("WaterMelon (1)", "Item", 2);
  Thing("Finish", "Finish", 5);
  Thing("WaterMelon (2)", "Item", 8);
  runner->OnControllMove(1);
  // Standing inside a pick-up counts it once: only a beginning contact reacts.
  for (int i = 0; i < 300 && Position().x < 2; ++i) Frames(1);
  // The loop leaves the runner at about x = 2, in the middle of a melon reaching from 1.5 to 2.5.
  // A full second at rest there must still leave the count at one melon's 5.
  runner->OnStop();
  Seconds(1.0f);
  EXPECT_EQ(runner->CountCoin(), 5);
  // On through the finish: the melon behind it is met in Finish and ignored.
  runner->OnControllMove(1);
  Seconds(0.8f);
  // Puts the runner straight into the second melon, since a finished runner no longer gets there
  // by itself. The total must stay at 5.
  runner->transform()->SetPosition({8, Position().y, 0});
  Frames(5);
  EXPECT_EQ(runner->MyState(), State::Finish);
  EXPECT_EQ(runner->CountCoin(), 5);
}

TEST_F(StickmanContacts, NothingReactsWhileDeadOrFinished) {
  LandedRunner({-3, 1});
  GameObject* check = Thing("CheckPoint", "CheckPoint", 3);
  GameObject* melon = Thing("WaterMelon", "Item", 6);
  GameObject* finish = Thing("Finish", "Finish", 9);
  for (bool pikes : {false, true}) {
    if (pikes) runner->OnDead();  // frozen in Finish for 2 s
    else runner->SetMyState(State::Dead);
    // Read back instead of written out, because the two passes freeze in different states: Dead
    // when set directly, Finish after OnDead.
    const State frozen = runner->MyState();
    for (GameObject* thing : {check, melon, finish}) {
      Touch(thing);
      EXPECT_EQ(runner->MyState(), frozen) << thing->name();
    }
    // The door is still the respawn point, which shows that the checkpoint was ignored. The coin
    // count and the missing "level_complete" show the same for the melon and the finish.
    EXPECT_EQ(runner->OpenDoor(), door->transform());
    EXPECT_EQ(runner->CountCoin(), 0);
    EXPECT_TRUE(analytics.Named("level_complete").empty());
    runner->OnReset();
    Seconds(1.5f);
  }
}

TEST_F(StickmanContacts, EachDeathHasItsAnimationAndRespawnDelay) {
  struct Case {
    const char* cause;
    float delay;
    const char* anim;
  };
  for (Case c : {Case{"Floor", 0.5f, "Fall Die"}, Case{"TrapBox", 2.0f, "Die"}, Case{"TNT", 2.0f, "Fall Die"},
                 Case{"Pike", 2.0f, "Lose"}, Case{"hit", 3.0f, "Lose"}}) {
    world->ResetActiveScene("Case");
    floorMade = false;
    LandedRunner({-3, 1});
    const std::string cause = c.cause;
    if (cause == "hit") {
      runner->OnBeHit();  // "Lose" (2 s), then 1 s
    } else if (cause == "TNT") {
      // The block spans x from -0.25 to 0.25, so a runner centred at -0.3 overlaps its left side.
      // It is a block and not a trigger, so this death arrives through a collision.
      Block("TNT", {0, 0.25f}, {0.5f, 0.5f}, "TNT", 0);
      runner->transform()->SetPosition({-0.3f, Position().y, 0});
      Frames(3);
    } else {
      Touch(Thing(cause, c.cause, 3));
    }
    EXPECT_EQ(Playing(), c.anim) << cause;
    const float took = SecondsUntilRespawn();
    // Touch has already run three frames when the timing starts, so the measured time comes out
    // slightly short of the real delay. The tolerance has to cover those frames.
    EXPECT_NEAR(took, c.delay, 0.07f) << cause;
    EXPECT_EQ(Position(), door->transform()->position()) << cause;
  }
}

TEST_F(StickmanContacts, TrapsSwitchOffTheBodyAndTheFrontSensorUntilTheRespawn) {
  LandedRunner({-3, 1});
  Touch(Thing("Trap", "TrapBox", 3));
  EXPECT_FALSE(runner->GetComponent<BoxCollider2D>()->enabled());
  EXPECT_FALSE(front->gameObject()->activeSelf());
  // Just past the trap's 2 s delay, so the respawn has happened and must have switched both back
  // on.
  Seconds(2.1f);
  EXPECT_TRUE(runner->GetComponent<BoxCollider2D>()->enabled());
  EXPECT_TRUE(front->gameObject()->activeSelf());
}

TEST_F(StickmanContacts, TheFloorVibratesOnlyWhenVibrationIsOn) {
  for (int vibrate : {0, 1}) {
    world->ResetActiveScene("Case");
    floorMade = false;
    PlayerPrefs::SetInt("vibrate", vibrate);
    LandedRunner({-3, 1});
    // A new capture for each pass starts from no messages, so the expected count is simply the
    // preference itself, 0 or 1.
    LogCapture log;
    Touch(Thing("KillZone", "Floor", 3));
    EXPECT_EQ(log.Count(LogLevel::Info, {"vibrate"}), vibrate) << "vibrate = " << vibrate;
  }
}

TEST_F(StickmanContacts, AFallLogsLevelFailedWithTheLevelAndTheLastPlatform) {
  PlayerPrefs::SetInt("level", 3);
  // Making the floor here gives it a name, and setting `floorMade` keeps LandedRunner from adding
  // its own. The first failure still reports "none" although the runner stands on this floor,
  // because the platform is noted when a collision ends, not when it begins.
  Floor("Start Ground");
  floorMade = true;
  LandedRunner({-3, 1});
  // Nothing has ended a collision yet.
  Touch(Thing("KillZone", "Floor", 3));
  auto failed = analytics.Named("level_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].Param("level"), "3");
  EXPECT_EQ(failed[0].Param("platform"), "none");

  // Jump off a named platform into the kill zone.
  Seconds(3.0f);
  // The crate spans x from 9 to 11 with its top at 1.2, so a runner put at 1.5 drops onto it
  // within the second. Moving to x = 14 then ends that collision, which is what records the
  // crate's name before the kill zone is met.
  Block("Crate (7)", {10, 1}, {2, 0.4f});
  runner->transform()->SetPosition({10, 1.5f, 0});
  Seconds(1.0f);
  runner->transform()->SetPosition({14, 3, 0});  // off the crate, in the air
  Frames(3);
  runner->transform()->SetPosition({3, 0.7f, 0});
  Frames(3);
  failed = analytics.Named("level_failed");
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[1].Param("platform"), "Crate (7)");
}

TEST_F(StickmanContacts, CheckpointsReplaceTheRespawnPointAlsoBehindTheRunner) {
  LandedRunner({-8, 1});
  GameObject* first = Thing("CheckPoint (1)", "CheckPoint", 0);
  GameObject* second = Thing("CheckPoint (2)", "CheckPoint", 4);
  Touch(second);
  EXPECT_EQ(runner->OpenDoor(), second->transform());
  Touch(first);
  EXPECT_EQ(runner->OpenDoor(), first->transform()) << "the last one touched, even one behind";
  Touch(Thing("Pikes", "Pike", 8));
  Seconds(2.1f);
  EXPECT_EQ(Position(), first->transform()->position());
}

TEST_F(StickmanContacts, CoinsSurviveDeathsAndAMelonCountsEachTouch) {
  LandedRunner({-3, 1});
  GameObject* melon = Thing("WaterMelon", "Item", 3);
  Touch(melon);
  // The runner has to leave the melon, or the second Touch would begin no new contact and the
  // count would stay at 5.
  runner->transform()->SetPosition({-3, 0.05f, 0});
  Frames(3);
  Touch(melon);
  EXPECT_EQ(runner->CountCoin(), 10);
  Touch(Thing("KillZone", "Floor", 6));
  Seconds(1.0f);
  EXPECT_EQ(runner->CountCoin(), 10);
}

TEST_F(StickmanContacts, ThrowPadsThrowToTheRightWhateverTheFacing) {
  LandedRunner({-3, 1});
  // Turns the runner to the left first, so that a throw following the facing would give a negative
  // x velocity and fail below.
  runner->OnControllMove(-1);
  Frames(3);
  runner->OnStop();
  ASSERT_LT(Facing(), 0);
  Touch(Thing("Pad", "ThrowGround", 3, {1, 0.3f}));
  EXPECT_EQ(runner->MyState(), State::Push);
  EXPECT_GT(Velocity().x, 5);
  // The push ends 0.1 s later, standing still.
  Seconds(0.12f);
  EXPECT_EQ(runner->MyState(), State::Idle);
  EXPECT_NEAR(Velocity().x, 0, 1e-3);
}

TEST_F(StickmanContacts, ArrowsKnockAgainstTheirUpAxis) {
  struct Case {
    float rotation;  // degrees about z
    Vector2 push;    // sign of the velocity it gives
  };
  // The knock is opposite to the arrow's turned up axis. At 0 degrees up is +y, so the push is
  // down; at -90 up is +x, so the push is to the left; at 90 up is -x, so the push is to the
  // right.
  for (Case c : {Case{0, {0, -1}}, Case{-90, {-1, 0}}, Case{90, {1, 0}}}) {
    world->ResetActiveScene("Case");
    floorMade = false;
    LandedRunner({-3, 1});
    // Met in the air, so the floor takes nothing of the knock.
    runner->transform()->SetPosition({3, 5, 0});
    Frames(3);
    ASSERT_EQ(runner->MyState(), State::Jump);
    GameObject* arrow = Thing("Arrow", "Arrow", 3, {0.6f, 0.6f});
    // The arrow is made on the floor, away from the runner, then raised and turned before the next
    // frame runs, so the contact begins with the final rotation.
    arrow->transform()->SetPosition({3, Position().y + 0.7f, 0});
    arrow->transform()->SetEulerAngles({0, 0, c.rotation});
    Frames(3);
    EXPECT_EQ(runner->MyState(), State::Push) << c.rotation;
    if (c.push.x != 0) {
      EXPECT_GT(Velocity().x * c.push.x, 5) << c.rotation;
    } else {
      EXPECT_LT(Velocity().y, -5) << c.rotation;
    }
  }
}

TEST_F(StickmanContacts, GroundsAndPadsAreHandledInEveryState) {
  LandedRunner({-3, 1});
  runner->OnDead();  // Finish
  Block("ice sheet", {6, -0.5f}, {2, 1});
  runner->transform()->SetPosition({6, 0.3f, 0});
  Frames(20);
  EXPECT_TRUE(runner->IsSlippery()) << "grounds are read in Finish too";

  // Finish refuses a change to Idle. The launch below therefore has to be seen through IsFly and
  // the velocity, as the state will not show it.
  runner->SetMyState(State::Idle);
  ASSERT_EQ(runner->MyState(), State::Finish);
  // A launch pad in Finish: the rule keeps Finish, the launch still happens.
  Block("Launch", {12, -0.25f}, {1, 0.5f}, "PushGround", kGround);
  runner->transform()->SetPosition({12, 0.3f, 0});
  Frames(12);
  EXPECT_EQ(runner->MyState(), State::Finish);
  EXPECT_TRUE(runner->IsFly());
  EXPECT_GT(Velocity().y, 10);
}

TEST_F(StickmanContacts, ALaunchPadLaunchesWithoutZeroingTheVelocity) {
  LandedRunner({-3, 1});
  Block("Launch", {3, -0.25f}, {1, 0.5f}, "PushGround", kGround);
  runner->OnControllMove(1);
  // Limits the wait to 200 frames, so a launch that never comes fails the assertion instead of
  // hanging the test.
  int guard = 0;
  while (!runner->IsFly() && guard++ < 200) Frames(1);
  ASSERT_TRUE(runner->IsFly());
  // Launched into Fly, which the held move control turns into Move.
  EXPECT_EQ(runner->MyState(), State::Move);
  Frames(2);
  EXPECT_GT(Velocity().y, 15);
  EXPECT_GT(Velocity().x, 4) << "the run goes on";
}

TEST_F(StickmanContacts, ExplosivesKillAlsoOutOfFinishAndBlastAway) {
  for (float side : {-1.0f, 1.0f}) {
    world->ResetActiveScene("Case");
    floorMade = false;
    LandedRunner({-3, 1});
    runner->OnDead();
    ASSERT_EQ(runner->MyState(), State::Finish);
    Block("TNT", {0, 0.25f}, {0.5f, 0.5f}, "TNT", 0);
    runner->transform()->SetPosition({0.3f * side, Position().y, 0});
    Frames(3);
    EXPECT_EQ(runner->MyState(), State::Dead);
    EXPECT_EQ(Playing(), "Fall Die");
    // The runner stands on the side given by `side`, and multiplying by it makes "away from the
    // block" positive in both passes.
    EXPECT_GT(Velocity().x * side, 5) << side;
    EXPECT_GT(Velocity().y, 5);
  }
}

TEST_F(StickmanContacts, APlainFinishWinsThenLoopsAnIdleAndLogsTheLevel) {
  PlayerPrefs::SetInt("level", 2);
  LandedRunner({-3, 1});
  runner->OnControllMove(1);
  Frames(10);
  Touch(Thing("Finish", "Finish", 3));
  EXPECT_EQ(runner->MyState(), State::Finish);
  EXPECT_NEAR(Velocity().x, 0, 1e-3);
  EXPECT_TRUE(Playing() == "Win1" || Playing() == "Win2") << Playing();
  auto done = analytics.Named("level_complete");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].Param("level"), "2");
  // The held move control does nothing any more.
  Seconds(1.0f);
  EXPECT_NEAR(Velocity().x, 0, 1e-3);
  // Together with the second before it this makes 2.1 s, just past the end of the 2 s win
  // animation, when the idle takes over.
  Seconds(1.1f);
  EXPECT_EQ(Playing().substr(0, 4), "Idle");
  EXPECT_TRUE(PlayingLoop());
  EXPECT_EQ(analytics.Named("level_complete").size(), 1u);
}

TEST_F(StickmanContacts, ALostRaceFinishPlaysLose) {
  LandedRunner({-3, 1});
  Touch(Thing("Finish lose", "Finish", 3));
  EXPECT_EQ(runner->MyState(), State::Finish);
  EXPECT_EQ(Playing(), "Lose");
  // Longer than the 2 s a win takes, so an idle that followed would show by now.
  Seconds(2.5f);
  EXPECT_EQ(Playing(), "Lose") << "the win never completes, so no idle follows";
}

TEST_F(StickmanContacts, APrisonFinishSetsThePrisonerFreeThenWins) {
  LandedRunner({-3, 1});
  Touch(Thing("Finish Imprision", "Finish", 3));
  EXPECT_EQ(Playing(), "Set_free");
  Seconds(1.45f);
  EXPECT_EQ(Playing().substr(0, 3), "Win");
}

TEST_F(StickmanContacts, AFinishNamedWithBothWordsRunsBothReactions) {
  LandedRunner({-3, 1});
  Touch(Thing("Finish lose Imprision", "Finish", 3));
  // "Lose" is replaced at once by the prison's chain.
  EXPECT_EQ(Playing(), "Set_free");
  // Both reactions run, yet the level is logged as complete only once.
  EXPECT_EQ(analytics.Named("level_complete").size(), 1u);
}

// ---------------------------------------------------------------- with a game controller

namespace {
class StickmanWithController : public StickmanContacts {
 protected:
  StickmanWithController() {
    GameObject* go = GameObject::Create("GameController");
    controller = go->AddComponent<GameController>();
    Frames(2);
  }
  // Runs before the base fixture's destructor, so the controller is destroyed and a frame passes
  // while the world is still there.
  ~StickmanWithController() override {
    if (controller) Object::Destroy(controller->gameObject());
    Frames(1);
  }
  // Members are built before the constructor body runs, so the capture is already in place when
  // the controller is added. It also outlasts the destructor body.
  LogCapture quiet;  // the bare controller reports its missing scene data
  GameController* controller = nullptr;
};
}  // namespace

TEST_F(StickmanWithController, APlainFinishHandsTheCoinsOverWhenTheWinCompletes) {
  LandedRunner({-3, 1});
  ASSERT_EQ(GameController::Instance, controller);
  Touch(Thing("Finish", "Finish", 3));
  // The checks at 1.9 s and 2.1 s bracket the end of the win animation, which is the moment of the
  // hand-over.
  Seconds(1.9f);
  EXPECT_EQ(controller->CountEndGame(), 0);
  Seconds(0.2f);
  EXPECT_EQ(controller->CountEndGame(), 1);
  EXPECT_EQ(controller->Level(), 1);
  EXPECT_EQ(controller->CurrentCoin(), 100 + GameController::BaseLevelReward(1)) << "under 100 collected";
}

TEST_F(StickmanWithController, TheCoinsOfTheLevelArePaidAsCollectedFromAHundred) {
  LandedRunner({-3, 1});
  GameObject* melon = Thing("WaterMelon", "Item", 3);
  // Twenty melons at 5 each make exactly 100, the lowest count paid as collected instead of by the
  // base reward. Going back to x = -3 each time lets a new contact begin. The balance of 100 held
  // before then becomes 200.
  for (int i = 0; i < 20; ++i) {
    Touch(melon);
    runner->transform()->SetPosition({-3, Position().y, 0});
    Frames(3);
  }
  ASSERT_EQ(runner->CountCoin(), 100);
  Touch(Thing("Finish", "Finish", 8));
  Seconds(2.2f);
  EXPECT_EQ(controller->CurrentCoin(), 200);
}

TEST_F(StickmanWithController, FinishVariantsHandOverAtTheirOwnTimes) {
  struct Case {
    const char* gate;
    float quiet;  // nothing handed over yet
    float by;     // handed over `count` times
    int count;
  };
  for (Case c : {Case{"Finish lose", 1.4f, 1.6f, 1}, Case{"Finish Imprision", 2.8f, 3.0f, 1},
                 Case{"Finish lose Imprision", 1.4f, 3.0f, 2}}) {
    world->ResetActiveScene("Case");
    floorMade = false;
    // The controller lives on from case to case and its count keeps growing, so each pass compares
    // with the count at its own start.
    const int before = controller->CountEndGame();
    LandedRunner({-3, 1});
    Touch(Thing(c.gate, "Finish", 3));
    Seconds(c.quiet);
    EXPECT_EQ(controller->CountEndGame() - before, 0) << c.gate;
    // Runs only the rest of the time, so the total since the touch is `by`. With both words in the
    // name, the lose reaction's hand-over at about 1.5 s and the prison's just before 3 s add up
    // to two.
    Seconds(c.by - c.quiet);
    EXPECT_EQ(controller->CountEndGame() - before, c.count) << c.gate;
    Seconds(2.0f);
    EXPECT_EQ(controller->CountEndGame() - before, c.count) << c.gate << ": the win never completes";
  }
}

TEST_F(StickmanWithController, TheRespawnHoldsThePauseButtonUntilASecondAfterTheReset) {
  LandedRunner({-3, 1});
  Touch(Thing("KillZone", "Floor", 3));
  EXPECT_TRUE(controller->CancelPause);
  Seconds(0.55f);
  EXPECT_TRUE(Respawning());
  EXPECT_TRUE(controller->CancelPause);
  // The reset comes 0.5 s after the fall and the button is held for one second more, to about 1.5
  // s. The checks at 1.45 s and 1.65 s lie on either side of that.
  Seconds(0.9f);
  EXPECT_TRUE(controller->CancelPause);
  Seconds(0.2f);
  EXPECT_FALSE(controller->CancelPause);
}

TEST_F(StickmanWithController, ASecondDeathDuringARespawnResetsTheRunnerTwice) {
  LandedRunner({-3, 1});
  Block("TNT", {3.3f, 0.25f}, {0.5f, 0.5f}, "TNT", 0);
  Touch(Thing("Trap", "TrapBox", 3));  // respawn in 2 s
  Seconds(0.5f);
  // An explosive is met in every state: a second sequence, 2 s from now.
  runner->GetComponent<BoxCollider2D>()->SetEnabled(true);
  // The trap switched the body off, and a disabled collider meets nothing, so it had to be enabled
  // by hand before this move into the block, whose left edge is at x = 3.05.
  runner->transform()->SetPosition({3.0f, 0.05f, 0});
  Frames(2);
  EXPECT_EQ(runner->MyState(), State::Dead);
  // Half a second of the trap's 2 s has passed, so 1.5 s remain. The explosive's own 2 s end about
  // 0.5 s after that.
  EXPECT_NEAR(SecondsUntilRespawn(), 1.5f, 0.07f) << "the trap's sequence";
  // Moves the runner away from the door so that a second reset can be seen: 0.3 s later it is
  // still at x = 8, and at 0.6 s it is back.
  runner->transform()->SetPosition({8, 3, 0});
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Position().x, 8);
  Seconds(0.3f);
  EXPECT_EQ(Position(), door->transform()->position()) << "the explosive's sequence resets it again";
  EXPECT_TRUE(controller->CancelPause) << "the second sequence still holds the pause button";
}

TEST_F(StickmanContacts, OnlyAFallOntoTheFloorAsksForAnInterstitial) {
  PlayerPrefs::SetInt("level", 1);
  EmbeddedAds net(*world, QuickAdsSettings());
  GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  LandedRunner({-3, 1});
  Seconds(20.5f);  // past the interstitial cap
  Touch(Thing("Pikes", "Pike", 0));
  EXPECT_FALSE(net.FullScreenShowing()) << "a hazard's death shows nothing";
  Seconds(3.0f);
  Touch(Thing("KillZone", "Floor", 3));
  ASSERT_TRUE(net.showing());
  EXPECT_EQ(net.showing()->kind, AdKind::Interstitial);
}

// A creature hit comes back 1 s after "Lose" whatever replaces "Lose" on the
// track meanwhile: a climb still running plays its jump-off, or the Dead entry
// runs again with "Fall Die".
TEST_F(StickmanContacts, ACreatureHitRespawnsWhateverElsePlays) {
  struct Case {
    const char* what;
    std::function<void(StickmanCtrl*)> before;  // before the hit
    std::function<void(StickmanCtrl*)> after;   // 0.5 s after it
  };
  const std::vector<Case> cases = {
      {"a climb running", [](StickmanCtrl* r) { r->OnWallJump(WallType::Ground); }, [](StickmanCtrl*) {}},
      {"the Dead entry again", [](StickmanCtrl*) {}, [](StickmanCtrl* r) { r->UpdateStateAnimation(); }},
  };
  for (const Case& c : cases) {
    world->ResetActiveScene("Case");
    floorMade = false;
    LandedRunner({-3, 1});
    c.before(runner);
    runner->OnBeHit();
    Seconds(0.5f);
    c.after(runner);
    EXPECT_NE(Playing(), "Lose") << c.what << ": something else plays now";
    EXPECT_NEAR(SecondsUntilRespawn(), 2.5f, 0.07f) << c.what;
    EXPECT_EQ(Position(), door->transform()->position()) << c.what;
  }
}

// ---------------------------------------------------------------- the run loop

namespace {
class StickmanRunLoop : public StickmanContacts {
 protected:
  StickmanRunLoop() : step("step", std::vector<float>(4410, 0.2f)) {}
  // A sound service whose run source loops `step`, in the current scene.
  void MakeSound() {
    GameObject* go = GameObject::Create("SoundManager");
    go->AddComponent<AudioSource>();
    run = GameObject::Create("Run", go->transform())->AddComponent<AudioSource>();
    run->SetClip(&step);
    run->SetLoop(true);
    SoundManager* sound = go->AddComponent<SoundManager>();
    std::string why;
    TypeRegistry::Global().FindFor(sound)->FindField("_audioRun")->set(sound, Value::MakeObject(run), why);
    Frames(1);
  }
  LogCapture quiet;  // the bare sound service reports its missing clips
  AudioClip step;
  AudioSource* run = nullptr;
};
}  // namespace

TEST_F(StickmanRunLoop, StopsWhenTheRunnerStopsRunningForAnyReason) {
  struct Case {
    const char* what;
    std::function<void()> stop;
  };
  const std::vector<Case> cases = {
      {"the finish", [this] { Touch(Thing("Finish", "Finish", 0)); }},
      {"pikes", [this] { Touch(Thing("Pikes", "Pike", 0)); }},
      {"a trap", [this] { Touch(Thing("Saw", "TrapBox", 0)); }},
      {"the water", [this] { Touch(Thing("Water", "Floor", 0)); }},
      {"a creature", [this] { runner->OnBeHit(); }},
      {"a ledge climb", [this] { runner->OnWallJump(WallType::Ground); }},
      {"the runner going away", [this] { Object::Destroy(runner->gameObject()); }},
  };
  for (const Case& c : cases) {
    world->ResetActiveScene("Case");
    floorMade = false;
    MakeSound();
    LandedRunner({-3, 1});
    runner->OnControllMove(1);
    Frames(6);
    ASSERT_EQ(runner->MyState(), State::Move) << c.what;
    ASSERT_TRUE(run->isPlaying()) << c.what;
    c.stop();
    Frames(2);
    EXPECT_FALSE(run->isPlaying()) << c.what;
  }
}

// ---------------------------------------------------------------- the obstacle flag

// Only Move reads the obstacle flag: a change of it in Finish neither wins
// again nor hands the level over twice, and a death by pikes (frozen in
// Finish) never turns into a win.
TEST_F(StickmanWithController, TheObstacleFlagRerunsOnlyTheRunAnimation) {
  struct Case {
    const char* what;
    const char* tag;
    float changeAt;  // seconds after the touch
    int handedOver;
  };
  for (Case c : {Case{"the finish", "Finish", 2.2f, 1}, Case{"pikes", "Pike", 0.5f, 0}}) {
    world->ResetActiveScene("Case");
    floorMade = false;
    const int before = controller->CountEndGame();
    const int level = controller->Level();
    LandedRunner({-3, 1});
    Touch(Thing(c.what, c.tag, 3));
    Seconds(c.changeAt);
    const std::string playing = Playing();
    // A crate of the obstacle layer comes and goes at the runner's stop point.
    GameObject* crate = Trigger("Crate", "Untagged", {3.3f, 0.6f}, {0.3f, 0.3f}, kObstacle);
    Frames(3);
    ASSERT_TRUE(runner->ObstacleAhead()) << c.what;
    crate->transform()->SetPosition({20, 0.6f, 0});
    Frames(3);
    ASSERT_FALSE(runner->ObstacleAhead()) << c.what;
    EXPECT_EQ(Playing(), playing) << c.what;
    Seconds(2.3f);  // longer than a win
    EXPECT_EQ(controller->CountEndGame() - before, c.handedOver) << c.what;
    EXPECT_EQ(controller->Level() - level, c.handedOver) << c.what;
  }
}
