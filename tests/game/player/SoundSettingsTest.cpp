// The sound service and the settings panel, from the shipped prefabs and
// clips: every effect and tune reaches its source, one-shots leave the music
// alone, missing clips are silent, a band jingle ducks the music and brings it
// back to the stored volume, and the panel's sliders and vibration switch
// store every change so that it survives a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animator/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/store/SqlitePrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/player/SettingCtrl.h"
#include "game/player/SoundManager.h"
#include "game/services/EventCatalogue.h"
#include "platform/analytics.h"
#include "platform/runtime.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/ui.h"
#include "tests/engine/services/LogCapture.h"

// Each test builds its own small app, places the sound service and settings panel prefabs in it,
// and moves time on by ticking the world in fixed steps. Changes go in through direct calls,
// slider values, button clicks or queued pointer events. Results are read back from the audio
// sources, the preference store, the active flags of child objects and the captured log. Component
// types must be registered before the shared content is opened, and a preference store must be in
// place before an app is built on it. Most tests run a frame after creating objects, so that
// start-up work is done before they look.
void RegisterRenderComponents();
void RegisterPhysicsComponents();

namespace fs = std::filesystem;

namespace {
// A fixed step makes the timing checks repeatable: half a second is 30 ticks however fast the
// machine runs.
constexpr float kSettingsFrame = 1.0f / 60.0f;
constexpr const char* kSettingsToken = "set001";

void RegisterTypes() {
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterUiComponents();
  RegisterAnimatorComponents();
  RegisterAudioComponents();
  RegisterInputComponents();
  RegisterGameTypes();
}

// Counts the attribution events the panel sends.
class SettingsAttribution final : public AttributionService {
 public:
  // The current service is saved before this one takes its place, so the destructor can put it
  // back. The settings map the panel's opening event to a known token, which the test then counts.
  SettingsAttribution() : _previous(Current()) {
    _settings.eventTokens = {{EventCatalogue::TokenKey(AttributionKey::SettingsOpen), kSettingsToken}};
    SetCurrent(this);
  }
  // A local of this type ends with the test body, before the fixture tears the app down, so the
  // app's shutdown already sees the previous service again.
  ~SettingsAttribution() override { SetCurrent(_previous); }
  void Start(const AttributionConfig&) override {}
  bool started() const override { return true; }
  // Repeats are kept, so Count gives how often an event was sent and not just whether it was.
  void TrackEvent(const AttributionEvent& e) override { tokens.push_back(e.token); }
  void TrackAdRevenue(const AttributionAdRevenue&) override {}
  const AttributionSettings& settings() const override { return _settings; }
  int Count(const std::string& token) const { return static_cast<int>(std::count(tokens.begin(), tokens.end(), token)); }

  std::vector<std::string> tokens;

 private:
  AttributionService* _previous;
  AttributionSettings _settings;
};

// Sets a registered field as scene data would.
void SetField(Object* target, const std::string& field, const Value& value) {
  // A failed ASSERT returns from this helper only. The calling test runs on with the field unset,
  // though the failure is recorded.
  const ClassInfo* info = TypeRegistry::Global().FindFor(target);
  ASSERT_NE(info, nullptr);
  const FieldInfo* f = info->FindField(field);
  ASSERT_NE(f, nullptr) << field;
  std::string why;
  ASSERT_TRUE(f->set(target, value, why)) << field << ": " << why;
}

// One run of the app: a world with the systems the two classes use and a
// 1920 x 1080 screen for the panel.
struct MenuApp {
  // The tween, animator and UI systems are handed the world when constructed, so world has to be
  // declared before them. Audio and input are added by hand. The scene is reset before the canvas
  // is created, so the canvas belongs to the fresh scene.
  MenuApp() : tweens(world), animators(world), ui(world) {
    world.ResetActiveScene("Menu");
    world.AddSystem(&audio);
    world.AddSystem(&input);
    ui.SetScreenSize({1920, 1080});
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
  }
  // Members are destroyed in reverse order, so input goes before world. It is taken out here while
  // both still exist.
  ~MenuApp() { world.RemoveSystem(&input); }

