/*
 * Drives the registered sources once per frame and stands between them and the device. Sources
 * advance their own clocks first, then voices whose samples have become ready are started at the
 * updated positions. Opening or closing the device creates or drops voices, while source state and
 * time carry on. Stopping, pausing and setting volume ignore voice -1, so sources need not check
 * whether they are being heard.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/scene.h"

namespace {
AudioSystem* g_current = nullptr;  // swapped by construction, like the world
}

AudioSystem::AudioSystem() {
  _previous = g_current;
  g_current = this;
  // Sources already held by another system stay registered there.
  for (AudioSource* s : FindObjectsOfType<AudioSource>())
    if (s->isActiveAndEnabled() && !s->_system) Register(s);
}

AudioSystem::~AudioSystem() {
  // Sources are detached before the device closes: one that outlives the system must not reach it
  // through _system or keep a channel number.
  for (AudioSource* s : _sources) {
    s->_voice = -1;
    for (auto& shot : s->_oneShots) shot.voice = -1;
    s->_system = nullptr;
  }
  _sources.clear();
  _device.Close();
  if (g_current == this) g_current = _previous;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::Register(AudioSource* source) {
  // A second entry would advance the source twice per frame.
  if (std::find(_sources.begin(), _sources.end(), source) != _sources.end()) return;
  _sources.push_back(source);
  source->_system = this;
}

void AudioSystem::Unregister(AudioSource* source) {
  std::erase(_sources, source);
  source->_system = nullptr;
}

void AudioSystem::OnAnimate(float, float unscaledDeltaTime) {
  if (_listenerPaused) return;
  const int64_t frame = World::Current() ? World::Current()->frameCount() : 0;
  // Advance never calls game code, so the list cannot change under us.
  for (AudioSource* s : _sources) s->Advance(unscaledDeltaTime, frame);
  if (_device.isOpen()) {
    StartWaitingVoices();
    _device.Collect();
  }
}

void AudioSystem::StartWaitingVoices() {
  for (AudioSource* s : _sources) {
    if (s->_voiceWaiting && s->isPlaying() && s->_clip && s->_clip->ready()) s->StartMainVoice();
    for (auto& shot : s->_oneShots) {
      const AudioClip* c = shot.clip.get();
      if (!shot.waiting || !c || !c->ready()) continue;
      // shot.time has kept running while the samples were made, so a shot that waited 0.1 s joins
      // 0.1 s into the clip.
      shot.voice = StartVoice(*c, shot.time, false, s->EffectiveVolume(shot.volumeScale), shot.waiting);
      if (s->_oneShotsPaused) PauseVoice(shot.voice, true);
    }
  }
}

bool AudioSystem::OpenDevice(int frequency, int bufferFrames) {
  if (_device.isOpen()) return true;
  if (!_device.Open(frequency, bufferFrames)) return false;
  // Clips will be heard now: render them ahead of their first play.
  AudioClip::RenderInBackground(true);
  for (AudioSource* s : _sources) {
    // A paused source gets no voice here; UnPause starts one when it finds none.
    if (s->isPlaying()) s->StartMainVoice();
    for (auto& shot : s->_oneShots)
      if (const AudioClip* c = shot.clip.get()) {
        shot.voice = StartVoice(*c, shot.time, false, s->EffectiveVolume(shot.volumeScale), shot.waiting);
        if (s->_oneShotsPaused) PauseVoice(shot.voice, true);
      }
  }
  if (_listenerPaused) _device.PauseAll(true);
  return true;
}

void AudioSystem::CloseDevice() {
  for (AudioSource* s : _sources) {
    s->_voice = -1;
    s->_voiceWaiting = false;
    for (auto& shot : s->_oneShots) {
      shot.voice = -1;
      shot.waiting = false;
    }
  }
  _device.Close();
}

void AudioSystem::SetListenerVolume(float volume) {
  _listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  for (AudioSource* s : _sources) s->ApplyVolumes();
}

void AudioSystem::SetListenerPaused(bool paused) {
  if (_listenerPaused == paused) return;
  // The flag changes before the PauseVoice calls, which combine it with the source's own pause;
  // otherwise the resume below would leave the voices held.
  _listenerPaused = paused;
  if (paused) {
    _device.PauseAll(true);
    return;
  }
  // Back from the listener's pause: each voice as its own source has it.
  for (AudioSource* s : _sources) {
    PauseVoice(s->_voice, s->isPaused());
    for (auto& shot : s->_oneShots) PauseVoice(shot.voice, s->_oneShotsPaused);
  }
}

int AudioSystem::StartVoice(const AudioClip& clip, double offset, bool loop, float volume, bool& waiting) {
  // Cleared on each attempt, so it ends up true for unfinished samples but not for a closed device
  // or a failed start.
  waiting = false;
  if (!_device.isOpen()) return -1;
  if (!clip.ready()) {
    // Never hold the frame for samples: the voice joins in, in step, once they exist.
    clip.RenderSoon();
    waiting = true;
    return -1;
  }
  const int voice = _device.Start(clip, offset, loop, volume);
  if (voice >= 0 && _listenerPaused) _device.SetPaused(voice, true);
  return voice;
}

// Resets the caller's variable, so the same channel cannot be stopped again after it has gone to
// another sound.
void AudioSystem::StopVoice(int& voice) {
  if (voice >= 0) _device.Stop(voice);
  voice = -1;
}

void AudioSystem::PauseVoice(int voice, bool paused) {
  // A source resumed during the listener's pause stays held until SetListenerPaused releases it.
  if (voice >= 0) _device.SetPaused(voice, paused || _listenerPaused);
}

void AudioSystem::SetVoiceVolume(int voice, float volume) {
  if (voice >= 0) _device.SetVolume(voice, volume);
}

// ---------------------------------------------------------------- AudioListener

float AudioListener::volume() { return g_current ? g_current->listenerVolume() : 1.0f; }
void AudioListener::SetVolume(float volume) {
  // Without a current system the setting is dropped, and volume() goes on reporting 1.
  if (g_current) g_current->SetListenerVolume(volume);
}
bool AudioListener::pause() { return g_current && g_current->listenerPaused(); }
void AudioListener::SetPause(bool paused) {
  if (g_current) g_current->SetListenerPaused(paused);
}
