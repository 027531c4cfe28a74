// What the input tests share: a world with an input system, scripted events,
// a pressable control that records what reached it, and log capture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

// A control that writes "press NAME" and "release NAME" into a shared journal,
// the way a button would react to a finger.
class JournalButton : public Component, public IPressable {
 public:
  std::vector<std::string>* journal = nullptr;
  bool accepts = true;
  std::function<void()> onPress;


  void PressFromBinding() override {
    journal->push_back("press " + gameObject()->name());
    if (onPress) onPress();
  }
  void ReleaseFromBinding() override { journal->push_back("release " + gameObject()->name()); }
  bool AcceptsBindingPress() const override { return accepts; }
  int BindingSortingOrder() const override { return sortingOrder; }
  int sortingOrder = 0;
};

class InputLogCapture {
 public:
  InputLogCapture() {
    Debug::SetQuiet(true);
    _sink = Debug::AddSink([this](LogLevel level, std::string_view text) {
      if (level != LogLevel::Info) _lines.emplace_back(text);
    });
  }
  ~InputLogCapture() {
    Debug::RemoveSink(_sink);
    Debug::SetQuiet(false);
  }
  InputLogCapture(const InputLogCapture&) = delete;
  InputLogCapture& operator=(const InputLogCapture&) = delete;
  bool Has(const std::string& part) const {
    for (const auto& l : _lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  const std::vector<std::string>& lines() const { return _lines; }

 private:
  std::vector<std::string> _lines;
  int _sink = 0;
};

class InputWorld : public ::testing::Test {
 protected:
  InputWorld() {
    world.ResetActiveScene("Input");
    world.AddSystem(&input);
  }
  ~InputWorld() override { world.RemoveSystem(&input); }

  void Frame() { world.Tick(1.0f / 60.0f); }
  void Key(KeyCode k, bool down) { input.Queue(InputEvent::Key(k, down)); }

  // A control `name` under `parent` with a binding for `keys`.
  JournalButton* Control(const std::string& name, Transform* parent, std::vector<KeyCode> keys,
                         std::vector<GamepadButton> buttons = {}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* button = go->AddComponent<JournalButton>();
    button->journal = &journal;
    auto* binding = go->AddComponent<InputBinding>();
    binding->SetKeys(std::move(keys));
    binding->SetButtons(std::move(buttons));
    return button;
  }

  World world;
  InputSystem input;
  std::vector<std::string> journal;
};