  World world;
  AudioSystem audio;
  InputSystem input;
  TweenSystem tweens;
  AnimatorSystem animators;
  UiSystem ui;
  GameObject* canvas = nullptr;
};

// The content folder (and the clips rendered from it) is shared by the whole
// suite; each test gets its own app and an in-memory store.
class SoundSettingsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterTypes();
    content = new AssetDatabase(ZK_SOURCE_CONTENT_DIR);
  }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }

  // The store comes first, so anything the app reads while it is being built finds it. A new
  // memory store for each test keeps one test's volumes out of the next.
  SoundSettingsTest() {
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
    app = std::make_unique<MenuApp>();
  }
  // The reverse of the constructor: the app goes while its store is still set. The log is declared
  // before app, so it still exists during this teardown.
  ~SoundSettingsTest() override {
    app.reset();
    PlayerPrefs::SetStore(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->world.Tick(kSettingsFrame);
  }
  // Adding 0.5 rounds to the nearest frame. 0.5 s divided by 1/60 may come out a hair under 30,
  // and plain truncation would then run 29 frames.
  void Seconds(float s) { Frames(static_cast<int>(s / kSettingsFrame + 0.5f)); }

  // EXPECT is used because an ASSERT cannot return from a function that has a result. A missing
  // prefab is recorded as a failure and comes back as null.
  SoundManager* MakeService() {
    GameObject* go = InstantiatePrefab("SoundManager", {0, 0, 0});
    EXPECT_NE(go, nullptr);
    return go ? go->GetComponent<SoundManager>() : nullptr;
  }
  // The settings prefab under the menu canvas; the panel itself starts closed.
  SettingCtrl* MakePanel() {
    // The prefab root and its child share a name. The controller is on the child, while the root
    // also holds the button that opens it, so going up to the parent reaches both.
    GameObject* root = InstantiatePrefab("SettingsPanel", {0, 0, 0}, app->canvas->transform());
    EXPECT_NE(root, nullptr);
    Transform* panel = root ? root->transform()->Find("SettingsPanel") : nullptr;
    EXPECT_NE(panel, nullptr);
    return panel ? panel->gameObject()->GetComponent<SettingCtrl>() : nullptr;
  }
  // The path is relative to the component's own object. A path that is not found is reported by
  // name before null is returned.
  static GameObject* Child(Component* c, const char* path) {
    Transform* t = c->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : nullptr;
  }
  static Slider* SoundSlider(SettingCtrl* s) { return Child(s, "Panel/RowSound/Slider")->GetComponent<Slider>(); }
  static Slider* MusicSlider(SettingCtrl* s) { return Child(s, "Panel/RowMusic/Slider")->GetComponent<Slider>(); }
  static bool Shown(Component* c, const char* path) { return Child(c, path)->activeSelf(); }

  // Pointer input on the screen, as a finger would give it.
  void Pointer(InputEvent::Type type, Vector2 p) {
    // The event is only queued here. The frame that follows delivers it, so callers can check its
    // effect as soon as this returns.
    app->input.Queue(InputEvent::Pointer(type, p));
    Frames(1);
  }
  // The screen point at fraction t along a slider's track.
  static Vector2 Along(Slider* s, float t) {
    // The track runs in x from corner 0 to corner 3, and y is midway between corners 0 and 1. t is
    // not clamped: on a track from x = 100 to 500, 0.25 gives 200 and -0.2 gives 20, left of the
    // track.
    auto c = s->GetComponent<RectTransform>()->GetScreenCorners();
    return {c[0].x + (c[3].x - c[0].x) * t, (c[0].y + c[1].y) * 0.5f};
  }

  static inline AssetDatabase* content = nullptr;
  LogCapture log;
  std::unique_ptr<MenuApp> app;
};
}  // namespace

