// AudioSystem: moves every live audio source along by real frame time (sound
// does not stop for a time scale of 0) and, when a sound device is open, keeps
// it playing what the sources say. Without a device the sources keep exactly
// the same state and time. Creating one makes it the current system (the one
// sources register with); destroying it restores the previous one.
//
//   World world;
//   AudioSystem audio;          // adopts sources that are already live
//   world.AddSystem(&audio);
//   audio.OpenDevice();         // optional: only for sound you can hear
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"

class AudioClip;
class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();

  // After the animation systems: sources started in Update are heard this frame.
  int Priority() const override { return 100; }
  void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

  // Opens the sound device. False (and a warning) when there is none; nothing
  // else changes. Sources already playing start sounding from where they are.
  bool OpenDevice(int frequency = 44100, int bufferFrames = 1024);
  void CloseDevice();
  // Null while no device is open.
  AudioDevice* device() { return _device.isOpen() ? &_device : nullptr; }

  float listenerVolume() const { return _listenerVolume; }
  void SetListenerVolume(float volume);
  bool listenerPaused() const { return _listenerPaused; }
  void SetListenerPaused(bool paused);

  int sourceCount() const { return static_cast<int>(_sources.size()); }

 private:
  friend class AudioSource;
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  // -1 without a voice; `waiting` says whether that is only because the clip's
  // samples are still being rendered (the voice is started once they are).
  int StartVoice(const AudioClip& clip, double offset, bool loop, float volume, bool& waiting);
  // Starts the voices that waited for their clips' samples, from where their sources are now.
  void StartWaitingVoices();
  void StopVoice(int& voice);
  void PauseVoice(int voice, bool paused);
  void SetVoiceVolume(int voice, float volume);

  std::vector<AudioSource*> _sources;
  AudioDevice _device;
  float _listenerVolume = 1.0f;
  bool _listenerPaused = false;
  AudioSystem* _previous = nullptr;
};
