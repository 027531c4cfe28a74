/*
 * Plays clips through SDL_mixer, converting each one to the device's format once and sharing the
 * result between voices. Start fetches or makes the conversion, reserves a channel and hands the
 * mixer a pointer into the bytes, which are not copied. The bytes must therefore outlive the
 * voice: a user count on each conversion keeps it until Stop has released its voices, and Collect
 * then drops it once the clip is gone too. Open must succeed before anything can sound, and Close
 * ends every voice.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/runtime/audio.h"
#include "platform/runtime/log.h"

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(int frequency, int bufferFrames) {
  if (_open) return true;
  // The subsystem is shut down later only if it was started here, so audio that other code had
  // already initialised stays up.
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Debug::LogWarning(std::string("audio: no sound device (") + SDL_GetError() + "); sources keep time without sound");
      return false;
    }
    _ownsSubsystem = true;
  }
  if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
    Debug::LogWarning(std::string("audio: no sound device (") + Mix_GetError() + "); sources keep time without sound");
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSubsystem = false;
    return false;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may not open with the values asked for, so conversion and offsets use what the
  // mixer reports.
  Mix_QuerySpec(&freq, &format, &channels);
  _frequency = freq;
  _format = format;
  _outChannels = channels;
  // Bytes in one frame across all outputs: 16-bit stereo gives 16 / 8 * 2 = 4.
  _frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  _channels.assign(static_cast<size_t>(std::max(0, Mix_AllocateChannels(-1))), Channel{});
  _open = true;
  Debug::Log("audio: sound device open (" + driver() + ", " + std::to_string(freq) + " Hz, " +
             std::to_string(channels) + " channels)");
  return true;
}

void AudioDevice::Close() {
  if (!_open) return;
  // Halting comes first because the mixer reads straight from the buffers freed below.
  Mix_HaltChannel(-1);
  for (Channel& c : _channels)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  _channels.clear();
  _converted.clear();
  Mix_CloseAudio();
  if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _ownsSubsystem = false;
  _open = false;
}

std::string AudioDevice::driver() const {
  if (!_open) return {};
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "";
}

// Returns null when conversion fails, or while an older clip at the same address is still being
// played. The pointer stays good when other clips are added, since unordered_map does not move its
// elements.
AudioDevice::Converted* AudioDevice::Convert(const AudioClip& clip) {
  auto it = _converted.find(&clip);
  // A freed clip's address can come back for a new one: the Ref tells them apart.
  if (it != _converted.end() && it->second.clip.get() == &clip) return &it->second;
  if (it != _converted.end() && it->second.users > 0) return nullptr;  // still sounding: wait for it to go
  if (it != _converted.end()) _converted.erase(it);

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), _format,
                        static_cast<Uint8>(_outChannels), _frequency) < 0) {
    Debug::LogWarning("audio: cannot convert clip '" + clip.name() + "' for the device: " + SDL_GetError());
    return nullptr;
  }
  const size_t bytes = clip.data().size() * sizeof(float);
  Converted conv;
  conv.clip = &clip;
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
  // times the input. It is cut to the real length afterwards.
  conv.pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  if (bytes > 0) std::memcpy(conv.pcm.data(), clip.data().data(), bytes);
  if (cvt.needed) {
    cvt.buf = conv.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Debug::LogWarning("audio: cannot convert clip '" + clip.name() + "' for the device: " + SDL_GetError());
      return nullptr;
    }
    conv.pcm.resize(static_cast<size_t>(cvt.len_cvt));
  } else {
    conv.pcm.resize(bytes);
  }
  conv.pcm.resize(conv.pcm.size() - conv.pcm.size() % static_cast<size_t>(_frameBytes));
  return &_converted.insert_or_assign(&clip, std::move(conv)).first->second;
}

// Returns the first channel not reserved here, even if the mixer has finished with others. When
// all are taken the pool doubles, with a minimum of 8: 8 busy channels become 16 and the result is
// 8. Growing moves each `rotated` vector without moving its bytes, so chunks already playing stay
// valid.
int AudioDevice::FreeChannel() {
  for (size_t i = 0; i < _channels.size(); ++i)
    if (!_channels[i].busy) return static_cast<int>(i);
  const int grown = std::max<int>(8, static_cast<int>(_channels.size()) * 2);
  Mix_AllocateChannels(grown);
  const int had = static_cast<int>(_channels.size());
  _channels.resize(static_cast<size_t>(grown));
  return had;
}

int AudioDevice::Start(const AudioClip& clip, double offset, bool loop, float volume) {
  if (!_open) return -1;
  Converted* conv = Convert(clip);
  if (!conv || conv->pcm.empty()) return -1;
  const int ch = FreeChannel();
  Channel& c = _channels[static_cast<size_t>(ch)];

  const size_t total = conv->pcm.size();
  size_t skip = 0;
  if (offset > 0) {
    // Rounded down to a whole frame so that samples and channels stay aligned: 0.5 s at 44100 Hz
    // with 4-byte frames skips 22050 * 4 = 88200 bytes.
    const double frames = std::floor(offset * _frequency);
    skip = std::min(total, static_cast<size_t>(frames) * static_cast<size_t>(_frameBytes));
    // Past the end, a loop begins again from the top, while a single play has nothing left.
    if (skip >= total) skip = loop ? 0 : total;
  }
  if (skip >= total) return -1;  // nothing left to hear
  if (loop && skip > 0) {
    // A loop resumed part-way: the same loop, begun at that point.
    c.rotated.assign(conv->pcm.begin() + static_cast<std::ptrdiff_t>(skip), conv->pcm.end());
    c.rotated.insert(c.rotated.end(), conv->pcm.begin(), conv->pcm.begin() + static_cast<std::ptrdiff_t>(skip));
    c.chunk = Mix_QuickLoad_RAW(c.rotated.data(), static_cast<Uint32>(c.rotated.size()));
  } else {
    c.chunk = Mix_QuickLoad_RAW(conv->pcm.data() + skip, static_cast<Uint32>(total - skip));
  }
  if (!c.chunk) {
    c.rotated.clear();
    return -1;
  }
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, c.chunk, loop ? -1 : 0) < 0) {
    Debug::LogWarning("audio: cannot play clip '" + clip.name() + "': " + Mix_GetError());
    Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
    c.rotated.clear();
    return -1;
  }
  // Only now is the channel reserved and the conversion counted, so the failed returns above leave
  // neither behind.
  c.busy = true;
  c.key = &clip;
  conv->users += 1;
  return ch;
}

// Needed even when the sound has run out by itself, since only this frees the channel for reuse.
// The conversion stays cached for the next Start.
void AudioDevice::Stop(int voice) {
  if (!Valid(voice)) return;
  Channel& c = _channels[static_cast<size_t>(voice)];
  Mix_HaltChannel(voice);
  if (c.chunk) Mix_FreeChunk(c.chunk);
  // The key is used only as an address to look up, so the clip itself may already be gone.
  if (auto it = _converted.find(c.key); it != _converted.end()) it->second.users -= 1;
  c = Channel{};
}

void AudioDevice::SetPaused(int voice, bool paused) {
  // This check also keeps -1 away from the mixer, which would take it to mean every channel.
  if (!Valid(voice)) return;
  if (paused) Mix_Pause(voice);
  else Mix_Resume(voice);
}

void AudioDevice::SetVolume(int voice, float volume) {
  if (!Valid(voice)) return;
  const int v = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  if (Mix_Volume(voice, -1) != v) Mix_Volume(voice, v);
}

void AudioDevice::PauseAll(bool paused) {
  if (!_open) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

bool AudioDevice::IsSounding(int voice) const {
  // Mix_Playing also counts paused channels, hence the second test.
  return Valid(voice) && Mix_Playing(voice) && !Mix_Paused(voice);
}

int AudioDevice::MixerVolume(int voice) const { return Valid(voice) ? Mix_Volume(voice, -1) : -1; }

int AudioDevice::voicesInUse() const {
  return static_cast<int>(std::count_if(_channels.begin(), _channels.end(), [](const Channel& c) { return c.busy; }));
}

void AudioDevice::Collect() {
  for (auto it = _converted.begin(); it != _converted.end();) {
    // Both conditions matter: a live clip keeps its conversion for reuse, and a sounding voice
    // still reads the bytes of a clip that is gone.
    if (it->second.users <= 0 && !it->second.clip) it = _converted.erase(it);
    else ++it;
  }
}