// The order matters. Effects are tried while the opening tune is still loaded, so a change of clip
// there could only come from an effect; the tunes are switched afterwards.
TEST_F(SoundSettingsTest, TheShippedServicePlaysEveryEffectAndTuneOnItsOwnSource) {
  SoundManager* sound = MakeService();
  ASSERT_NE(sound, nullptr);
  Frames(1);
  EXPECT_EQ(SoundManager::Instance, sound);
  EXPECT_EQ(sound->gameObject()->scene(), app->world.persistentScene()) << "the service survives scene loads";
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();

  AudioSource* music = sound->AudioMusic();
  AudioSource* effects = sound->AudioSound();
  ASSERT_TRUE(music && effects && sound->AudioRun() && sound->AudioFXBand());
  ASSERT_NE(music->clip(), nullptr);
  EXPECT_EQ(music->clip()->path(), "sounds/music/play.json") << "the app opens in a level, with the play music";
  EXPECT_TRUE(music->isPlaying());

  // Covers the values from 0 up to Jump, so a type numbered after Jump would not be tried. No
  // frame runs inside the loop, so no earlier effect can end and the count must rise by exactly
  // one.
  for (int t = 0; t <= static_cast<int>(SoundType::Jump); ++t) {
    const int before = effects->oneShotCount();
    sound->OnPlaySound(static_cast<SoundType>(t));
    EXPECT_EQ(effects->oneShotCount(), before + 1) << ToString(static_cast<SoundType>(t));
  }
  EXPECT_EQ(effects->clip(), nullptr) << "effects never take the effects source's clip";
  EXPECT_EQ(music->clip()->path(), "sounds/music/play.json") << "effects leave the music alone";

  struct Tune {
    const char* what;
    std::function<void()> play;
    std::vector<std::string> clips;
  };
  // clips is the full set of tunes a call may choose from. Band music has two, the others one.
  const Tune tunes[] = {
      {"menu", [&] { sound->OnPlayMusicMenu(false); }, {"sounds/music/menu.json"}},
      {"play", [&] { sound->OnPlayMusicInGame(); }, {"sounds/music/play.json"}},
      {"band", [&] { sound->OnPlayMusicMenu(true); }, {"sounds/music/band_1.json", "sounds/music/band_2.json"}},
  };
  for (const Tune& tune : tunes) {
    std::set<std::string> heard;
    // Band music has to produce both tunes within 40 plays. If each came up with even odds, the
    // chance of missing one would be 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
      tune.play();
      ASSERT_NE(music->clip(), nullptr) << tune.what;
      EXPECT_TRUE(music->isPlaying()) << tune.what;
      // Checked before the frame below, which moves the music on. The next play therefore has to
      // rewind it to reach exactly 0 again.
      EXPECT_EQ(music->time(), 0.0f) << tune.what << " plays from its start";
      heard.insert(music->clip()->path());
      Frames(1);
    }
    // Comparing whole sets fails both for a tune that should not be heard and for a listed one
    // that never was.
    EXPECT_EQ(heard, std::set<std::string>(tune.clips.begin(), tune.clips.end())) << tune.what;
  }

  sound->OnPlaySoundRun(true);
  EXPECT_TRUE(sound->AudioRun()->isPlaying());
  EXPECT_EQ(sound->AudioRun()->clip()->path(), "sounds/music/run_loop.json");
  sound->OnPlaySoundRun(false);
  EXPECT_FALSE(sound->AudioRun()->isPlaying());
  sound->OnPlayMusic(false);
  EXPECT_FALSE(music->isPlaying());
  sound->OnPlayMusic(true);
  EXPECT_TRUE(music->isPlaying());

  // No frame runs between the jingles, so a count of 1 means the earlier one was cut off and did
  // not merely finish.
  for (int id = 2; id <= 5; ++id) {
    sound->OnPlayFXBand(id);
    EXPECT_EQ(sound->AudioFXBand()->oneShotCount(), 1) << "jingle " << id << " replaces the one before";
    EXPECT_TRUE(sound->IsDucking());
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();
}

TEST_F(SoundSettingsTest, OneShotsOverlapOnTheEffectsSourceWhileTheMusicPlaysOn) {
  SoundManager* sound = MakeService();
  // The music needs time to start and then move on, because the later check compares against a
  // position above 0.
  Frames(2);
  AudioSource* music = sound->AudioMusic();
  const float musicTime = music->time();
  ASSERT_GT(musicTime, 0.0f);
  sound->OnPlaySound(SoundType::CountCoin);
  sound->OnPlaySound(SoundType::CountCoin);
  sound->OnPlaySoundJump();
  EXPECT_EQ(sound->AudioSound()->oneShotCount(), 3) << "each effect sounds over those still playing";
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_GT(music->time(), musicTime) << "the music goes on under the effects";
  EXPECT_EQ(music->oneShotCount(), 0);
  Seconds(3.0f);
  EXPECT_EQ(sound->AudioSound()->oneShotCount(), 0) << "short effects end on their own";
}

// Volume and switch are separate states. Setting a volume also sets the switch, on above 0 and off
// at 0, but turning the switch leaves the volume as it was.
TEST_F(SoundSettingsTest, TheSoundVolumeDecidesTheSwitchAndTheSwitchDecidesTheEffects) {
  SoundManager* sound = MakeService();
  Frames(1);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool switchOn;
    float volume;  // of the effects and the run sound
  };
  // The steps run in order on one service, so each starts from the state the last one left. That
  // is how "switch on" shows 0.4 surviving the off state. Values out of range are clamped: 3
  // becomes 1, and -1 becomes 0 and so switches effects off.
  const Step steps[] = {
      {"start", [] {}, true, 1.0f},
      {"slider to 0", [&] { sound->OnSetVolumSound(0.0f); }, false, 0.0f},
      {"slider to 0.4", [&] { sound->OnSetVolumSound(0.4f); }, true, 0.4f},
      {"switch off", [&] { sound->OnTurnSound(false); }, false, 0.4f},
      {"switch on", [&] { sound->OnTurnSound(true); }, true, 0.4f},
      {"slider past the end", [&] { sound->OnSetVolumSound(3.0f); }, true, 1.0f},
      {"slider below 0", [&] { sound->OnSetVolumSound(-1.0f); }, false, 0.0f},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(sound->IsTurnSound(), s.switchOn) << s.what;
    EXPECT_FLOAT_EQ(sound->AudioSound()->volume(), s.volume) << s.what;
    EXPECT_FLOAT_EQ(sound->AudioRun()->volume(), s.volume) << s.what;
    // Clears the effects of the step before, so the count covers just the three calls below.
    // Otherwise the three from "start" would still be counted at "slider to 0", where none are
    // expected.
    sound->AudioSound()->Stop();
    sound->OnPlaySound(SoundType::Click);
    sound->OnPlaySoundJump();
    sound->OnPlaySoundLand();
    EXPECT_EQ(sound->AudioSound()->oneShotCount(), s.switchOn ? 3 : 0) << s.what;
  }
}

