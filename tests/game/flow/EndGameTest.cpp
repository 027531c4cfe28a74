// The end of a level: the base reward table, what a finish pays and stores,
// the hero offered every fifth level, and the panel's ways out (next with its
// "Level_Up_" events, the x2 bonus, the claimed hero, quit to menu) and the
// controls layer's skip. The rewarded adverts are not in the game yet, so the
// buttons that ask for one are checked to change nothing, and what the
// earned reward does is checked by calling the reward handlers themselves.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "game/flow/Const.h"
#include "game/services/EventCatalogue.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

// Attribution with a token for every catalogue key (the token is the key's
// settings name), so every event the end of level tracks is seen.
class AllTokensAttribution final : public AttributionService {
 public:
  // Remembers the service that was current and takes its place. In EndGameTest that is the base
  // fixture's RecordingAttribution, which is built earlier, so attribution events land here and
  // not there; the destructor puts the earlier one back while it still exists.
  AllTokensAttribution() : _previous(Current()) {
    for (int k = 0; k < kAttributionKeyCount; ++k) {
      const char* key = EventCatalogue::TokenKey(static_cast<AttributionKey>(k));
      _settings.eventTokens.emplace_back(key, key);
    }
    SetCurrent(this);
  }
  ~AllTokensAttribution() override { SetCurrent(_previous); }

  void Start(const AttributionConfig&) override {}
  bool started() const override { return true; }
  void TrackEvent(const AttributionEvent& event) override {
    RecordedEvent e{event.token, {}};
    for (auto& [k, v] : event.callbackParameters) e.parameters[k] = v;
    tracked.push_back(std::move(e));
  }
  void TrackAdRevenue(const AttributionAdRevenue&) override {}
  const AttributionSettings& settings() const override { return _settings; }

  // Searches from the newest event backwards and gives null when the key was never tracked, so
  // callers assert before reading. The pointer goes into `tracked` and may dangle once another
  // event is added.
  const RecordedEvent* Last(AttributionKey key) const {
    const std::string token = EventCatalogue::TokenKey(key);
    for (auto it = tracked.rbegin(); it != tracked.rend(); ++it)
      if (it->name == token) return &*it;
    return nullptr;
  }

  int Count(AttributionKey key) const {
    const std::string token = EventCatalogue::TokenKey(key);
    int n = 0;
    for (const RecordedEvent& e : tracked) n += e.name == token ? 1 : 0;
    return n;
  }
  std::vector<RecordedEvent> tracked;

 private:
  AttributionService* _previous;
  AttributionSettings _settings;
};

// Pointers to the pieces that Build creates. The world owns the objects; these stay null until
// Build has run and are only for the tests to look at and press.
struct EndGamePanel {
  GameObject* panel = nullptr;
  ParticleSystem* confetti = nullptr;
  Text* reward = nullptr;
  GameObject* frame = nullptr;
  SkeletonGraphic* skin = nullptr;
  SkeletonGraphic* pet = nullptr;
  Text* title = nullptr;
  UIButton* claim = nullptr;
  UIButton* x2 = nullptr;
  UIButton* next = nullptr;
  UIButton* quit = nullptr;
  UIButton* skip = nullptr;
  GameObject* bestPrize = nullptr;
};

class EndGameTest : public FlowTest {
 protected:
  // A failed load is recorded as a test failure but null is still returned, in which case
  // BuildFirstScene leaves the controller's hero catalogue unset.
  const CharacterConfig* ShippedHeroes() {
    const auto* c = Assets::Load<CharacterConfig>("catalogues/characters.json");
    EXPECT_NE(c, nullptr);
    return c;
  }

