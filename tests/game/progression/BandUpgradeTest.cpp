// The menu band, as the first scene places it (the real prefab), over the
// advert network and the sound service: upgrade mode offers each member's next
// step at its price kind; red and yellow walk five steps, cyan and green join
// on one advert; an advert that is not there or not watched buys nothing; the
// first member to play switches the menu to band music, once, for good.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "game/flow/Const.h"
#include "game/player/SoundManager.h"
#include "game/progression/BandMembers.h"
#include "game/progression/UpgradeCtrl.h"
#include "platform/runtime/ui/RectTransform.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
// Fixture for the tests below. Open builds scene, adverts, sound and band, then Press and
// WatchToTheEnd act on a member while Music, Track0, Hint and UnlockEvents read back the effect.
// Unlock steps a test wants already bought must be stored in PlayerPrefs before Open, because the
// members take them up as the band is created.
class BandUpgradeTest : public AdsFlowTest {
 protected:
  BandUpgradeTest() { world.AddSystem(&audio); }
  // The menu goes first and takes the band, its child, with it. The audio system is a member here
  // while the world belongs to the base class, so it has to be unregistered before it is
  // destroyed, or the world would outlive a system it still lists.
  ~BandUpgradeTest() override {
    if (menu) Object::Destroy(menu);
    if (sound) Object::Destroy(sound->gameObject());
    StopAds();
    world.RemoveSystem(&audio);
  }

  // The first scene with `coins`, the adverts, the sound service and the band
  // under a menu layer that is open.
  void Open(int coins, bool adsReady = true) {
    // Stored before the scene is built, so the controller starts from this balance: with 5000, a
    // step of 200 leaves 4800.
    PlayerPrefs::SetInt(Const::KEY_COIN, coins);
    scene = BuildFirstScene(Catalogue(8));
    StartAds();
    GameObject* s = InstantiatePrefab("SoundManager", {0, 0, 0});
    ASSERT_NE(s, nullptr) << log.Dump();
    sound = s->GetComponent<SoundManager>();
    menu = GameObject::Create("MenuLayer", scene.controller->transform());  // survives the level the boot loads
    // Hanging the band under the menu lets a test hide, show or destroy it together with the menu
    // layer.
    band = InstantiatePrefab("Band", {0, 1000, 0}, menu->transform());
    ASSERT_NE(band, nullptr) << log.Dump();
    ctrl = band->GetComponent<UpgradeCtrl>();
    ASSERT_NE(ctrl, nullptr);
    red = Member<RedUpgrade>("Red");
    yellow = Member<YellowUpgrade>("Yellow");
    cyan = Member<CyanUpgrade>("Cyan");
    green = Member<GreenUpgrade>("Green");
    // With adsReady false only 0.02 s pass, too little for the first advert to load, so a test can
    // press a member while the network has nothing to show.
    Run(adsReady ? 0.3 : 0.02);  // the network starts and loads its first advert
  }
  // Finds a direct child of the band by name. EXPECT is used because gtest's ASSERT macros cannot
  // stand in a function that returns a value; a missing child is reported and gives null.
  template <class M>
  M* Member(const char* name) {
    Transform* t = band->transform()->Find(name);
    EXPECT_NE(t, nullptr) << name;
    return t ? t->gameObject()->GetComponent<M>() : nullptr;
  }
  // Presses a member's price as a finger would.
  void Press(StickmanMenu* m) {
    // The handler is called directly below, so this check is what stops a test from pressing a
    // button the player could not see. A failure leaves Press only, not the calling test.
    ASSERT_TRUE(m->button()->gameObject()->activeInHierarchy());
    m->button()->OnMouseDown();
    Run(0.05);
  }
  void WatchToTheEnd() { WatchAdToTheEnd(0.35); }  // the reward arrives; the next advert loads
  std::vector<StickmanMenu*> Members() {
    std::vector<StickmanMenu*> out;
    for (const Ref<StickmanMenu>& m : ctrl->members()) out.push_back(m.get());
    return out;
  }
  bool Hint(StickmanMenu* m) {
    return m->gameObject()->GetComponent<Animator>()->GetBool("hint");
  }
  // Path of the clip on the music source, or an empty string when it has none, so a comparison
  // fails with a readable value.
  std::string Music() {
    const AudioClip* c = sound->AudioMusic()->clip();
    return c ? c->path() : std::string();
  }
  std::string Track0(StickmanMenu* m) {
    auto e = m->figure()->animationState()->GetCurrent(0);
    return e ? e->animationName() : std::string();
  }
  // The name is tested first, so the colour is looked up only in unlock_band events; other events
  // need not carry that parameter.
  int UnlockEvents(const std::string& color) {
    int n = 0;
    for (const RecordedEvent& e : analytics.events)
      n += e.name == "unlock_band" && e.parameters.at("color") == color ? 1 : 0;
    return n;
  }

