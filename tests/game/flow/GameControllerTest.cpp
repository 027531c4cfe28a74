// The game controller: start-up, the coin balance and its counter, the guide
// box, the control relays and the pause panel.
#include <climits>

#include "engine/audio/AudioSystem.h"
#include "game/flow/Const.h"
#include "game/player/SoundManager.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {
// std::stoi throws on text that does not begin with a number, so an empty label fails the test
// rather than reading as 0.
int Label(const Text* t) { return std::stoi(t->text()); }
}  // namespace

TEST_F(FlowTest, FreshStartReadsDefaultsOpensPremiumHeroesAndSurvivesTheLevelLoad) {
  const auto* heroes = Assets::Load<CharacterConfig>("catalogues/characters.json");
  ASSERT_NE(heroes, nullptr);
  FlowScene s = BuildFirstScene(Catalogue(8), heroes);
  // No frame has run yet, so the instance, the frame rate and the sleep setting must all be in
  // place as soon as the scene wakes. The stored values are checked only after the first tick.
  EXPECT_EQ(GameController::Instance, s.controller);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);

  world.Tick(kFrame);
  EXPECT_EQ(s.controller->Level(), 0);
  EXPECT_EQ(s.controller->CurrentCoin(), 100);
  EXPECT_EQ(s.coin->text(), "100");
  EXPECT_FALSE(PlayerPrefs::HasKey(Const::KEY_COIN)) << "nothing is written until the balance changes";
  // Counts the premium rows so that a catalogue without any cannot let the loop pass without
  // having tested an unlock.
  int premium = 0;
  for (const SkinCharacter& row : heroes->TotalSkins) {
    const bool isPremium = row.TypeOpen == UnlockTypes::Premium;
    premium += isPremium;
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::HeroOpen(row.TypeHero), 0), isPremium ? 1 : 0) << row.HeroName;
  }
  EXPECT_GT(premium, 0);

  // A Ref turns false once its object is destroyed, which a raw pointer cannot show. That makes it
  // possible to ask after the level load whether both objects survived.
  Ref<GameController> controller(s.controller);
  Ref<GameObject> house(s.house);
  Boot();
  EXPECT_EQ(ActiveScene(), "0");
  ASSERT_TRUE(controller && house) << "the controller and the house outlive the first scene";
  EXPECT_EQ(controller->gameObject()->scene(), world.persistentScene());
  EXPECT_EQ(house->scene(), world.persistentScene());
  EXPECT_EQ(GameController::Instance, controller.get());
}

TEST_F(FlowTest, StoredProgressIsReadAtStart) {
  PlayerPrefs::SetInt("level", 3);
  PlayerPrefs::SetInt(Const::KEY_COIN, 250);
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  EXPECT_EQ(s.controller->Level(), 3);
  EXPECT_EQ(s.controller->CurrentCoin(), 250);
  EXPECT_EQ(s.coin->text(), "250");
  EXPECT_EQ(ActiveScene(), "3");
  EXPECT_EQ(s.level->text(), "关卡 4");
}

TEST_F(FlowTest, CoinChangesAreStoredAtOnceAndTheCounterCountsFromThePreviousTarget) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  GameController* gc = s.controller;

  gc->OnChangeCoin(50);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_COIN, 0), 150) << "stored before the counter moves";
  EXPECT_EQ(gc->CurrentCoin(), 150);
  // The count from 100 to 150 takes about a second. After half of it the label must have left 100
  // and still be clearly short of the target.
  Run(0.5);
  const int halfway = Label(s.coin);
  EXPECT_GT(halfway, 100);
  EXPECT_LT(halfway, 145);

  // A second change while the count runs: the new count starts from the
  // previous target, not from the figure on screen.
  gc->OnChangeCoin(-120);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_COIN, 0), 30);
  // The target is now 150 - 120 = 30. One frame into the new count the label is still close to its
  // start of 150, well above the halfway figure, so a count that began at the figure on screen
  // would fail here.
  world.Tick(kFrame);
  EXPECT_GT(Label(s.coin), halfway + 5) << "the label jumps up to the previous target before counting down";
  Run(1.1);
  EXPECT_EQ(s.coin->text(), "30") << "the label ends on the final balance";

  // No floor: callers compare prices with CurrentCoin first.
  gc->OnChangeCoin(-100);
  EXPECT_EQ(gc->CurrentCoin(), -70);
  // Past the 32 bits of the store the balance stops at the edge.
  gc->OnChangeCoin(INT_MAX);
  // The first addition gives -70 + INT_MAX, which still fits. This second one would pass the int
  // range and must stop at INT_MAX, both in the controller and in the store.
  gc->OnChangeCoin(INT_MAX);
  EXPECT_EQ(gc->CurrentCoin(), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_COIN, 0), INT_MAX);
}