  // The first scene with the end-of-level panel, at stored level `level`
  // with `coins` in the balance.
  void Build(int level, int coins = 100, const CharacterConfig* heroes = nullptr,
             const std::function<void(GameController*)>& more = {}) {
    // The level and the balance go into the store before the controller exists, so that it starts
    // up with them.
    PlayerPrefs::SetInt("level", level);
    PlayerPrefs::SetInt(Const::KEY_COIN, coins);
    // The eight rows name scenes "0" to "7", all of which the code-made scene source has. Inside
    // the callback `gc` is the parameter; the member of the same name is set only after Boot.
    s = BuildFirstScene(Catalogue(8), heroes ? heroes : ShippedHeroes(), [&](GameController* gc) {
      Transform* r = gc->transform();
      GameObject* fx = GameObject::Create("Confetti", r);
      p.confetti = fx->AddComponent<ParticleSystem>();
      // With play on awake off, confetti seen emitting in a test must have been started by the
      // finish itself.
      p.confetti->SetPlayOnAwake(false);
      p.panel = Ui("EndGame", r, false);
      Transform* pt = p.panel->transform();
      p.reward = Ui("Reward", pt)->AddComponent<Text>();
      p.frame = Ui("Offer", pt, false);
      // Hero starts hidden and Pet starts shown, the reverse of what a hero offer has to leave, so
      // the offer test proves that both were switched.
      p.skin = Ui("Hero", p.frame->transform(), false)->AddComponent<SkeletonGraphic>();
      p.skin->SetSkeletonData(Assets::Load<SkeletonData>("skeletons/stickman.json"));
      p.pet = Ui("Pet", p.frame->transform())->AddComponent<SkeletonGraphic>();
      p.title = Ui("Title", p.frame->transform())->AddComponent<Text>();
      p.claim = Button("BtnClaimSkin", pt);
      p.claim->gameObject()->SetActive(false);
      p.x2 = Button("BtnX2", pt);
      p.next = Button("BtnNext", pt);
      p.quit = Button("BtnQuit", pt);
      p.skip = Button("BtnSkip", r);
      p.bestPrize = Ui("BestPrize", r, false);
      Set(gc, "_panelEndGame", p.panel);
      Set(gc, "_fxConfetti", p.confetti);
      Set(gc, "_txtCoinReward", p.reward);
      Set(gc, "_skelSkin", p.skin);
      Set(gc, "_skelPet", p.pet);
      Set(gc, "_txtTitleRewardSkin", p.title);
      Set(gc, "_btnClaimSkin", p.claim);
      Set(gc, "_btnx2Claim", p.x2);
      Set(gc, "_btnNext", p.next);
      Set(gc, "_btnQuitToMenu", p.quit);
      Set(gc, "_btnSkipLevel", p.skip);
      Set(gc, "_pnBestPrize", p.bestPrize);
      if (more) more(gc);
    });
    Boot();
    gc = s.controller;
  }

  // The default of -1 tells a level that was never stored from a stored level 0.
  int StoredLevel() { return PlayerPrefs::GetInt("level", -1); }
  int StoredCoins() { return PlayerPrefs::GetInt(Const::KEY_COIN, -1); }

  AllTokensAttribution tracked;
  // Being a member of the derived fixture, it is built after the base's world and destroyed before
  // it.
  SkeletonSystem skeletons{world};
  FlowScene s;
  EndGamePanel p;
  GameController* gc = nullptr;
};

TEST(EndGameRules, BaseLevelRewardIsSinglePrecisionRoundedHalfToEvenAndStopsAtTheIntEdge) {
  const struct {
    int level, reward;
  } table[] = {{0, 11},  {1, 11},   {5, 12},    {10, 16},   {20, 48},
               {25, 105}, {30, 247}, {50, 9110}};
  for (const auto& row : table) EXPECT_EQ(GameController::BaseLevelReward(row.level), row.reward) << "level " << row.level;

  // The last level inside 32 bits, then the edge instead of a wrapped value.
  const int last = GameController::BaseLevelReward(117);
  // Level 117 must still grow and stay under the edge, which pins 118 as the first level that is
  // cut off; the largest int as a level must end there as well.
  EXPECT_GT(last, GameController::BaseLevelReward(116));
  EXPECT_LT(last, std::numeric_limits<int>::max());
  for (int level : {118, 200, 487, 1000, std::numeric_limits<int>::max()})
    EXPECT_EQ(GameController::BaseLevelReward(level), std::numeric_limits<int>::max()) << "level " << level;
}