  SkeletonSystem skeletons{world};
  AudioSystem audio;
  AdsAttribution attribution2;
  SoundManager* sound = nullptr;
  FlowScene scene;
  GameObject* menu = nullptr;
  // The pointers from here on lead into the band that Open made. A test that builds a second band
  // must look up again whatever it goes on using.
  GameObject* band = nullptr;
  UpgradeCtrl* ctrl = nullptr;
  RedUpgrade* red = nullptr;
  YellowUpgrade* yellow = nullptr;
  CyanUpgrade* cyan = nullptr;
  GreenUpgrade* green = nullptr;
};

// Either tune counts as band music, so tests ask whether the current path is in this set: count
// gives 1 for both and 0 for the menu or level music.
const std::set<std::string> kBandTunes = {"sounds/music/band_1.json", "sounds/music/band_2.json"};
}  // namespace

TEST_F(BandUpgradeTest, UpgradeModeOffersEveryMembersNextStepAndClosingTakesThePricesAway) {
  Open(0);
  EXPECT_EQ(Music(), "sounds/music/menu.json") << "a band not yet formed: the plain menu music";
  for (StickmanMenu* m : Members()) EXPECT_FALSE(m->button()->gameObject()->activeSelf());

  // The hint line hangs from the top of the screen, under the banner, and
  // shows only in upgrade mode.
  Transform* caption = band->transform()->Find("BandCanvas/Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_FLOAT_EQ(caption->gameObject()->GetComponent<RectTransform>()->anchorMin().y, 1.0f);
  EXPECT_FALSE(caption->gameObject()->activeSelf());

  ctrl->OnClickUpgrade();
  EXPECT_TRUE(caption->gameObject()->activeSelf());
  EXPECT_EQ(attribution2.Count("band_upgrade"), 1);
  EXPECT_EQ(red->button()->priceText(), "200 <sprite=3>");
  EXPECT_FALSE(red->button()->adsIconShown());
  EXPECT_EQ(yellow->button()->priceText(), "看广告");
  EXPECT_TRUE(yellow->button()->adsIconShown());
  EXPECT_EQ(cyan->button()->priceText(), "看广告");
  EXPECT_EQ(green->button()->priceText(), "看广告");
  // Prices are readable as soon as upgrade mode opens; the buttons and hints are checked only
  // after a few frames.
  Run(0.1);
  for (StickmanMenu* m : Members()) {
    EXPECT_TRUE(m->button()->gameObject()->activeSelf());
    EXPECT_TRUE(Hint(m));
  }

  ctrl->OnClickClose();
  for (StickmanMenu* m : Members()) EXPECT_FALSE(Hint(m));
  // Closing clears the hints at once, but the buttons are given 0.6 s to disappear before they are
  // checked.
  Run(0.6);
  for (StickmanMenu* m : Members()) EXPECT_FALSE(m->button()->gameObject()->activeSelf());
  EXPECT_FALSE(ctrl->isUpgradeMode());
  EXPECT_FALSE(caption->gameObject()->activeSelf());
}

// Steps 1, 3 and 5 cost 200, 500 and 1200 coins, steps 2 and 4 an advert each. From 5000 the
// balance goes 4800, 4300, 3100, and must stay put across both adverts.
TEST_F(BandUpgradeTest, RedWalksItsFiveStepsEachPaidAsItsStepSays) {
  Open(5000);
  ctrl->OnClickUpgrade();
  Run(0.4);

  Press(red);  // 200 coins
  EXPECT_EQ(scene.controller->CurrentCoin(), 4800);
  EXPECT_EQ(red->stepUpgrade(), 1);
  // The store holds the number of steps bought, the same count as stepUpgrade.
  EXPECT_EQ(PlayerPrefs::GetInt("red-unlock", 0), 1);
  EXPECT_FALSE(red->hasUnlock()) << "steps 1 and 2 only dress the stage";
  EXPECT_EQ(Music(), "sounds/music/menu.json");
  EXPECT_EQ(red->button()->priceText(), "看广告");

  Press(red);  // an advert: no coins change hands
  EXPECT_EQ(scene.controller->CurrentCoin(), 4800);
  EXPECT_EQ(red->stepUpgrade(), 1) << "nothing until the advert is watched";
  WatchToTheEnd();
  EXPECT_EQ(red->stepUpgrade(), 2);
  EXPECT_EQ(red->button()->priceText(), "500 <sprite=3>");

  Press(red);  // 500: the pianist sits down at the piano
  EXPECT_EQ(scene.controller->CurrentCoin(), 4300);
  EXPECT_TRUE(red->hasUnlock());
  EXPECT_EQ(Track0(red), "Piano/Piano_unlock1");
  EXPECT_EQ(PlayerPrefs::GetInt(UpgradeCtrl::kKeyUnlockBand, 0), 1);
  EXPECT_TRUE(ctrl->isUnlockBand());
  EXPECT_EQ(kBandTunes.count(Music()), 1u) << "band music at once: " << Music();
  EXPECT_FALSE(sound->IsDucking()) << "no jingle before step 4";

  Press(red);
  WatchToTheEnd();
  EXPECT_EQ(red->stepUpgrade(), 4);
  EXPECT_TRUE(sound->IsDucking()) << "step 4's jingle holds the music down";
  EXPECT_EQ(sound->AudioFXBand()->oneShotCount(), 1);
  Press(red);  // 1200
  EXPECT_EQ(scene.controller->CurrentCoin(), 3100);
  EXPECT_EQ(red->stepUpgrade(), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("red-unlock", 0), 5);
  EXPECT_FALSE(Hint(red)) << "nothing more to offer";
  Run(0.6);
  EXPECT_FALSE(red->button()->gameObject()->activeSelf());

  ASSERT_EQ(UnlockEvents("Red"), 5);
  int step = 0;
  for (const RecordedEvent& e : analytics.events)
    if (e.name == "unlock_band") {
      // Only red was pressed, so every unlock_band event is its own. The counter rises before the
      // comparison, so the events must read "1" to "5" in that order.
      EXPECT_EQ(e.parameters.at("step"), std::to_string(++step));
    }

  // In upgrade mode again: no price, no hint for a member with every step.
  ctrl->OnClickClose();
  Run(0.6);
  ctrl->OnClickUpgrade();
  Run(0.1);
  EXPECT_FALSE(red->button()->gameObject()->activeSelf());
  EXPECT_FALSE(Hint(red));
  EXPECT_TRUE(yellow->button()->gameObject()->activeSelf());
}

TEST_F(BandUpgradeTest, TooFewCoinsOnlySaySo) {
  // One coin short of red's first price of 200, the closest balance that must still be refused.
  Open(199);
  ctrl->OnClickUpgrade();
  Run(0.4);
  Press(red);
  EXPECT_EQ(scene.guideText->text(), "Not Enough Coin <sprite=4>");
  EXPECT_EQ(scene.controller->CurrentCoin(), 199);
  EXPECT_EQ(red->stepUpgrade(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("red-unlock", 0), 0);
  EXPECT_EQ(analytics.Count("unlock_band"), 0);
}

TEST_F(BandUpgradeTest, AnAdvertStepNeverAsksForCoinsEvenWithAPrice) {
  Open(0);
  // Replaces red's list with a single advert step that also carries a price of 900. The balance is
  // 0, so any check of that price would show the not-enough-coins text.
  Set(red, "_unlocks",
      Value::MakeList({Value::MakeStruct({{"Type", Value::MakeString("Ads")}, {"Price", Value::MakeInt(900)}})}));
  ctrl->OnClickUpgrade();
  Run(0.4);
  EXPECT_EQ(red->button()->priceText(), "看广告");
  Press(red);
  EXPECT_NE(scene.guideText->text(), "Not Enough Coin <sprite=4>");
  WatchToTheEnd();
  EXPECT_EQ(red->stepUpgrade(), 1);
  EXPECT_EQ(scene.controller->CurrentCoin(), 0);
}

TEST_F(BandUpgradeTest, AGuitaristAlwaysJoinsOnAnAdvertEvenWhenItsStepIsPricedInCoins) {
  // Ten times the price of 500 set below, so an unchanged balance proves that no coins were taken,
  // not that they were lacking.
  Open(5000);
  Set(cyan, "_unlocks",
      Value::MakeList({Value::MakeStruct({{"Type", Value::MakeString("Coin")}, {"Price", Value::MakeInt(500)}})}));
  ctrl->OnClickUpgrade();
  Run(0.4);
  EXPECT_EQ(cyan->button()->priceText(), "500 <sprite=3>") << "the button shows the step as it is written";
  Press(cyan);
  EXPECT_EQ(scene.controller->CurrentCoin(), 5000);
  EXPECT_FALSE(cyan->hasUnlock());
  WatchToTheEnd();
  EXPECT_TRUE(cyan->hasUnlock());
  EXPECT_EQ(scene.controller->CurrentCoin(), 5000);
  EXPECT_EQ(PlayerPrefs::GetInt("cyan-unlock", 0), 1);
  EXPECT_FALSE(cyan->button()->gameObject()->activeSelf()) << "its button goes at once";
  EXPECT_FALSE(Hint(cyan));
  EXPECT_EQ(Track0(cyan), "Guitar_player1/Guitar_unlock1");
  const RecordedEvent* e = analytics.Last("unlock_band");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->parameters.at("color"), "Cyan");
  // A guitarist's event carries step 0, although its stored count becomes 1; red's events are
  // numbered from 1.
  EXPECT_EQ(e->parameters.at("step"), "0");
}

TEST_F(BandUpgradeTest, AnAdvertNotThereOrNotWatchedBuysNothing) {
  Open(0, false);
  ctrl->OnClickUpgrade();
  Press(green);  // the network has no advert yet
  EXPECT_FALSE(net->showing());
  EXPECT_EQ(scene.guideText->text(), "视频广告不可用");
  // Time enough for an advert to load. The earlier press must not be remembered: green stays
  // locked until it is pressed again and the advert is watched.
  Run(0.5);
  EXPECT_FALSE(green->hasUnlock());

  Press(green);  // closed before the end
  ASSERT_TRUE(net->showing());
  // The advert runs for a while and is then closed early, which must leave the member, the store
  // and the music as they were.
  Run(0.4);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(0.4);
  EXPECT_FALSE(green->hasUnlock());
  EXPECT_EQ(PlayerPrefs::GetInt("green-unlock", 0), 0);
  EXPECT_FALSE(ctrl->isUnlockBand());
  EXPECT_EQ(Music(), "sounds/music/menu.json");
}

TEST_F(BandUpgradeTest, TheBandMusicStartsOnceAndComesBackWithTheMenuAfterARestart) {
  Open(5000);
  ctrl->OnClickUpgrade();
  Run(0.4);
  Press(cyan);
  WatchToTheEnd();
  ASSERT_EQ(kBandTunes.count(Music()), 1u);
  // Lets the tune move on from its start, so that a restart caused by the second member would show
  // as a playing position falling back.
  Run(0.5);
  const float playedBefore = sound->AudioMusic()->time();
  EXPECT_GT(playedBefore, 0.0f);
  Press(green);  // a second member joins in the same run
  WatchToTheEnd();
  EXPECT_TRUE(green->hasUnlock());
  EXPECT_GT(sound->AudioMusic()->time(), playedBefore) << "the band music goes on, not from its start";

  menu->SetActive(false);  // a level starts
  EXPECT_EQ(Music(), "sounds/music/play.json");

  // The next run of the app: a fresh band from the same store.
  Object::Destroy(menu);
  // A frame passes so that the old band is gone before the new one is made. PlayerPrefs is left
  // alone, which is how cyan's unlock reaches the new band.
  world.Tick(kFrame);
  menu = GameObject::Create("MenuLayer", scene.controller->transform());  // survives the level the boot loads
  band = InstantiatePrefab("Band", {0, 1000, 0}, menu->transform());
  ASSERT_NE(band, nullptr);
  Run(0.1);
  EXPECT_EQ(kBandTunes.count(Music()), 1u) << "the menu opens with band music";
  cyan = Member<CyanUpgrade>("Cyan");
  EXPECT_TRUE(cyan->hasUnlock()) << "a member that joined stays a player";
  // Searching with rfind from position 0 tests for a prefix, so an idle of any number passes.
  EXPECT_EQ(Track0(cyan).rfind("Guitar_player1/Guitar_idle", 0), 0u) << Track0(cyan);
  // Looked up through the new band, since the red field still refers to the destroyed one. Red
  // never bought a step, so it must not have become a player.
  EXPECT_FALSE(band->transform()->Find("Red")->gameObject()->GetComponent<RedUpgrade>()->hasUnlock());
}

TEST_F(BandUpgradeTest, AfterAnUpgradeAnimationTheIdlesFollowOneAnotherChosenAfresh) {
  // Set before Open so that yellow starts four steps in, with one step left to buy.
  PlayerPrefs::SetInt("yellow-unlock", 4);
  Open(5000);
  ASSERT_TRUE(yellow->hasUnlock()) << "from step 3 on a member starts as a player";
  EXPECT_EQ(Track0(yellow), "Drum/Drum_idle2");
  ctrl->OnClickUpgrade();
  Run(0.4);
  Press(yellow);  // step 5 is an advert
  WatchToTheEnd();
  EXPECT_EQ(yellow->stepUpgrade(), 5);
  EXPECT_EQ(Track0(yellow), "Drum/Drum_unlock3");

  std::set<std::string> idles;
  int changes = 0;
  // Entries are compared by identity, so the same idle drawn twice running still counts as a
  // change. Holding the shared pointer keeps the old entry alive, so a new one cannot appear at
  // its address and be missed.
  std::shared_ptr<TrackEntry> seen = yellow->figure()->animationState()->GetCurrent(0);
  // Ends after ten changes; the frame limit keeps the test from hanging if the idles stop
  // following one another.
  for (int i = 0; i < 2600 && changes < 10; ++i) {
    world.Tick(kFrame);
    auto e = yellow->figure()->animationState()->GetCurrent(0);
    if (!e || e == seen) continue;
    seen = e;
    EXPECT_EQ(e->animationName().rfind("Drum/Drum_idle", 0), 0u) << e->animationName();
    idles.insert(e->animationName());
    ++changes;
  }
  EXPECT_GE(changes, 10) << "one idle after another";
  for (const std::string& idle : idles) {
    // Reads the number after the prefix: "Drum/Drum_idle4" gives 4. With five steps the idles come
    // from 3 to 5, whereas at step 4 the drummer began on idle 2.
    const int n = std::stoi(idle.substr(std::string("Drum/Drum_idle").size()));
    EXPECT_TRUE(n >= 3 && n <= 5) << idle;
  }
  // If the three idles are equally likely, ten draws all alike would happen about once in 19683
  // runs.
  EXPECT_GE(idles.size(), 2u) << "each idle is drawn afresh";
}

TEST_F(BandUpgradeTest, AMenuLeftInUpgradeModeComesBackWholeAndAStepBeyondTheListIsTheLast) {
  PlayerPrefs::SetInt("red-unlock", 9);  // more steps than the pianist has
  Open(0);
  // The stored 9 is cut to the length of red's list, 5, which also puts it past step 3, where a
  // member becomes a player.
  EXPECT_EQ(red->stepUpgrade(), 5);
  EXPECT_TRUE(red->hasUnlock());
  ctrl->OnClickUpgrade();
  Run(0.1);
  EXPECT_FALSE(red->button()->gameObject()->activeSelf()) << "nothing to offer";
  // Confirms that upgrade mode really is showing prices before the menu is hidden; otherwise the
  // checks after its return would prove nothing.
  ASSERT_TRUE(yellow->button()->gameObject()->activeSelf());

  menu->SetActive(false);  // the menu goes while in upgrade mode
  Run(0.1);
  menu->SetActive(true);
  Run(0.1);
  EXPECT_FALSE(ctrl->isUpgradeMode());
  for (StickmanMenu* m : Members()) {
    EXPECT_FALSE(m->button()->gameObject()->activeSelf()) << m->gameObject()->name();
    EXPECT_FALSE(Hint(m));
  }
  // The band button is back and the close button gone, so the player can enter upgrade mode again.
  EXPECT_TRUE(band->transform()->Find("BandCanvas/BtnBand")->gameObject()->activeSelf());
  EXPECT_FALSE(band->transform()->Find("BandCanvas/BtnClose")->gameObject()->activeSelf());
}
