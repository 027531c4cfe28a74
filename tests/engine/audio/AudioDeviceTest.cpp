// Sources on a real mixer (SDL's "dummy" output: no speakers, the same
// SDL_mixer channels), and the same state and time when no device opens.
#include <stdlib.h>

#include <chrono>
#include <future>
#include <thread>

#include "AudioTestSupport.h"

namespace {

// Selects an SDL audio driver for the test's lifetime.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = getenv("SDL_AUDIODRIVER")) _old = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (_old.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
  }

 private:
  std::string _old;
};

class AudioDeviceTest : public AudioWorld {
 protected:
  AudioDriver _driver{"dummy"};
};

TEST_F(AudioDeviceTest, EachPlayingVoiceHasAChannelWithItsSourcesVolume) {
  AudioLogCapture log;
  ASSERT_TRUE(audio.OpenDevice()) << "the dummy driver should always open";
  AudioDevice* device = audio.device();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->driver(), "dummy");

  auto music = MakeClip("music", 4.0);
  auto shot = MakeClip("shot", 0.5);
  AudioSource* a = MakeSource("A", music.get());
  AudioSource* b = MakeSource("B", music.get());
  a->SetVolume(0.5f);
  b->SetVolume(0.25f);
  a->Play();
  b->Play();
  b->PlayOneShot(shot.get(), 0.5f);
  b->PlayOneShot(shot.get());
  EXPECT_EQ(device->voicesInUse(), 4);
  EXPECT_EQ(device->MixerVolume(a->deviceVoice()), 64);
  EXPECT_EQ(device->MixerVolume(b->deviceVoice()), 32);
  EXPECT_TRUE(device->IsSounding(a->deviceVoice()));

  // Volume changes reach the channel at once, the listener's too.
  a->SetVolume(1.0f);
  EXPECT_EQ(device->MixerVolume(a->deviceVoice()), 128);
  AudioListener::SetVolume(0.5f);
  EXPECT_EQ(device->MixerVolume(a->deviceVoice()), 64);
  AudioListener::SetVolume(1.0f);

  a->Pause();
  EXPECT_FALSE(device->IsSounding(a->deviceVoice()));
  // The listener's pause and resume leave a source's own pause alone.
  AudioListener::SetPause(true);
  EXPECT_FALSE(device->IsSounding(b->deviceVoice()));
  AudioListener::SetPause(false);
  EXPECT_TRUE(device->IsSounding(b->deviceVoice()));
  EXPECT_FALSE(device->IsSounding(a->deviceVoice()));
  a->SetTime(1.0f);  // moved while paused: sounds from there once unpaused
  a->UnPause();
  EXPECT_TRUE(device->IsSounding(a->deviceVoice()));
  EXPECT_FLOAT_EQ(a->time(), 1.0f);

  Frames(2);  // the one-shots end by our clock and give their channels back
  EXPECT_EQ(b->oneShotCount(), 0);
  EXPECT_EQ(device->voicesInUse(), 2);
  a->Stop();
  EXPECT_EQ(device->voicesInUse(), 1);
  Object::Destroy(b->gameObject());
  world.Tick(kFrame);
  EXPECT_EQ(device->voicesInUse(), 0);
}

TEST_F(AudioDeviceTest, ManyVoicesGetMoreChannels) {
  ASSERT_TRUE(audio.OpenDevice());
  auto shot = MakeClip("shot", 1.0);
  AudioSource* s = MakeSource("Burst", nullptr);
  for (int i = 0; i < 20; ++i) s->PlayOneShot(shot.get());
  EXPECT_EQ(audio.device()->voicesInUse(), 20);
  EXPECT_EQ(s->oneShotCount(), 20);
}

TEST_F(AudioDeviceTest, ADeviceOpenedLaterPicksUpWhatIsPlaying) {
  auto music = MakeClip("music", 4.0);
  AudioSource* a = MakeSource("A", music.get());
  a->SetLoop(true);
  a->Play();
  Frames(3);
  ASSERT_TRUE(audio.OpenDevice());
  EXPECT_EQ(audio.device()->voicesInUse(), 1);
  EXPECT_TRUE(audio.device()->IsSounding(a->deviceVoice()));
  EXPECT_FLOAT_EQ(a->time(), 0.75f);
}

// The same script, once on the dummy device and once with a driver that does not exist.
std::vector<std::pair<float, bool>> RunScript(bool withDevice) {
  World world;
  world.ResetActiveScene("Script");
  AudioSystem audio;
  world.AddSystem(&audio);
  AudioLogCapture log;
  {
    AudioDriver driver(withDevice ? "dummy" : "no-such-driver");
    EXPECT_EQ(audio.OpenDevice(), withDevice);
    if (!withDevice) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio: no sound device"));
    }
  }
  auto clip = MakeClip("loop", 1.0);
  GameObject* go = GameObject::Create("S");
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(clip.get());
  s->SetLoop(true);
  s->Play();
  std::vector<std::pair<float, bool>> trace;
  for (int i = 0; i < 12; ++i) {
    if (i == 3) s->Pause();
    if (i == 5) s->UnPause();
    if (i == 7) s->SetLoop(false);
    world.Tick(0.25f);
    trace.emplace_back(s->time(), s->isPlaying());
  }
  world.RemoveSystem(&audio);
  return trace;
}

// A clip whose samples the worker has not made yet: the source keeps time and
// state as with any clip, the device stays silent, and the voice joins in at the
// source's place once the samples exist. The render waits for the test to let it go.
TEST_F(AudioDeviceTest, AClipStillRenderingIsHeardInStepOnceItsSamplesExist) {
  struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    bool released = false;
    void Release() {
      if (!released) open.set_value();
      released = true;
    }
    ~Gate() { Release(); }  // never leave the worker waiting
  } gate;
  ASSERT_TRUE(audio.OpenDevice());
  AudioDevice* device = audio.device();
  auto ready = MakeClip("ready", 4.0);
  const std::vector<float> samples = ready->data();
  auto slow = std::make_unique<AudioClip>("slow", ready->samples(), ready->frequency(), 1, [samples, opened = gate.opened] {
    opened.wait();
    return samples;
  });
  AudioSource* a = MakeSource("A", slow.get());
  AudioSource* b = MakeSource("B", ready.get());
  a->SetLoop(true);
  b->SetLoop(true);
  a->Play();
  b->Play();
  a->PlayOneShot(slow.get());
  Frames(3);
  EXPECT_FALSE(slow->ready());
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(a->time(), b->time());
  EXPECT_EQ(a->oneShotCount(), 1);
  EXPECT_EQ(a->deviceVoice(), -1);
  EXPECT_GE(b->deviceVoice(), 0);
  EXPECT_EQ(device->voicesInUse(), 1);

  gate.Release();
  for (int i = 0; i < 5000 && !slow->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(slow->ready());
  Frames(1);
  EXPECT_EQ(a->time(), b->time());
  ASSERT_GE(a->deviceVoice(), 0);
  EXPECT_TRUE(device->IsSounding(a->deviceVoice()));
  EXPECT_EQ(device->voicesInUse(), 3) << "the clip and its one-shot sound now";
  EXPECT_EQ(slow->data(), samples);
}

TEST(AudioNoDeviceTest, SourcesKeepTheSameTimeAndStateWithOrWithoutADevice) {
  const auto withDevice = RunScript(true);
  const auto without = RunScript(false);
  EXPECT_EQ(withDevice, without);
  EXPECT_FALSE(without.back().second);  // looping switched off: it ran out
}

}  // namespace