TEST(EndGameRules, OfferLevelsAreTheMultiplesOfFiveBelowSixty) {
  // Zero and the negative multiples also leave no remainder in C++, so 0 and -5 are refused by the
  // lower bound alone, and 60, 65 and so on by the upper one.
  for (int level = -5; level <= 120; ++level)
    EXPECT_EQ(GameController::IsOfferLevel(level), level >= 5 && level <= 55 && level % 5 == 0) << level;
}

TEST_F(EndGameTest, AFinishBelowAHundredCoinsPaysTheBaseRewardAndAboveIsPaidAsCollected) {
  // The threshold includes 100: 99 collected coins pay the base 11, while 100 pay 100. The base
  // reward is that of the level just reached, so stored 19 pays level 20's 48 and not level 19's.
  const struct {
    int stored, collected, paid;
  } table[] = {{0, 7, 11}, {0, 99, 11}, {0, 100, 100}, {0, 140, 140}, {19, 0, 48}, {29, 250, 250}};
  Build(0, 100);
  int finishes = 0;
  for (const auto& row : table) {
    SCOPED_TRACE("stored " + std::to_string(row.stored) + ", collected " + std::to_string(row.collected));
    Set(gc, "_level", Value::MakeInt(row.stored));
    // The rows share one controller and the payouts pile up, 100, 111, 122, 222, 362, 410, 660, so
    // each row compares with the balance it started from.
    const int before = gc->CurrentCoin();
    gc->OnShowEndGame(row.collected);
    EXPECT_EQ(gc->Level(), row.stored + 1);
    EXPECT_EQ(StoredLevel(), row.stored + 1) << "stored before the panel is left";
    EXPECT_EQ(gc->CurrentCoin(), before + row.paid);
    EXPECT_EQ(StoredCoins(), before + row.paid);
    EXPECT_EQ(gc->CountEndGame(), ++finishes);
    EXPECT_TRUE(p.panel->activeSelf());
    EXPECT_TRUE(p.confetti->isEmitting());
    // At half a second the text has to be strictly between 0 and the payout, which shows that it
    // counts up rather than jumping; 1.1 s in all is enough for it to end.
    Run(0.5);
    const int halfway = std::stoi(p.reward->text());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, row.paid);
    Run(0.6);
    EXPECT_EQ(p.reward->text(), std::to_string(row.paid)) << "the counter ends on the payout";
    EXPECT_EQ(s.coin->text(), std::to_string(before + row.paid));
  }
}

