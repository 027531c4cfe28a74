// What the audio tests share: a world with an audio system, log capture, and
// clips of known length made in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"

// Collects what is logged while it lives, off standard error.
class AudioLogCapture {
 public:
  AudioLogCapture() {
    Debug::SetQuiet(true);
    _sink = Debug::AddSink([this](LogLevel level, std::string_view text) { _lines.push_back({level, std::string(text)}); });
  }
  ~AudioLogCapture() {
    Debug::RemoveSink(_sink);
    Debug::SetQuiet(false);
  }
  AudioLogCapture(const AudioLogCapture&) = delete;
  AudioLogCapture& operator=(const AudioLogCapture&) = delete;

  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, text] : _lines)
      if (l == level) out.push_back(text);
    return out;
  }
  bool Contains(LogLevel level, const std::string& part) const {
    for (const std::string& line : Lines(level))
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  std::vector<std::pair<LogLevel, std::string>> _lines;
  int _sink = 0;
};

// A clip of `seconds` of a quiet square wave at 8 kHz (lengths exact in binary).
inline std::unique_ptr<AudioClip> MakeClip(const std::string& name, double seconds, int rate = 8000) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 0.25f : -0.25f;
  return std::make_unique<AudioClip>(name, std::move(samples), rate, 1);
}

// A world with an audio system and no sound device; frames of 1/4 s, exact in binary.
class AudioWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  AudioWorld() {
    world.ResetActiveScene("Audio");
    world.AddSystem(&audio);
  }
  ~AudioWorld() override { world.RemoveSystem(&audio); }

  AudioSource* MakeSource(const std::string& name, const AudioClip* clip, bool playOnAwake = false) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(playOnAwake);
    s->SetClip(clip);
    go->SetActive(true);
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }

  World world;
  AudioSystem audio;
};
