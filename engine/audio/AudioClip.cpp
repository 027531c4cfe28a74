/*
 * Builds a clip from raw samples, replacing a bad sample rate or channel count after a warning, so
 * that both are usable as divisors afterwards.
 */
#include "platform/runtime/audio.h"
#include "platform/runtime/log.h"

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : _data(std::move(samples)), _frequency(frequency), _channels(channels) {
  if (_frequency <= 0) {
    Debug::LogWarning("AudioClip '" + name + "': sample rate " + std::to_string(frequency) + " is not positive; using 44100");
    _frequency = 44100;
  }
  if (_channels != 1 && _channels != 2) {
    Debug::LogWarning("AudioClip '" + name + "': " + std::to_string(channels) + " channels; only 1 or 2, using 1");
    _channels = 1;
  }
  // A stereo clip with an odd count has lost its last half frame.
  _data.resize(_data.size() - _data.size() % static_cast<size_t>(_channels));
  // The name is moved last because the warnings above still read it.
  SetName(std::move(name));
}