TEST_F(EndGameTest, StoredLevelTenOffersItsLevelHeroAndSixtyOnwardsOffersNone) {
  Build(58);
  for (int stored : {58, 63, 68, 108}) {
    SCOPED_TRACE("stored " + std::to_string(stored + 1));
    Set(gc, "_level", Value::MakeInt(stored));
    gc->OnShowEndGame(7);
    EXPECT_FALSE(p.frame->activeSelf());
    EXPECT_FALSE(p.claim->gameObject()->activeSelf());
    EXPECT_EQ(p.title->text(), "");
  }

  // The finish raises 9 to 10, an offer level, and the hero on offer is the catalogue row unlocked
  // by Level with the value 10.
  Set(gc, "_level", Value::MakeInt(9));
  gc->OnShowEndGame(7);
  const SkinCharacter* row = ShippedHeroes()->Find(UnlockTypes::Level, 10);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(p.frame->activeSelf());
  EXPECT_TRUE(p.skin->gameObject()->activeSelf());
  EXPECT_FALSE(p.pet->gameObject()->activeSelf());
  EXPECT_EQ(p.title->text(), "新皮肤");
  EXPECT_TRUE(p.claim->gameObject()->activeSelf());
  ASSERT_NE(p.skin->skeleton(), nullptr);
  // A skin's number is the hero's enum value plus 2, here 10 + 2 = 12. This line checks the rule
  // against the catalogue row, the next one pins the result as a literal.
  EXPECT_EQ(p.skin->skeleton()->skinName(), "Skin" + std::to_string(static_cast<int>(row->TypeHero) + 2));
  EXPECT_EQ(p.skin->skeleton()->skinName(), "Skin12") << "Pubg is hero 10";

  // Claiming it unlocks and selects the hero and hides the claim button.
  gc->OnClickClaimSkin();  // asks for an advert; there is none, so nothing is granted
  EXPECT_FALSE(PlayerPrefs::HasKey(Const::KEY_HERO_SELECTED));
  EXPECT_TRUE(p.claim->gameObject()->activeSelf());
  gc->OnRewardClaimSkin();
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::HeroOpen(row->TypeHero), 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, -1), static_cast<int>(row->TypeHero));
  EXPECT_FALSE(p.claim->gameObject()->activeSelf());
  // The event carries the level already advanced by the finish, 10 rather than 9, and the hero's
  // name rather than its number.
  const RecordedEvent* claimed = tracked.Last(AttributionKey::ClaimLevelHero);
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(claimed->parameters.at("level"), "10");
  EXPECT_EQ(claimed->parameters.at("type"), "Pubg");
}

TEST_F(EndGameTest, ACatalogueWithoutTheOfferRowShowsSkin7AndGrantsCraftman) {
  CharacterConfig heroes;
  // The only Level row carries 5, so the finish that stores 10 finds no hero. The two fallbacks
  // are separate: the plus 2 rule would give hero 30 "Skin32", yet "Skin7" is shown while hero 30
  // is what gets unlocked.
  heroes.TotalSkins = {{"Default", UnlockTypes::Free, HeroType::Default, 0, 0},
                       {"Wanda", UnlockTypes::Level, HeroType::Wanda, 1, 5}};
  Build(9, 100, &heroes);
  gc->OnShowEndGame(0);
  ASSERT_TRUE(p.claim->gameObject()->activeSelf());
  EXPECT_EQ(p.skin->skeleton()->skinName(), "Skin7");
  gc->OnRewardClaimSkin();
  // Ties the number 30 to the name, since the next check spells the store key out with the name.
  EXPECT_EQ(ToString(static_cast<HeroType>(30)), "Craftman");
  EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Craftman", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, -1), 30);
}

TEST_F(EndGameTest, X2AfterTheFinishThatStoredLevelFiveAddsSixtyAndLoadsTheNextLevel) {
  // The finish stores level 5, and 7 collected coins are below 100, so level 5's base of 12 is
  // paid: 100 + 12 = 112. The bonus is then 5 × 12 = 60, which makes 172.
  Build(4, 100);
  gc->OnShowEndGame(7);
  ASSERT_EQ(gc->CurrentCoin(), 112);

  gc->OnClickX2Claim();  // no advert controller: the press is tracked, nothing is paid
  const RecordedEvent* pressed = tracked.Last(AttributionKey::ClaimX2);
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->parameters.at("level"), "5");
  EXPECT_EQ(gc->CurrentCoin(), 112);
  EXPECT_TRUE(p.panel->activeSelf());

  gc->OnRewardX2Coin();
  EXPECT_EQ(gc->CurrentCoin(), 172) << "five base rewards of level 5 on top of the payout";
  EXPECT_EQ(StoredCoins(), 172);
  EXPECT_FALSE(p.panel->activeSelf());
  // The condition reads Last without a null check, which relies on Boot having logged a first
  // level_start. Loading finishes on a worker thread, so this needs the variant that sleeps
  // between frames.
  RunUntilLoaded([&] { return analytics.Last("level_start")->parameters.at("level") == "5"; });
  EXPECT_EQ(ActiveScene(), "5");
  EXPECT_EQ(analytics.Last("level_start")->parameters.at("level"), "5");

  // The bonus counts once per finish; a repeated reward leaves the balance alone until the next
  // OnShowEndGame makes it payable again.
  gc->OnRewardX2Coin();  // a late second reward for the same finish
  EXPECT_EQ(gc->CurrentCoin(), 172);

  // A finish paid as collected still gets five base rewards of its level.
  gc->OnShowEndGame(300);
  EXPECT_EQ(gc->CurrentCoin(), 472);
  gc->OnRewardX2Coin();
  // This finish stored level 6, whose base reward is 13, so 65 is added and the balance ends at
  // 537; the 300 just paid plays no part in the bonus.
  EXPECT_EQ(gc->CurrentCoin(), 472 + 5 * 13);
}