TEST_F(SoundSettingsTest, MissingClipsAndBadIdsWarnOnceAndStaySilent) {
  GameObject* go = GameObject::Create("Sound");
  // No field names this source. The service has to pick up the one on its own object, which the
  // later check that the music is playing confirms.
  AudioSource* music = go->AddComponent<AudioSource>();
  AudioSource* effects = GameObject::Create("Effects", go->transform())->AddComponent<AudioSource>();
  AudioSource* band = GameObject::Create("Band", go->transform())->AddComponent<AudioSource>();
  SoundManager* sound = go->AddComponent<SoundManager>();
  AudioClip beep("beep", std::vector<float>(4410, 0.5f));
  AudioClip tune("tune", std::vector<float>(44100, 0.25f));
  // Fall has a row with an empty clip and Jump has a complete one, while TNT has no row at all.
  // That separates the two warnings for effects and leaves one effect that must still work.
  Value table = Value::MakeList({
      Value::MakeStruct({{"Name", Value::MakeString("no clip")}, {"Audio", Value::MakeAsset(nullptr)},
                         {"Type", Value::MakeInt(static_cast<int>(SoundType::Fall))}}),
      Value::MakeStruct({{"Name", Value::MakeString("jump")}, {"Audio", Value::MakeAsset(&beep)},
                         {"Type", Value::MakeInt(static_cast<int>(SoundType::Jump))}}),
  });
  // The fields are filled in before the first frame, so the service starts with them. _audioRun is
  // left unset, which is what the warning checked after that frame is about.
  SetField(sound, "_listAudio", table);
  SetField(sound, "_audioSound", Value::MakeObject(effects));
  SetField(sound, "_audioFXband", Value::MakeObject(band));
  SetField(sound, "_audioGamePlay", Value::MakeAsset(&tune));
  // Three empty entries make index 2 a real place without a clip, while 9 and -1 fall outside the
  // list. All three must give the same kind of warning.
  SetField(sound, "_listMusicBand", Value::MakeList({Value::MakeAsset(nullptr), Value::MakeAsset(nullptr),
                                                     Value::MakeAsset(nullptr)}));
  Frames(1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"_audioRun is not set"})) << log.Dump();
  sound->OnPlayMusicInGame();
  ASSERT_TRUE(music->isPlaying());

  struct Case {
    const char* what;
    std::function<void()> act;
    std::string warning;
    bool musicStops;
  };
  // musicStops marks the calls that ask for a tune that is not there. These must leave silence,
  // not the old tune playing on. An empty warning text means that the log is not checked for that
  // case.
  const Case cases[] = {
      {"a type without a row", [&] { sound->OnPlaySound(SoundType::TNT); }, "no clip for TNT", false},
      {"a row without a clip", [&] { sound->OnPlaySound(SoundType::Fall); }, "the Fall entry of _listAudio has no clip",
       false},
      {"a jingle without a clip", [&] { sound->OnPlayFXBand(2); }, "no clip at 2", false},
      {"a jingle past the list", [&] { sound->OnPlayFXBand(9); }, "no clip at 9", false},
      {"a negative jingle", [&] { sound->OnPlayFXBand(-1); }, "no clip at -1", false},
      {"no run source", [&] { sound->OnPlaySoundRun(true); }, "", false},
      {"band music without its tunes", [&] { sound->OnPlayMusicMenu(true); }, "a band tune", true},
      {"no menu music", [&] { sound->OnPlayMusicMenu(false); }, "_audioMenu has no clip", true},
  };
  for (const Case& c : cases) {
    // Starts the music again, because a case that stops it would otherwise decide the result of
    // the next one.
    sound->OnPlayMusicInGame();
    // Three calls but one expected warning shows that repeats are not logged. The count covers the
    // whole log of this test, so each warning text must belong to one case only.
    for (int i = 0; i < 3; ++i) c.act();
    EXPECT_EQ(effects->oneShotCount(), 0) << c.what;
    EXPECT_EQ(band->oneShotCount(), 0) << c.what;
    EXPECT_FALSE(sound->IsDucking()) << c.what;
    EXPECT_EQ(music->isPlaying(), !c.musicStops) << c.what;
    if (!c.warning.empty()) {
      EXPECT_EQ(log.Count(LogLevel::Warning, {c.warning}), 1) << c.what << "\n" << log.Dump();
    }
  }
  sound->OnPlaySound(SoundType::Jump);
  EXPECT_EQ(effects->oneShotCount(), 1) << "a good row still plays";
}

