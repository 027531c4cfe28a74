// Audio sources keep their state and play position from real frame time, with
// no sound device at all.
#include <cmath>

#include "AudioTestSupport.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/time.h"

namespace {

// Steps clips and sources through frames by hand and checks their state after each step. Most
// tests run on the AudioWorld fixture under the name AudioSourceTest: MakeSource configures a
// source while its object is inactive and then activates it, and Frames ticks the world a quarter
// second at a time. The tests add those quarters up against clips of 1, 2 or 4 seconds to predict
// the play position. The clip format tests need no world, and the last test builds its own,
// because there the source must exist before the audio system does.
TEST(AudioClipTest, LengthFollowsSamplesRateAndChannels) {
  struct Case {
    size_t samples;
    int rate;
    int channels;
    int frames;
    float seconds;
  } cases[] = {
      {22050, 44100, 1, 22050, 0.5f},
      {88200, 44100, 2, 44100, 1.0f},
      {12001, 8000, 2, 6000, 0.75f},  // an odd stereo count loses its half frame
      {0, 44100, 1, 0, 0.0f},
  };
  for (const Case& c : cases) {
    AudioClip clip("c", std::vector<float>(c.samples, 0.1f), c.rate, c.channels);
    EXPECT_EQ(clip.samples(), c.frames) << c.samples << " samples, " << c.channels << " channels";
    // The length comes from whole frames, not raw samples: 12001 stereo samples give 6000 frames,
    // and 6000 / 8000 is 0.75 s.
    EXPECT_FLOAT_EQ(clip.length(), c.seconds);
    EXPECT_EQ(clip.name(), "c");
  }
}

TEST(AudioClipTest, NonsenseFormatIsCorrectedWithAWarning) {
  // Must exist before the clip, since the warning is logged while the clip is being constructed.
  AudioLogCapture log;
  AudioClip clip("odd", std::vector<float>(100, 0.0f), 0, 5);
  EXPECT_EQ(clip.frequency(), 44100);
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioClip 'odd'"));
}

using AudioSourceTest = AudioWorld;

TEST_F(AudioSourceTest, PlayAdvancesFromTheNextFrameAndStopsAtTheEnd) {
  auto clip = MakeClip("one", 1.0);
  AudioSource* s = MakeSource("Src", clip.get());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  world.Tick(kFrame);  // Play came before this frame: it counts
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  Frames(2);
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  EXPECT_TRUE(s->isPlaying());
  // The fourth quarter reaches 1.0 s, the clip's full length. A finished source goes back to 0
  // instead of resting at its end.
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

// A behaviour that starts its source in Update, as game code does.
class PlaysInUpdate : public Behaviour {
 public:
  AudioSource* source = nullptr;
  bool play = false;
  void Update() override {
    if (play) source->Play();
    // Cleared so that Play runs in one frame only. Left set, the second tick would restart the
    // clip and the position would never reach 0.25.
    play = false;
  }
};

TEST_F(AudioSourceTest, AClipStartedInAFrameBeginsCountingInTheNext) {
  auto clip = MakeClip("one", 1.0);
  AudioSource* s = MakeSource("Src", clip.get());
  auto* b = s->gameObject()->AddComponent<PlaysInUpdate>();
  b->source = s;
  b->play = true;
  // Play is called from inside this tick, so the tick's own quarter second is not credited to the
  // clip.
  world.Tick(kFrame);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
}

TEST_F(AudioSourceTest, LoopWrapsAroundAndKeepsPlaying) {
  auto clip = MakeClip("loop", 1.0);
  AudioSource* s = MakeSource("Src", clip.get());
  s->SetLoop(true);
  s->Play();
  // Five quarters make 1.25 s, which in a 1 s clip is 0.25 s into the second pass.
  Frames(5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  // 0.25 + 1.5 = 1.75 s, so the remainder after the wrap is 0.75. The overshoot is kept, not
  // dropped to 0.
  world.Tick(1.5f);  // a long frame wraps past the end once more
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
}

TEST_F(AudioSourceTest, StopPauseUnPauseAndReplay) {
  auto clip = MakeClip("two", 2.0);
  AudioSource* s = MakeSource("Src", clip.get());
  s->Play();
  Frames(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  Frames(3);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);  // held while paused
  s->UnPause();
  Frames(1);
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  // The source is still playing at 0.75 here, so Play on a running source rewinds it.
  s->Play();  // restarts from the beginning
  EXPECT_EQ(s->time(), 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
  EXPECT_EQ(s->time(), 0.0f);
  Frames(2);
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, SetTimeMovesThePositionWithinTheClip) {
  auto clip = MakeClip("two", 2.0);
  AudioSource* s = MakeSource("Src", clip.get());
  // Play keeps a position set while stopped, unlike Play on a running source, which goes back to
  // 0.
  s->SetTime(1.5f);  // while stopped: where the next Play starts
  s->Play();
  EXPECT_FLOAT_EQ(s->time(), 1.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(s->time(), 1.75f);
  s->SetTime(9.0f);  // clamped to the end: finished by the next frame
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  auto music = MakeClip("music", 4.0);
  auto shortShot = MakeClip("short", 0.5);
  auto longShot = MakeClip("long", 1.0);
  AudioSource* s = MakeSource("Src", music.get());
  s->Play();
  s->PlayOneShot(shortShot.get());
  s->PlayOneShot(longShot.get(), 0.5f);
  Frames(1);
  // The same clip again while its first shot still sounds: it gets an entry of its own. Started at
  // 0.25 s, it ends at 0.75 s, one frame after the first.
  s->PlayOneShot(shortShot.get());
  EXPECT_EQ(s->oneShotCount(), 3);
  Frames(1);  // the first short one ends
  EXPECT_EQ(s->oneShotCount(), 2);
  Frames(1);  // the second short one ends
  EXPECT_EQ(s->oneShotCount(), 1);
  Frames(1);  // the long one ends
  EXPECT_EQ(s->oneShotCount(), 0);
  // One-shots leave the clip alone.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 1.0f);
  EXPECT_EQ(s->clip(), music.get());
}

TEST_F(AudioSourceTest, OneShotsPlayOnASourceWithoutClipAndStopWithIt) {
  auto shot = MakeClip("shot", 1.0);
  AudioSource* s = MakeSource("Src", nullptr);
  s->PlayOneShot(shot.get());
  s->PlayOneShot(shot.get());
  // isPlaying answers for the source's own clip only, so sounding one-shots do not make it true.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 2);
  s->Stop();
  EXPECT_EQ(s->oneShotCount(), 0);
  // A null clip is ignored and adds no entry to the count.
  s->PlayOneShot(nullptr);
  EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, KeepsPlayingWhileTheTimeScaleIsZero) {
  auto clip = MakeClip("one", 1.0);
  AudioSource* s = MakeSource("Src", clip.get());
  s->Play();
  // Scaled time now stands still, yet two frames still move the clip by 0.5 s.
  Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  // The scale is set through a static call and outlives this test's world, so it is put back for
  // the tests that follow.
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySource) {
  auto clip = MakeClip("one", 1.0);
  AudioSource* a = MakeSource("A", clip.get());
  AudioSource* b = MakeSource("B", clip.get());
  a->Play();
  b->Play();
  b->PlayOneShot(clip.get());
  Frames(1);
  // Set for the listener, not for a source, so it holds both sources and the one-shot at once.
  AudioListener::SetPause(true);
  Frames(3);
  EXPECT_FLOAT_EQ(a->time(), 0.25f);
  EXPECT_FLOAT_EQ(b->time(), 0.25f);
  // Had the shot run on, 0.25 s plus three more frames would have ended its 1 s clip, so a count
  // of 1 shows that it was held too.
  EXPECT_EQ(b->oneShotCount(), 1);
  AudioListener::SetPause(false);
  Frames(1);
  EXPECT_FLOAT_EQ(a->time(), 0.5f);
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakeStartsAgain) {
  auto clip = MakeClip("one", 1.0);
  AudioSource* s = MakeSource("Src", clip.get(), /*playOnAwake=*/true);
  // No Play call was made: MakeSource activates the object last, when the clip and the flag are
  // already set, and that activation starts it.
  EXPECT_TRUE(s->isPlaying());
  s->PlayOneShot(clip.get());
  Frames(1);
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0);
  // Reactivation begins a fresh play from 0, not from the 0.25 s reached before. The one-shot is
  // not brought back.
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAnInactiveSourceWarnsAndDoesNothing) {
  auto clip = MakeClip("one", 1.0);
  AudioSource* s = MakeSource("Quiet", clip.get());
  s->gameObject()->SetActive(false);
  AudioLogCapture log;
  // Refused, not put off until activation. The warning carries the game object's name so that the
  // source can be found.
  s->Play();
  s->PlayOneShot(clip.get());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on 'Quiet'"));
}

TEST_F(AudioSourceTest, ChangingTheClipStopsItAndAFreedClipGoesQuiet) {
  auto a = MakeClip("a", 1.0);
  auto b = MakeClip("b", 1.0);
  AudioSource* s = MakeSource("Src", a.get());
  s->Play();
  Frames(1);
  s->SetClip(b.get());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  s->Play();
  s->PlayOneShot(a.get());
  // Both clips are freed while in use, one as the source's clip and one as a one-shot. The test
  // owns them, so the source has to drop both by the next frame.
  b.reset();
  a.reset();
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->clip(), nullptr);
  EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndSourcesKeepTheirOwn) {
  auto clip = MakeClip("one", 1.0);
  AudioSource* a = MakeSource("A", clip.get());
  AudioSource* b = MakeSource("B", clip.get());
  a->SetVolume(0.3f);
  // Volume is kept within 0 to 1: 7 becomes 1 and -1 becomes 0, while the other source stays at
  // 0.3.
  b->SetVolume(7.0f);
  EXPECT_FLOAT_EQ(a->volume(), 0.3f);
  EXPECT_FLOAT_EQ(b->volume(), 1.0f);
  b->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(b->volume(), 0.0f);
  EXPECT_FLOAT_EQ(a->volume(), 0.3f);
}

TEST(AudioSystemTest, AdoptsSourcesThatWereLiveBeforeItAndLetsGoWhenDestroyed) {
  World world;
  world.ResetActiveScene("Late");
  auto clip = MakeClip("one", 1.0);
  GameObject* go = GameObject::Create("Src");
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(clip.get());
  // Played before any audio system exists. The source must remember this so that the system can
  // pick it up when added.
  s->Play();
  {
    AudioSystem audio;
    world.AddSystem(&audio);
    EXPECT_EQ(audio.sourceCount(), 1);
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    // The world was given the system's address, so it has to let go before the block ends and the
    // system is destroyed.
    world.RemoveSystem(&audio);
  }
  // No system: the source is left as it was, and destroying it is safe.
  world.Tick(0.25f);
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  Object::Destroy(go);
  // Gives the world a frame after Destroy, with no audio system left to hear of it.
  world.Tick(0.25f);
}

}  // namespace