TEST_F(EndGameTest, NextStoresAndLoadsTheNextLevelAndLogsLevelUpAtItsLevels) {
  Build(1);
  gc->OnShowEndGame(7);
  ASSERT_EQ(StoredLevel(), 2);
  gc->OnClickNext();
  EXPECT_FALSE(p.panel->activeSelf());
  // The event's number is one above the stored level, like the label on the screen: stored level 2
  // logs "Level_Up_3" and shows as 3, while level_start and the scene name keep the plain 2.
  EXPECT_EQ(analytics.Count("Level_Up_3"), 1);
  RunUntilLoaded([&] { return analytics.Last("level_start")->parameters.at("level") == "2"; });
  EXPECT_EQ(ActiveScene(), "2");
  EXPECT_EQ(s.level->text(), "关卡 3");
  EXPECT_EQ(analytics.Last("level_start")->parameters.at("level"), "2");
  EXPECT_TRUE(s.controls->activeSelf());

  // Every stored level from 3 to 15 in turn: only 2, 3, 7, 8, 10, 11 and 14 log.
  for (int stored = 3; stored <= 15; ++stored) {
    // The level is not set by hand here. Each finish adds one to what the previous round left,
    // starting from 2, which keeps the controller in step with the loop.
    gc->OnShowEndGame(7);
    ASSERT_EQ(gc->Level(), stored);
    // Remembers how long the log was, so that only events added by this press of next are looked
    // at and earlier rounds don't count again.
    const size_t before = analytics.events.size();
    gc->OnClickNext();
    int levelUps = 0;
    for (size_t i = before; i < analytics.events.size(); ++i)
      if (analytics.events[i].name.rfind("Level_Up_", 0) == 0) {
        ++levelUps;
        EXPECT_EQ(analytics.events[i].name, "Level_Up_" + std::to_string(stored + 1));
        EXPECT_TRUE(analytics.events[i].parameters.empty());
      }
    const bool logs = stored == 3 || stored == 7 || stored == 8 || stored == 10 || stored == 11 || stored == 14;
    EXPECT_EQ(levelUps, logs ? 1 : 0) << "stored level " << stored;
    // The load has to be done before the next finish. From stored level 8 on the catalogue has no
    // row of that index, so the wait goes by the event's level, which still follows the stored
    // number, and not by a scene name.
    RunUntilLoaded([&] { return analytics.Last("level_start")->parameters.at("level") == std::to_string(stored); });
  }
  EXPECT_EQ(analytics.Count("Level_Up_5"), 0);
}