TEST_F(SoundSettingsTest, ABandJingleDucksTheMusicAndReturnsToTheStoredVolume) {
  SoundManager* sound = MakeService();
  SettingCtrl* panel = MakePanel();
  panel->gameObject()->SetActive(true);
  Frames(1);
  // Setting the slider stores 0.3 and passes it to the service at once, with no frame in between.
  // The stored value is what the music must return to.
  MusicSlider(panel)->SetValue(0.3f);
  AudioSource* music = sound->AudioMusic();
  ASSERT_FLOAT_EQ(music->volume(), 0.3f);

  const AudioClip* jingle = AudioClips::Get("music/jingle_3");
  ASSERT_NE(jingle, nullptr);
  const float length = jingle->length();
  sound->OnPlayFXBand(3);
  EXPECT_EQ(sound->AudioFXBand()->oneShotCount(), 1);
  float lowest = 1.0f;
  // Time since the jingle began. It runs on through both loops, so the second starts where the
  // first stopped.
  float t = 0;
  // Falls by 1 a second: 0.3 -> 0.1 in about 0.2 s.
  for (; t < 0.4f; t += kSettingsFrame) {
    Frames(1);
    lowest = std::min(lowest, music->volume());
  }
  EXPECT_LE(lowest, 0.1f);
  // One step at this rate is 1/60, about 0.017, so the fall may overshoot a little. Two steps of
  // room put the lower limit near 0.067.
  EXPECT_GT(lowest, 0.1f - 2 * kSettingsFrame) << "it stops at 0.1 or just below";
  // Low while the jingle plays and one second more.
  for (; t < length + 0.9f; t += kSettingsFrame) {
    Frames(1);
    ASSERT_LE(music->volume(), 0.1f) << "at " << t << " s of a " << length << " s jingle";
  }
  // About 0.1 s of low time is left. If the music rises as fast as it fell, 0.1 to 0.3 takes 0.2 s
  // more, which leaves around half a second to show that it stays at 0.3.
  Seconds(0.8f);
  EXPECT_FLOAT_EQ(music->volume(), 0.3f) << "back at the stored volume, not a frame's step past it";
  EXPECT_FALSE(sound->IsDucking());

  // Moved while the music is low: it comes back to the new stored value.
  sound->OnPlayFXBand(2);
  Seconds(0.5f);
  MusicSlider(panel)->SetValue(0.8f);
  // The slider has just set the source itself to 0.8, so the volume is lowered by hand. Without
  // this the final check would pass even if nothing brought the music back up.
  music->SetVolume(0.05f);  // as the ducking left it
  Seconds(AudioClips::Get("music/jingle_2")->length() + 2.5f);
  EXPECT_FLOAT_EQ(music->volume(), 0.8f);
}

TEST_F(SoundSettingsTest, TwoQuickJinglesKeepTheMusicLowUntilTheSecondHasEnded) {
  SoundManager* sound = MakeService();
  Frames(1);
  AudioSource* music = sound->AudioMusic();
  const float first = AudioClips::Get("music/jingle_4")->length();
  const float second = AudioClips::Get("music/jingle_5")->length();
  sound->OnPlayFXBand(4);
  // This lands inside the extra second of quiet after the first jingle. If the second jingle did
  // not restart the wait, the music would begin to rise about 0.5 s into it.
  Seconds(first + 0.5f);  // the first jingle is over, its tail is not
  sound->OnPlayFXBand(5);
  for (float t = 0; t < second + 0.9f; t += kSettingsFrame) {
    Frames(1);
    ASSERT_LE(music->volume(), 0.1f) << t << " s into the second jingle";
  }
  // Covers the last 0.1 s of quiet and the rise from about 0.1 to 1, which takes some 0.9 s at one
  // unit a second.
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(music->volume(), 1.0f) << "the stored volume, never set: 1";
}

