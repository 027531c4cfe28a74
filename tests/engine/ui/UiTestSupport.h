// A small user-interface rig for the tests: a world with input, text and the
// UI system on a 1920 × 1080 screen, helpers to build canvases and rectangles,
// scripted pointer input, and a behaviour that journals the pointer events
// its object receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/render/Camera.h"
#include "platform/runtime/ui.h"

namespace uitest {

constexpr float kFrame = 1.0f / 60.0f;

// Journals every pointer event as "<id>:<event>".
class PointerJournal : public Behaviour, public IPointerHandler {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string id;
  void Add(const char* what) {
    if (journal) journal->push_back(id + ":" + what);
  }
  void OnPointerEnter(const PointerEventData&) override { Add("enter"); }
  void OnPointerExit(const PointerEventData&) override { Add("exit"); }
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }
};

// Collects log lines (and keeps them off the console).
class LogCapture {
 public:
  LogCapture() {
    Debug::SetQuiet(true);
    _id = Debug::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    Debug::RemoveSink(_id);
    Debug::SetQuiet(false);
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int _id = 0;
};

class UiRig : public ::testing::Test {
 protected:
  UiRig()
      : text({"", true, std::string(ZK_SOURCE_CONTENT_DIR) + "/icons/icons.json"}), ui(world) {
    world.ResetActiveScene("Test");
    world.AddSystem(&input);
    world.AddSystem(&text);
    ui.SetScreenSize({1920, 1080});
  }
  ~UiRig() override {
    world.RemoveSystem(&text);
    world.RemoveSystem(&input);
  }

  GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    return go;
  }
  // A rectangle of `size` whose centre sits at `center` of the parent's
  // rectangle, measured from the parent's bottom-left corner.
  RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 center, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(center);
    rt->SetSizeDelta(size);
    return rt;
  }
  Button* MakeButton(const std::string& name, GameObject* parent, Vector2 center, Vector2 size) {
    RectTransform* rt = MakeRect(name, parent, center, size);
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<Button>();
  }
  // The world's main camera over the whole 1920 x 1080 screen, looking at
  // the origin: 5 units half height, 108 pixels per unit.
  Camera* MakeMainCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->SetPixelSize(1920, 1080);
    go->transform()->SetPosition({0, 0, -10});
    return cam;
  }
  PointerJournal* Journal(GameObject* go, const std::string& id) {
    auto* j = go->AddComponent<PointerJournal>();
    j->journal = &journal;
    j->id = id;
    return j;
  }

  void Frame() { world.Tick(kFrame); }
  void MoveTo(Vector2 p) {
    input.Queue(InputEvent::Pointer(InputEvent::Type::PointerMove, p));
    Frame();
  }
  void Down(Vector2 p) {
    input.Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, p));
    Frame();
  }
  void Up(Vector2 p) {
    input.Queue(InputEvent::Pointer(InputEvent::Type::PointerUp, p));
    Frame();
  }
  void Tap(Vector2 p) {
    MoveTo(p);
    Down(p);
    Up(p);
  }
  void Touch(InputEvent::Type type, int64_t finger, Vector2 p) {
    input.Queue(InputEvent::Touch(type, finger, p));
    Frame();
  }

  World world;
  InputSystem input;
  TextSystem text;
  UiSystem ui;
  std::vector<std::string> journal;
};

}  // namespace uitest
