// Sound: clips of samples, the sources that play them, and the listener's
// master volume. A source keeps its own play position, advanced by real frame
// time (a time scale of 0 does not stop sound), so it behaves the same with or
// without a sound device: headless runs and tests see exactly what a player
// would hear, only silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/asset.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

// A sound: samples from -1 to 1 at a sample rate, mono or stereo (interleaved).
// Clips of content/sounds/ are loaded with their length known and their samples
// made later (see the deferred constructor), then kept for the whole run; a clip
// made in code belongs to its maker, and sources playing it go quiet when it is freed.
class AudioClip final : public Asset {
 public:
  // frequency: samples per second and channel (> 0); channels: 1 or 2.
  AudioClip(std::string name, std::vector<float> samples, int frequency = 44100, int channels = 1);
  // A clip of `frames` sample frames whose samples `render` makes later: on the
  // background worker once RenderInBackground is on, or on the first data().
  // Everything but data() is known at once, so nothing that keeps time or state
  // waits for the samples. `render` must be self-contained (it may run on another
  // thread) and return frames × channels samples.
  AudioClip(std::string name, int frames, int frequency, int channels, std::function<std::vector<float>()> render);
  ~AudioClip() override;

  int frequency() const { return _frequency; }
  int channels() const { return _channels; }
  // Sample frames (samples per channel).
  int samples() const { return _frames; }
  // Seconds.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(_frequency); }
  double lengthExact() const { return static_cast<double>(samples()) / _frequency; }
  // The samples; a deferred clip not rendered yet is rendered here (or waited
  // for, when the worker is at it).
  const std::vector<float>& data() const;
  // The samples are there: data() returns at once.
  bool ready() const;
  // Asks the worker to render this clip before the others waiting.
  void RenderSoon() const;

  // Turns the background worker on (a sound device is open: clips will be heard)
  // or off. Off, deferred clips render only when their samples are asked for.
  static void RenderInBackground(bool on);

  struct Pending;

 private:
  void TakeRendered() const;

  mutable std::vector<float> _data;
  int _frames = 0;
  int _frequency;
  int _channels;
  mutable std::shared_ptr<Pending> _pending;  // null once the samples are in _data
};

namespace AudioClips {
// The clip rendered from content/sounds/<name>.json ("jump", "music/menu"), or
// null after a warning naming the file and what is wrong. Rendered once, then
// cached for the run (through the asset cache).
const AudioClip* Get(std::string_view name);
}  // namespace AudioClips

// Plays one clip at a time (Play, Stop, Pause) and any number of one-shots over
// it. Scene data: "clip", "volume", "loop", "playOnAwake", "mute".
// A source sounds only while it is live: deactivating its object (or disabling
// it) stops it, and with playOnAwake it starts again when it comes back.
class AudioSource final : public Component {
 public:
  static void Reflect(ClassBuilder<AudioSource>& b);

  AudioSource() = default;
  ~AudioSource() override;

  const AudioClip* clip() const { return _clip.get(); }
  // Changing the clip stops what the source was playing (not its one-shots).
  void SetClip(const AudioClip* clip);

  // 0 to 1 (clamped); applies at once to the clip and to one-shots in flight.
  float volume() const { return _volume; }
  void SetVolume(float volume);
  bool mute() const { return _mute; }
  void SetMute(bool mute);
  bool loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

  // Starts the clip from the beginning (from `time` when that was set while
  // stopped). Restarts a clip that is playing or paused. Does nothing without
  // a clip, and warns when the source is not live.
  void Play();
  // Stops the clip and every one-shot; time goes back to 0.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever the source plays, at volume × volumeScale.
  // One-shots overlap each other and do not change clip, time or isPlaying.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

  // The clip is playing (not stopped, not paused, not finished).
  bool isPlaying() const { return _state == State::Playing; }
  bool isPaused() const { return _state == State::Paused; }
  // Seconds into the clip, 0 to its length; wraps when looping.
  float time() const { return static_cast<float>(_time); }
  // Moves the play position (clamped into the clip).
  void SetTime(float seconds);
  // One-shots still sounding.
  int oneShotCount() const { return static_cast<int>(_oneShots.size()); }
  // The sound device channel playing the clip; -1 when silent or without a device.
  int deviceVoice() const { return _voice; }

 protected:
  void OnLiveChanged(bool live) override;
  void OnDestroyInternal() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };
  struct OneShot {
    Ref<const AudioClip> clip;
    float volumeScale = 1.0f;
    double time = 0;
    int64_t startFrame = 0;
    int voice = -1;  // device channel, -1 when silent
    bool waiting = false;  // silent only until the clip's samples are rendered
  };

  // Called once a frame by the audio system with the real frame time.
  void Advance(double seconds, int64_t frame);
  void StartMainVoice();
  void StopMainVoice();
  void ApplyVolumes();
  float EffectiveVolume(float scale) const;

  Ref<const AudioClip> _clip;
  float _volume = 1.0f;
  bool _mute = false;
  bool _loop = false;
  bool _playOnAwake = true;

  State _state = State::Stopped;
  double _time = 0;
  int64_t _startFrame = 0;  // the frame Play was called in: it does not advance in it
  int _voice = -1;          // device channel of the clip, -1 when silent
  bool _voiceLoops = false;  // how the device voice was started
  bool _voiceWaiting = false;  // no voice yet only because the clip is still rendering
  std::vector<OneShot> _oneShots;
  bool _oneShotsPaused = false;
  class AudioSystem* _system = nullptr;  // set while live
};

// The ears of the game: a master volume and a pause for everything.
class AudioListener {
 public:
  // 0 to 1, multiplies every source.
  static float volume();
  static void SetVolume(float volume);
  // While paused no source advances or sounds (the app in the background).
  static bool pause();
  static void SetPause(bool paused);
};

// Registers AudioSource and the sound-recipe asset loader.
void RegisterAudioComponents();