TEST_F(SoundSettingsTest, SlidersStoreEveryChangeAndDriveTheServiceAndTheIcons) {
  SoundManager* sound = MakeService();
  SettingCtrl* panel = MakePanel();
  Frames(1);
  // Opened from the settings button, as the player opens it.
  GameObject* button = Child(panel->transform()->parent(), "BtnSettings");
  auto corners = button->GetComponent<RectTransform>()->GetScreenCorners();
  // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the button.
  const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
  Pointer(InputEvent::Type::PointerDown, centre);
  Pointer(InputEvent::Type::PointerUp, centre);
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  // Lets the opening animation run before the sliders' screen corners are read for the drag.
  Seconds(0.5f);

  // volume is a function so that the source is read afresh at each step. A plain number would hold
  // the value from before the drag.
  struct Row {
    const char* what;
    Slider* slider;
    const char* key;
    std::function<float()> volume;
    const char* iconOn;
    const char* iconOff;
  };
  const Row rows[] = {
      {"sound", SoundSlider(panel), SoundManager::KEY_VOLUME_SOUND, [&] { return sound->AudioSound()->volume(); },
       "Panel/RowSound/IcOn", "Panel/RowSound/IcOff"},
      {"music", MusicSlider(panel), SoundManager::KEY_VOLUME_MUSIC, [&] { return sound->AudioMusic()->volume(); },
       "Panel/RowMusic/IcOn", "Panel/RowMusic/IcOff"},
  };
  for (const Row& r : rows) {
    // For the music row this also shows that dragging the sound slider left the music key alone.
    EXPECT_FALSE(PlayerPrefs::HasKey(r.key)) << r.what << ": opening writes nothing";
    // Press at a quarter of the track, drag to the left end, then to 0.6.
    const std::pair<float, float> drag[] = {{0.25f, 0.25f}, {-0.2f, 0.0f}, {0.6f, 0.6f}};
    Pointer(InputEvent::Type::PointerDown, Along(r.slider, drag[0].first));
    // Each pair is the place on the track and the value expected there; -0.2 lies off the left end
    // and must give 0. Step 0 checks the press itself, so no move is sent for it.
    for (size_t i = 0; i < std::size(drag); ++i) {
      if (i > 0) Pointer(InputEvent::Type::PointerMove, Along(r.slider, drag[i].first));
      const float want = drag[i].second;
      EXPECT_NEAR(r.slider->value(), want, 0.02f) << r.what << " step " << i;
      // The slider may be up to 0.02 from the aimed value, but store and service must match the
      // slider itself. The default of -1 is no slider value here, so a missing key cannot pass.
      EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(r.key, -1.0f), r.slider->value()) << r.what << " stored at step " << i;
      EXPECT_FLOAT_EQ(r.volume(), r.slider->value()) << r.what << " step " << i;
      EXPECT_EQ(Shown(panel, r.iconOn), want != 0.0f) << r.what << " step " << i;
      EXPECT_EQ(Shown(panel, r.iconOff), want == 0.0f) << r.what << " step " << i;
    }
    Pointer(InputEvent::Type::PointerUp, Along(r.slider, 0.6f));
  }
  // The drag went through 0, which switches effects off, and ended near 0.6. The switch must have
  // come back on with it.
  EXPECT_TRUE(sound->IsTurnSound());
  SoundSlider(panel)->SetValue(0.0f);
  EXPECT_FALSE(sound->IsTurnSound()) << "the sound slider at 0 switches effects off";
  sound->OnPlaySound(SoundType::Click);
  EXPECT_EQ(sound->AudioSound()->oneShotCount(), 0);
}