TEST_F(FlowTest, CoinChangePlaysTheCountSoundWhenTheSoundServiceExists) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  s.controller->OnChangeCoin(10);  // no sound service: nothing to play, nothing breaks

  AudioSystem audio;
  world.AddSystem(&audio);
  GameObject* go = GameObject::Create("SoundManager");
  go->AddComponent<AudioSource>();
  AudioSource* sfx = GameObject::Create("Sfx", go->transform())->AddComponent<AudioSource>();
  SoundManager* sound = go->AddComponent<SoundManager>();
  Set(sound, "_audioSound", sfx);
  const Asset* clip = Assets::LoadAny("sounds/sfx/CountCoin.json");
  ASSERT_NE(clip, nullptr);
  // The clip list is set before the tick below, so the manager already has it when it starts. The
  // controller picks the sound by the type "CountCoin".
  Set(sound, "_listAudio",
      Value::MakeList({Value::MakeStruct({{"Name", Value::MakeString("count")},
                                          {"Audio", Value::MakeAsset(clip)},
                                          {"Type", Value::MakeString("CountCoin")}})}));
  world.Tick(kFrame);
  s.controller->OnChangeCoin(10);
  // Exactly one sound: the change made before the service existed must not be played late.
  EXPECT_EQ(sfx->oneShotCount(), 1);
  // The manager goes first, and the tick carries out its destruction while the audio system is
  // still registered. The system is a local of this test, so it has to leave the world before it
  // goes out of scope.
  Object::Destroy(go);
  world.Tick(kFrame);
  world.RemoveSystem(&audio);
}

TEST_F(FlowTest, GuideTextHidesAfterOneSecondOfUnpausedTimeAndEveryTimerHidesItsBox) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  GameController* gc = s.controller;

  gc->OnShowAndHideGuide("Not Enough Coin !");
  EXPECT_EQ(s.guideText->text(), "Not Enough Coin !");
  EXPECT_TRUE(s.guide->GetBool("show"));
  // The scaled time adds up to 0.5 s, then nothing during the 2 s pause, then 0.45 s: at 0.95 s
  // the box still shows, and at 1.05 s it is gone.
  Run(0.5);
  Time::SetTimeScale(0);
  Run(2.0);
  EXPECT_TRUE(s.guide->GetBool("show")) << "paused time does not count";
  Time::SetTimeScale(1);
  Run(0.45);
  EXPECT_TRUE(s.guide->GetBool("show"));
  Run(0.1);
  EXPECT_FALSE(s.guide->GetBool("show"));

  // A second notice within the second: its text shows, and the first timer
  // still hides the box when it runs out; the second timer hides it again.
  gc->OnShowAndHideGuide("first");
  Run(0.6);
  gc->OnShowAndHideGuide("视频广告不可用");
  EXPECT_EQ(s.guideText->text(), "视频广告不可用");
  Run(0.45);
  EXPECT_FALSE(s.guide->GetBool("show")) << "the first timer hid the second notice";
  gc->OnShowGuide("a level hint", 3);
  EXPECT_TRUE(s.guide->GetBool("show"));
  Run(0.5);
  EXPECT_TRUE(s.guide->GetBool("show"));
  Run(0.1);
  EXPECT_FALSE(s.guide->GetBool("show")) << "the second timer hides the box too";

  gc->OnShowGuide("hint", 0);
  // Hides at once, with no frame run between the call and the check.
  gc->OnHideGuide();
  EXPECT_FALSE(s.guide->GetBool("show"));
}

TEST_F(FlowTest, ControlRelaysReachOnlyTheHandlersOfALiveRunner) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  GameController* gc = s.controller;
  gc->OnControllMove(1);  // no runner yet: nothing happens
  gc->OnControllStop();
  gc->OnClickJump();

  float axis = 0;
  int stops = 0, jumps = 0;
  GameObject* runner = GameObject::Create("Runner");
  // The runner is passed as the owner of the three handlers. The relays call them only while it
  // lives, so handlers that refer to a runner are not used after it is gone.
  gc->OnSetEvent(runner, [&](float a) { axis = a; }, [&] { ++stops; }, [&] { ++jumps; });
  gc->OnControllMove(-1);
  EXPECT_EQ(axis, -1);
  std::string why;
  // Calls the relay by name, the way a button in scene data reaches it, so the method must stay
  // registered under this name and accept a float.
  ASSERT_TRUE(TypeRegistry::Global().Call(gc, "OnControllMove", Value::MakeFloat(0.5), why)) << why;
  EXPECT_EQ(axis, 0.5f) << "scene bindings reach the same relay";
  gc->OnControllStop();
  gc->OnClickJump();
  ASSERT_TRUE(TypeRegistry::Global().Call(gc, "OnClickJump", Value{}, why)) << why;
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(jumps, 2);

  Object::Destroy(runner);
  // Destruction takes effect in this tick; after it the relays must find the owner gone and leave
  // all three results unchanged.
  world.Tick(kFrame);
  gc->OnControllMove(1);
  gc->OnControllStop();
  gc->OnClickJump();
  EXPECT_EQ(axis, 0.5f) << "a destroyed runner's handlers are not called";
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(jumps, 2);

  int newJumps = 0;
  gc->OnSetEvent([](float) {}, [] {}, [&] { ++newJumps; });
  gc->OnClickJump();
  EXPECT_EQ(newJumps, 1) << "handlers without an owner are kept until replaced";
}