TEST_F(EndGameTest, SkipAdvancesTheLevelWithoutPayingAndQuitToMenuKeepsTheAdvancedLevel) {
  Build(3, 100);
  gc->OnClickSkipLevel();  // no advert controller: tracked, nothing else
  const RecordedEvent* skip = tracked.Last(AttributionKey::SkipLevel);
  ASSERT_NE(skip, nullptr);
  EXPECT_EQ(skip->parameters.at("level"), "3");
  EXPECT_EQ(StoredLevel(), 3);

  // A skip raises the level as a finish does, but is not one: the balance stays at 100 and the
  // finish count at 0.
  gc->OnRewardSkipLevel();
  EXPECT_EQ(gc->Level(), 4);
  EXPECT_EQ(StoredLevel(), 4);
  RunUntil([&] { return ActiveScene() == "4"; });
  EXPECT_EQ(ActiveScene(), "4") << "the curtain's action loads the newly stored level";
  EXPECT_EQ(gc->CurrentCoin(), 100);
  EXPECT_EQ(gc->CountEndGame(), 0);
  Run(2.5);

  // Finish level 4 and quit to the menu.
  gc->OnShowEndGame(7);
  ASSERT_EQ(StoredLevel(), 5);
  gc->OnClickQuitToMenu();
  const RecordedEvent* home = analytics.Last("go_to_home");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->parameters.at("level"), "5");
  EXPECT_EQ(home->parameters.at("scene"), "end_game");
  EXPECT_TRUE(p.panel->activeSelf()) << "the panel goes behind the curtain";
  Run(1.0);
  EXPECT_FALSE(p.panel->activeSelf());
  EXPECT_TRUE(s.menu->activeSelf());
  EXPECT_FALSE(s.controls->activeSelf());
  // The finish already moved the level from 4 to 5, so leaving for the menu must not add another;
  // Go then loads scene "5".
  EXPECT_EQ(StoredLevel(), 5);
  EXPECT_EQ(gc->Level(), 5);
  Run(2.0);

  // Go (no menu runner here) plays the level after the finished one.
  s.goButton->onClick().Invoke();
  RunUntil([&] { return ActiveScene() == "5"; });
  EXPECT_EQ(ActiveScene(), "5");
}

// The buttons are set only as the controller's fields, as the first scene sets
// them: each press reaches its handler, once.
TEST_F(EndGameTest, EachButtonSetAsAFieldRunsItsHandlerOncePerPress) {
  Build(1);
  gc->OnShowEndGame(7);  // stored level 2
  struct Case {
    const char* button;
    UIButton* control;
    std::function<int()> handled;
  };
  // Each counter watches an event of its own button. No frame runs between the clicks, so the
  // panel is still up after quit, which hides it only behind the curtain; next comes last because
  // it closes the panel at once.
  const std::vector<Case> cases = {
      {"x2", p.x2, [&] { return tracked.Count(AttributionKey::ClaimX2); }},
      {"skip", p.skip, [&] { return tracked.Count(AttributionKey::SkipLevel); }},
      {"quit to menu", p.quit, [&] { return analytics.Count("go_to_home"); }},
      {"next", p.next, [&] { return analytics.Count("Level_Up_3"); }},
  };
  for (const Case& c : cases) {
    // A count that is already above zero would mean that an earlier button had set off this
    // handler too.
    ASSERT_EQ(c.handled(), 0) << c.button;
    EXPECT_TRUE(EventSystem::Click(c.control->gameObject())) << c.button;
    EXPECT_EQ(c.handled(), 1) << c.button;
  }
}

TEST_F(EndGameTest, TheBestPrizeOpensEveryTimePrizeFinishesExceptAtOfferLevels) {
  Build(0, 100, nullptr, [&](GameController* c) {
    Set(c, "_isShowPrize", Value::MakeBool(true));
    Set(c, "_timePrize", Value::MakeInt(3));
  });
  // Finishes 1 … 10 store levels 1 … 10; offer levels 5 and 10 leave the
  // panel as the finish before left it.
  const bool expected[] = {false, false, true, false, false, true, false, false, true, true};
  // Finishes 3, 6 and 9 open the prize and the others close it, as 4 does after 3. Finish 5 keeps
  // the closed state of 4, and finish 10 the open state of 9.
  for (int i = 0; i < 10; ++i) {
    gc->OnShowEndGame(7);
    EXPECT_EQ(gc->CountEndGame(), i + 1);
    EXPECT_EQ(p.bestPrize->activeSelf(), expected[i]) << "finish " << i + 1;
  }
}