TEST_F(SoundSettingsTest, OpeningShowsTheStoredStateWithoutWritingOrChangingAnything) {
  struct Case {
    const char* what;
    bool hasSound, hasMusic, hasVibrate;
    float sound, music;
    int vibrate;
  };
  const Case cases[] = {
      {"fresh install", false, false, false, 0, 0, 0},
      {"stored values", true, true, true, 0.5f, 0.0f, 1},
      {"vibration off", true, true, true, 0.0f, 0.7f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one app and one store, so values left by the case before are cleared first.
    PlayerPrefs::DeleteAll();
    if (c.hasSound) PlayerPrefs::SetFloat(SoundManager::KEY_VOLUME_SOUND, c.sound);
    if (c.hasMusic) PlayerPrefs::SetFloat(SoundManager::KEY_VOLUME_MUSIC, c.music);
    if (c.hasVibrate) PlayerPrefs::SetInt(SettingCtrl::KEY_VIBRATE, c.vibrate);
    const auto before = PlayerPrefs::Store().List().size();
    SoundManager* sound = MakeService();
    Frames(1);
    // 0.9 differs from every sound value the panel shows in these cases (1, 0.5 and 0). If opening
    // the panel pushed its slider value to the service, the volume would visibly change.
    sound->OnSetVolumSound(0.9f);  // a volume the panel's start must not touch
    SettingCtrl* panel = MakePanel();
    panel->gameObject()->SetActive(true);
    Frames(2);
    // A volume that was never stored is shown as 1, so a fresh install has both sliders full and
    // both "on" icons visible.
    const float soundShown = c.hasSound ? c.sound : 1.0f, musicShown = c.hasMusic ? c.music : 1.0f;
    EXPECT_FLOAT_EQ(SoundSlider(panel)->value(), soundShown);
    EXPECT_FLOAT_EQ(MusicSlider(panel)->value(), musicShown);
    EXPECT_EQ(Shown(panel, "Panel/RowSound/IcOn"), soundShown != 0.0f);
    EXPECT_EQ(Shown(panel, "Panel/RowSound/IcOff"), soundShown == 0.0f);
    EXPECT_EQ(Shown(panel, "Panel/RowMusic/IcOn"), musicShown != 0.0f);
    EXPECT_EQ(Shown(panel, "Panel/RowMusic/IcOff"), musicShown == 0.0f);
    EXPECT_EQ(Shown(panel, "Panel/RowVibrate/BtnVibrateOn"), c.vibrate != 0);
    EXPECT_EQ(Shown(panel, "Panel/RowVibrate/BtnVibrateOff"), c.vibrate == 0);
    EXPECT_EQ(PlayerPrefs::Store().List().size(), before) << "nothing written";
    EXPECT_FLOAT_EQ(sound->AudioSound()->volume(), 0.9f) << "no volume changed";
    Object::Destroy(sound->gameObject());
    // Destroys the prefab root, which takes the panel and its opening button with it. The frame
    // below lets this happen before the next case makes its own pair.
    Object::Destroy(panel->transform()->parent()->gameObject());
    Frames(1);
  }
}

TEST_F(SoundSettingsTest, VibrationButtonsSwapAndStoreTheSwitch) {
  SettingCtrl* panel = MakePanel();
  panel->gameObject()->SetActive(true);
  Frames(1);
  auto on = [&] { return Child(panel, "Panel/RowVibrate/BtnVibrateOn"); };
  auto off = [&] { return Child(panel, "Panel/RowVibrate/BtnVibrateOff"); };
  EXPECT_FALSE(PlayerPrefs::HasKey(SettingCtrl::KEY_VIBRATE));
  EXPECT_FALSE(on()->activeSelf()) << "vibration starts off";
  EXPECT_TRUE(off()->activeSelf());
  // The visible button shows the present state and clicking it changes to the other, so the "off"
  // button is the one that turns vibration on.
  off()->GetComponent<Button>()->Click();
  EXPECT_EQ(PlayerPrefs::GetInt(SettingCtrl::KEY_VIBRATE, -1), 1);
  EXPECT_TRUE(on()->activeSelf());
  EXPECT_FALSE(off()->activeSelf());
  on()->GetComponent<Button>()->Click();
  // The default of -1 tells a stored 0 apart from a missing key: switching off must write a value,
  // not remove it.
  EXPECT_EQ(PlayerPrefs::GetInt(SettingCtrl::KEY_VIBRATE, -1), 0);
  EXPECT_FALSE(on()->activeSelf());
  EXPECT_TRUE(off()->activeSelf());
}

TEST_F(SoundSettingsTest, EveryOpeningAnimatesInAndIsReportedAndCloseHidesThroughTheAnimation) {
  // Installed before the panel exists, so that its first opening is already counted.
  SettingsAttribution attribution;
  SettingCtrl* panel = MakePanel();
  Frames(1);
  EXPECT_EQ(attribution.Count(kSettingsToken), 0) << "a closed panel reports nothing";
  Animator* anim = panel->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  GameObject* close = Child(panel, "Panel/BtnClose");
  // Going round three times shows that the event is sent at each opening, not just the first, and
  // that a panel hidden by its animation can be opened again.
  for (int opening = 1; opening <= 3; ++opening) {
    panel->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(anim->currentStateName(), "show") << "opening " << opening;
    EXPECT_EQ(attribution.Count(kSettingsToken), opening);
    Seconds(0.5f);
    close->GetComponent<Button>()->Click();
    Frames(2);
    EXPECT_EQ(anim->currentStateName(), "hide");
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the panel waits for its hide animation";
    // The click only starts the hide animation. The panel object turns inactive when that
    // animation ends, well within these 30 frames.
    Seconds(0.5f);
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "the hide animation ends with OnHide";
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();
}

TEST_F(SoundSettingsTest, WithoutSoundServiceOrAnimatorThePanelStillWorks) {
  SettingCtrl* panel = MakePanel();
  // Removed while the panel is still closed, with a frame to let it go, so the first opening
  // already finds no animator.
  Object::Destroy(panel->GetComponent<Animator>());
  Frames(1);
  panel->gameObject()->SetActive(true);
  Frames(1);
  ASSERT_EQ(SoundManager::Instance, nullptr);
  SoundSlider(panel)->SetValue(0.2f);
  MusicSlider(panel)->SetValue(0.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundManager::KEY_VOLUME_SOUND, -1), 0.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundManager::KEY_VOLUME_MUSIC, -1), 0.0f);
  EXPECT_TRUE(Shown(panel, "Panel/RowMusic/IcOff"));
  Child(panel, "Panel/BtnClose")->GetComponent<Button>()->Click();
  // Checked straight after the click with no frame between, so the closing has to happen within
  // the click itself.
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "without its animation the panel closes at once";
}