TEST_F(FlowTest, PauseHoldsTimeUntilContinueUnlessTheRespawnCancelsIt) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  GameObject* panel = s.pause->gameObject();

  // While this flag is set a press on pause is ignored completely: time keeps running and the
  // panel stays closed. The flag has to be cleared before pausing works again.
  s.controller->CancelPause = true;
  s.pauseButton->Click();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  s.controller->CancelPause = false;

  s.pauseButton->Click();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(panel->activeSelf());
  // Time stands still here, yet the panel has to reach "show". This works because the fixture sets
  // its animator to unscaled time.
  Run(0.5);
  EXPECT_EQ(s.pause->currentStateName(), "show") << "the panel animates on real time";

  s.continueButton->Click();
  // Play resumes at the moment of the click, while the panel is still animating out.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  world.Tick(kFrame);
  EXPECT_EQ(s.pause->currentStateName(), "hide");
  // Together with the single tick above this is 0.71 s, just short of the 0.75 s closing time; the
  // next 0.1 s goes past it.
  Run(0.7);
  EXPECT_TRUE(panel->activeSelf());
  Run(0.1);
  EXPECT_FALSE(panel->activeSelf()) << "closed 0.75 s after continue";
}

TEST_F(FlowTest, RestartReloadsTheLevelUnderTheCurtain) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  // The reloaded scene contains a new object with the same name. Only a Ref to the old one can
  // show that the level was replaced and not merely kept.
  Ref<GameObject> level(GameObject::Find("Level 0"));
  ASSERT_TRUE(level);
  s.pauseButton->Click();
  s.restartButton->Click();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(analytics.Count("restart_level"), 1);
  EXPECT_TRUE(s.loading->activeSelf());
  // The swap happens between 0.75 s and 0.85 s after the click, once the curtain covers the
  // screen. Until then the old level must stay, or the player would see it vanish.
  Run(0.75);
  EXPECT_TRUE(level) << "the level stays until the screen is covered";
  Run(0.1);
  EXPECT_FALSE(level);
  EXPECT_EQ(ActiveScene(), "0");
  EXPECT_NE(GameObject::Find("Level 0"), nullptr);
  EXPECT_FALSE(s.pause->gameObject()->activeSelf());
  EXPECT_TRUE(s.controls->activeSelf());
  EXPECT_EQ(analytics.Count("level_start"), 1) << "a restart is not a new start";
}

TEST_F(FlowTest, GivingUpReturnsToTheMenuAndKeepsTheLevelToPlay) {
  PlayerPrefs::SetInt("level", 7);
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  EXPECT_EQ(s.level->text(), "关卡 8");
  // Leaves a hint on screen so the checks below can show that going back to the menu also clears
  // the guide box.
  s.controller->OnShowGuide("hint", 0);
  s.pauseButton->Click();
  s.giveUpButton->Click();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  const RecordedEvent* home = analytics.Last("go_to_home");
  ASSERT_NE(home, nullptr);
  // Compares the whole map, so an extra parameter fails as well as a wrong one.
  EXPECT_EQ(home->parameters, (std::map<std::string, std::string>{{"level", "7"}, {"scene", "Pause"}}));
  Run(0.85);
  EXPECT_TRUE(s.menu->activeSelf());
  EXPECT_FALSE(s.controls->activeSelf());
  EXPECT_FALSE(s.pause->gameObject()->activeSelf());
  EXPECT_FALSE(s.guide->GetBool("show"));
  EXPECT_EQ(s.controller->Level(), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 7);
  Run(2.0);
  EXPECT_FALSE(s.loading->activeSelf());

  // Go replays level 7 (there is no menu runner here, so it starts at once).
  s.goButton->Click();
  // One event was tracked before the click and Go adds the second. The size is asserted first
  // because back() on an empty vector is undefined.
  ASSERT_EQ(attribution.tracked.size(), 2u);
  EXPECT_EQ(attribution.tracked.back().name, RecordingAttribution::kMenuGo);
  EXPECT_EQ(attribution.tracked.back().parameters.at("level"), "7");
  Run(0.85);
  EXPECT_EQ(ActiveScene(), "7");
  EXPECT_FALSE(s.menu->activeSelf());
  EXPECT_TRUE(s.controls->activeSelf());
  EXPECT_EQ(s.level->text(), "关卡 8");
  // Unlike a restart from the pause panel, going in again from the menu counts as a new start, so
  // the boot and Go make two.
  EXPECT_EQ(analytics.Count("level_start"), 2);
  EXPECT_EQ(analytics.Last("level_start")->parameters.at("level"), "7");
}

TEST_F(FlowTest, ASecondControllerIsRemovedWithItsLayers) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  world.Tick(kFrame);
  GameObject* other = GameObject::Create("Other");
  // The first controller has already claimed Instance, so the newcomer must destroy its own
  // object, log a warning and leave Instance alone. The Ref shows the removal after one tick.
  other->AddComponent<GameController>();
  Ref<GameObject> second(other);
  world.Tick(kFrame);
  EXPECT_FALSE(second);
  EXPECT_EQ(GameController::Instance, s.controller);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"a second controller"}));
}
