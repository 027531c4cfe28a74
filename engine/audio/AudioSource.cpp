/*
 * Keeps the playback state of one source: a main clip with its position, and a list of overlapping
 * one-shots that each have their own clock. Position is counted in Advance from frame time and the
 * device voice merely follows it, so playback ends and loops at the same moments with no device or
 * with samples still being made. A voice of -1 means nothing is sounding, which is normal even
 * while playing. Voices are reached through _system, so they have to be stopped before Unregister
 * clears that pointer.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"

namespace {
// Older one-shots give way beyond this: a burst of clicks should not pile up.
constexpr size_t kMaxOneShots = 32;
// Sums of float frame times land a hair short of exact ends.
constexpr double kEndSlack = 1e-6;

int64_t CurrentFrame() { return World::Current() ? World::Current()->frameCount() : 0; }
}  // namespace

AudioSource::~AudioSource() {
  if (_system) {
    _system->StopVoice(_voice);
    for (OneShot& s : _oneShots) _system->StopVoice(s.voice);
    _system->Unregister(this);
  }
}

void AudioSource::OnLiveChanged(bool live) {
  if (live) {
    // Registering comes first, because StartMainVoice does nothing while _system is null and Play
    // would then run silently.
    if (AudioSystem* sys = AudioSystem::Current()) sys->Register(this);
    if (_playOnAwake && _clip) Play();
  } else {
    Stop();
    if (_system) _system->Unregister(this);
  }
}

void AudioSource::OnDestroyInternal() {
  Stop();
  if (_system) _system->Unregister(this);
}

float AudioSource::EffectiveVolume(float scale) const {
  if (_mute) return 0.0f;
  const float listener = _system ? _system->listenerVolume() : 1.0f;
  // A one-shot's scale may exceed 1, so the product is clamped: 0.5 * 3 * 1 gives 1.5 and plays at
  // 1.
  return std::clamp(_volume * scale * listener, 0.0f, 1.0f);
}

void AudioSource::ApplyVolumes() {
  if (!_system) return;
  _system->SetVoiceVolume(_voice, EffectiveVolume(1.0f));
  for (OneShot& s : _oneShots) _system->SetVoiceVolume(s.voice, EffectiveVolume(s.volumeScale));
}

void AudioSource::StartMainVoice() {
  if (!_system) return;
  _system->StopVoice(_voice);
  _voiceWaiting = false;
  const AudioClip* c = _clip.get();
  if (!c || _state != State::Playing) return;
  // Remembers how this voice was started, so that Advance can tell when _loop has changed since.
  _voiceLoops = _loop;
  _voice = _system->StartVoice(*c, _time, _loop, EffectiveVolume(1.0f), _voiceWaiting);
}

void AudioSource::StopMainVoice() {
  if (_system) _system->StopVoice(_voice);
  _voice = -1;
  _voiceWaiting = false;
}

void AudioSource::SetClip(const AudioClip* clip) {
  if (clip == _clip.get()) return;
  if (_state != State::Stopped) {
    StopMainVoice();
    _state = State::Stopped;
  }
  _time = 0;
  _clip = clip;
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  ApplyVolumes();
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  ApplyVolumes();
}

void AudioSource::Play() {
  const AudioClip* c = _clip.get();
  if (!c) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                      "': cannot play while the source is inactive");
    return;
  }
  // From Stopped the position is kept, so a SetTime made beforehand decides where playback begins.
  // A source that was playing or paused starts over at 0.
  if (_state != State::Stopped) _time = 0;
  _state = State::Playing;
  _startFrame = CurrentFrame();
  StartMainVoice();
  // The state is already Playing here, so UnPause resumes just the one-shots and leaves the new
  // voice alone.
  if (_oneShotsPaused) UnPause();
}

void AudioSource::Stop() {
  StopMainVoice();
  _state = State::Stopped;
  _time = 0;
  if (_system)
    for (OneShot& s : _oneShots) _system->StopVoice(s.voice);
  _oneShots.clear();
  _oneShotsPaused = false;
}

void AudioSource::Pause() {
  if (_state == State::Playing) {
    _state = State::Paused;
    if (_system) _system->PauseVoice(_voice, true);
  }
  if (_system)
    for (OneShot& s : _oneShots) _system->PauseVoice(s.voice, true);
  // Set even when nothing plays, so one-shots added before the next UnPause, Play or Stop start
  // out held.
  _oneShotsPaused = true;
}

void AudioSource::UnPause() {
  if (_state == State::Paused) {
    _state = State::Playing;
    // No voice yet (moved while paused, or a device opened since): start one here.
    if (_voice < 0) StartMainVoice();
    else if (_system) _system->PauseVoice(_voice, false);
  }
  if (_system)
    for (OneShot& s : _oneShots) _system->PauseVoice(s.voice, false);
  _oneShotsPaused = false;
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!clip || clip->samples() == 0) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                      "': cannot play a one-shot while the source is inactive");
    return;
  }
  if (_oneShots.size() >= kMaxOneShots) {
    if (_system) _system->StopVoice(_oneShots.front().voice);
    _oneShots.erase(_oneShots.begin());
  }
  OneShot shot;
  shot.clip = clip;
  shot.volumeScale = std::max(0.0f, std::isfinite(volumeScale) ? volumeScale : 0.0f);
  shot.startFrame = CurrentFrame();
  if (_system) {
    shot.voice = _system->StartVoice(*clip, 0.0, false, EffectiveVolume(shot.volumeScale), shot.waiting);
    if (_oneShotsPaused) _system->PauseVoice(shot.voice, true);
  }
  _oneShots.push_back(std::move(shot));
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* c = _clip.get();
  const double length = c ? c->lengthExact() : 0.0;
  double t = std::isfinite(seconds) ? seconds : 0.0;
  // The exact end is allowed; a later Advance then finishes the clip or wraps it to 0.
  t = std::clamp(t, 0.0, std::max(0.0, length));
  _time = t;
  if (_state == State::Playing) StartMainVoice();
  else if (_state == State::Paused) StopMainVoice();  // UnPause starts it from the new place
}

void AudioSource::Advance(double seconds, int64_t frame) {
  // The frame that called Play is not counted, since its elapsed time passed before the sound
  // began.
  if (_state == State::Playing && frame > _startFrame) {
    const AudioClip* c = _clip.get();
    const double length = c ? c->lengthExact() : 0.0;
    if (!c || length <= 0) {
      StopMainVoice();
      _state = State::Stopped;
      _time = 0;
    } else {
      _time += seconds;
      if (_time >= length - kEndSlack) {
        if (_loop) {
          // Carries the overshoot into the next round: a 2 s clip at 1.9 advanced by 0.3 goes on
          // from 0.2. A remainder within the slack of the end becomes 0, or the next frame would
          // wrap a second time.
          _time = std::fmod(_time, length);
          if (_time >= length - kEndSlack) _time = 0;
          // A voice started without looping has ended on the device: start it again.
          if (!_voiceLoops && _system) StartMainVoice();
        } else {
          StopMainVoice();
          _state = State::Stopped;
          _time = 0;
        }
      } else if (_voiceLoops != _loop && _voice >= 0 && !_loop) {
        // Looping was switched off: let the device play out to the end only.
        StartMainVoice();
      }
    }
  }
  if (_oneShotsPaused) return;
  for (size_t i = 0; i < _oneShots.size();) {
    OneShot& s = _oneShots[i];
    const AudioClip* c = s.clip.get();
    if (c && frame > s.startFrame) s.time += seconds;
    if (!c || s.time >= c->lengthExact() - kEndSlack) {
      if (_system) _system->StopVoice(s.voice);
      // The next shot slides into index i, so i stays put after an erase.
      _oneShots.erase(_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}