TEST_F(SoundSettingsTest, VolumesAndVibrationSurviveARestart) {
  struct Run {
    const char* what;
    // The moves are made in order and a slider may appear twice, in which case the last value
    // counts: music goes to 0.8, then 0.65, and 0.65 must return.
    std::vector<std::pair<const char*, float>> moves;  // slider ("sound"/"music") and value
    bool vibrate;
    float sound, music;  // after the restart
  };
  const Run runs[] = {
      {"both moved", {{"sound", 0.35f}, {"music", 0.8f}, {"music", 0.65f}}, true, 0.35f, 0.65f},
      {"only sound moved", {{"sound", 0.0f}}, false, 0.0f, 1.0f},
      {"nothing moved", {}, false, 1.0f, 1.0f},
  };
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("zk-sound-" + std::to_string(::getpid()));
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    fs::remove_all(dir);
    app.reset();
    PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback(dir.string()));
    app = std::make_unique<MenuApp>();
    MakeService();
    SettingCtrl* panel = MakePanel();
    panel->gameObject()->SetActive(true);
    Frames(1);
    for (auto [which, v] : run.moves) (std::string(which) == "sound" ? SoundSlider(panel) : MusicSlider(panel))->SetValue(v);
    if (run.vibrate) Child(panel, "Panel/RowVibrate/BtnVibrateOff")->GetComponent<Button>()->Click();
    Frames(1);

    // The app is gone (nothing is saved at shutdown) and starts again.
    app.reset();
    // Opening the same folder again gives a new store object, so the values checked below have to
    // come from what was written to disk before the app went.
    PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback(dir.string()));
    app = std::make_unique<MenuApp>();
    SoundManager* sound = MakeService();
    panel = MakePanel();
    panel->gameObject()->SetActive(true);
    Frames(1);
    // Settings that were not moved come back at their defaults: volume 1 and vibration off.
    EXPECT_FLOAT_EQ(sound->AudioSound()->volume(), run.sound);
    EXPECT_FLOAT_EQ(sound->AudioRun()->volume(), run.sound);
    EXPECT_FLOAT_EQ(sound->AudioMusic()->volume(), run.music);
    EXPECT_FLOAT_EQ(SoundSlider(panel)->value(), run.sound);
    EXPECT_FLOAT_EQ(MusicSlider(panel)->value(), run.music);
    EXPECT_EQ(Shown(panel, "Panel/RowVibrate/BtnVibrateOn"), run.vibrate);
    EXPECT_EQ(Shown(panel, "Panel/RowVibrate/BtnVibrateOff"), !run.vibrate);
  }
  app.reset();
  // The memory store takes the place of the one on disk before its folder is deleted, and the
  // fixture's destructor still finds a store in place.
  PlayerPrefs::SetStore(MakeMemoryPrefsStore());
  fs::remove_all(dir);
}

// Instance follows the newest service. A service being destroyed may clear it only while it still
// points to that service, otherwise removing the older one would silence the newer.
TEST_F(SoundSettingsTest, TheServiceCreatedLastAnswersAndAnOlderOneGoingAwayLeavesIt) {
  SoundManager* older = MakeService();
  SoundManager* newer = MakeService();
  Frames(1);
  EXPECT_EQ(SoundManager::Instance, newer);
  Object::Destroy(older->gameObject());
  Frames(1);
  EXPECT_EQ(SoundManager::Instance, newer);
  Object::Destroy(newer->gameObject());
  Frames(1);
  EXPECT_EQ(SoundManager::Instance, nullptr) << "callers then skip their sound";
}