// ---------------------------------------------------------------- the shipped first scene

class EndGameSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The types, the project settings and an empty memory store have to be in place before SetUp
  // loads the scene, whose objects depend on them.
  EndGameSceneTest() {
    RegisterFlowTestTypes();
    ProjectSettings settings;
    settings.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json");
    ProjectSettings::SetCurrent(settings);
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
    Time::SetTimeScale(1);
  }
  ~EndGameSceneTest() override { PlayerPrefs::SetStore(MakeMemoryPrefsStore()); }

  void SetUp() override {
    world.SetSceneSource(&scenes);
    world.AddSystem(&input);
    ASSERT_TRUE(world.LoadScene("Main"));
    // Carries out the requested load now, so the tests start with the scene's objects present and
    // without having spent a frame.
    world.ApplyPendingLoad();
  }
  void TearDown() override {
    // Destroyed objects go away during a frame, hence the tick after the loop. It runs while the
    // input system is still registered, and that is taken out of the world last.
    for (Scene* sc : world.loadedScenes())
      for (GameObject* go : sc->GetRootGameObjects()) Object::Destroy(go);
    world.Tick(kFrame);
    world.RemoveSystem(&input);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // Walks down from the GameController root by path, which also reaches inactive objects such as
  // the closed panel. A wrong path is reported by name and gives null, but does not stop the test.
  GameObject* Find(const std::string& path) {
    GameObject* root = GameObject::Find("GameController");
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    if (!t) ADD_FAILURE() << "no object GameController/" << path;
    return t ? t->gameObject() : nullptr;
  }

  // The order of the members matters: the log is captured from before the world exists until after
  // it is gone, the scene source reads from `content`, and the systems built on the world are
  // destroyed before it.
  LogCapture log;
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  JsonSceneSource scenes{content};
  RecordingAnalytics analytics;
  World world;
  InputSystem input;
  TweenSystem tweens{world};
  AnimatorSystem animators{world};
  SkeletonSystem skeletons{world};
};

TEST_F(EndGameSceneTest, ThePanelOpensOnAFinishAndAReplayClickOnNextPlaysTheNextLevel) {
  // 200 frames at 60 per second are about 3.3 s, which gives the boot time to finish and log the
  // first level_start.
  Frames(200);
  ASSERT_NE(GameController::Instance, nullptr);
  GameObject* panel = Find("EndGameCanvas/EndGame");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(Find("EndGameCanvas/EndGame/Offer")->activeSelf());

  GameController::Instance->OnShowEndGame(7);  // stored level 0 → 1
  EXPECT_TRUE(panel->activeSelf());
  // About 1.17 s, enough for the reward counter to reach its final 11.
  Frames(70);
  EXPECT_EQ(Find("EndGameCanvas/EndGame/Reward/TxtCoinReward")->GetComponent<Text>()->text(), "11");

  std::vector<std::string> problems;
  std::optional<Replay> r = Replay::Parse(
      R"({"frameCount": 20, "events": [{"frame": 1, "type": "click", "path": "GameController/EndGameCanvas/EndGame/BtnNext"}]})",
      "test", problems);
  ASSERT_TRUE(r && problems.empty());
  input.PlayReplay(std::move(*r));
  Frames(5);
  EXPECT_FALSE(panel->activeSelf());
  int frames = 0;
  // The boot logged the first level_start, so the second one belongs to the level opened by next.
  // The cap of 600 frames, ten seconds of game time, turns a load that never comes into a failed
  // assertion instead of a hang.
  while (analytics.Count("level_start") < 2 && frames < 600) {
    world.Tick(kFrame);
    ++frames;
  }
  ASSERT_EQ(analytics.Count("level_start"), 2);
  EXPECT_EQ(analytics.Last("level_start")->parameters.at("level"), "1");
  for (const auto& line : log.lines())
    EXPECT_EQ(line.text.find("EndGame"), std::string::npos) << line.text;
}

}  // namespace
