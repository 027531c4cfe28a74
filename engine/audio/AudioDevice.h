// AudioDevice: the sound card through SDL_mixer. It only makes sound: which
// clip plays where and for how long is decided by the sources, which call
// Start and Stop as their own clocks say. Each playing voice gets a mixer
// channel of its own, reserved until it is stopped here (never handed out by
// the mixer behind our back), so a voice that ended a little early on the
// device can still be stopped safely.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/object.h"

class AudioClip;
struct Mix_Chunk;

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the output SDL picks (SDL_AUDIODRIVER chooses the driver). Returns
  // false, after a warning with SDL's reason, when there is none.
  bool Open(int frequency = 44100, int bufferFrames = 1024);
  void Close();
  bool isOpen() const { return _open; }
  // "pulseaudio", "dummy"...; empty when closed.
  std::string driver() const;
  int frequency() const { return _frequency; }

  // Plays `clip` from `offset` seconds at `volume` (0..1), looping it whole
  // when `loop`. Returns the voice (a channel number), or -1 when nothing
  // could be played.
  int Start(const AudioClip& clip, double offset, bool loop, float volume);
  void Stop(int voice);
  void SetPaused(int voice, bool paused);
  void SetVolume(int voice, float volume);
  // Holds or resumes every voice (the listener's pause).
  void PauseAll(bool paused);

  // What the mixer is doing, for checks: the voice is playing and not paused.
  bool IsSounding(int voice) const;
  // 0 to 128, the mixer's own scale; -1 for a voice not in use.
  int MixerVolume(int voice) const;
  int voicesInUse() const;

  // Frees converted samples of clips that are gone and no longer played.
  void Collect();

 private:
  struct Converted {
    Ref<const AudioClip> clip;
    std::vector<uint8_t> pcm;  // the device's format
    int users = 0;
  };
  struct Channel {
    bool busy = false;
    const AudioClip* key = nullptr;
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> rotated;  // a loop started part-way, begun at that point
  };
  Converted* Convert(const AudioClip& clip);
  int FreeChannel();
  bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(_channels.size()) && _channels[voice].busy; }

  bool _open = false;
  bool _ownsSubsystem = false;
  int _frequency = 0;
  int _outChannels = 0;
  uint16_t _format = 0;
  int _frameBytes = 0;
  std::unordered_map<const AudioClip*, Converted> _converted;
  std::vector<Channel> _channels;
};
