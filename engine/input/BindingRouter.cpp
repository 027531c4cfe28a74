#include "engine/input/BindingRouter.h"

#include <algorithm>

#include "engine/core/World.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/scene.h"

namespace {

// Where a control comes in drawing order: its sorting order, the scene, the
// root's place among the roots, then the sibling index at every level down.
// Later compares greater, and a child comes after its parent, so the greatest
// is drawn on top.
std::vector<int> DrawOrder(const GameObject* go, const IPressable& control) {
  std::vector<int> path;
  const Transform* t = go->transform();
  while (t->parent()) {
    path.push_back(t->GetSiblingIndex());
    t = t->parent();
  }
  const GameObject* root = t->gameObject();
  int rootIndex = 0, sceneIndex = 0;
  if (World* w = World::Current()) {
    const std::vector<Scene*> scenes = w->loadedScenes();
    for (size_t s = 0; s < scenes.size(); ++s) {
      if (scenes[s] != root->scene()) continue;
      sceneIndex = static_cast<int>(s);
      const std::vector<GameObject*> roots = scenes[s]->GetRootGameObjects();
      rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
    }
  }
  path.push_back(rootIndex);
  path.push_back(sceneIndex);
  path.push_back(control.BindingSortingOrder());
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

void BindingRouter::Add(InputBinding* binding) {
  for (const auto& b : _bindings)
    if (b.get() == binding) return;
  _bindings.emplace_back(binding);
}

void BindingRouter::Remove(InputBinding* binding) {
  std::erase_if(_bindings, [binding](const Ref<InputBinding>& b) { return !b || b.get() == binding; });
  // A control that went away while held is not released through us.
  std::erase_if(_holds, [binding](const Hold& h) { return !h.binding || h.binding.get() == binding; });
}

template <class Answers>
InputBinding* BindingRouter::FindTopmost(Answers answers) const {
  InputBinding* best = nullptr;
  std::vector<int> bestOrder;
  for (const auto& ref : _bindings) {
    InputBinding* b = ref.get();
    if (!b || !b->isActiveAndEnabled() || !answers(*b)) continue;
    IPressable* control = b->control();
    if (!control || !control->AcceptsBindingPress()) continue;
    if (_minSortingOrder && control->BindingSortingOrder() < *_minSortingOrder) continue;
    std::vector<int> order = DrawOrder(b->gameObject(), *control);
    if (!best || order > bestOrder) {
      best = b;
      bestOrder = std::move(order);
    }
  }
  return best;
}

InputBinding* BindingRouter::Topmost(KeyCode key) const {
  return FindTopmost([key](const InputBinding& b) { return b.Answers(key); });
}

InputBinding* BindingRouter::Topmost(GamepadButton button) const {
  return FindTopmost([button](const InputBinding& b) { return b.Answers(button); });
}

void BindingRouter::Press(InputBinding* binding, bool pad, int code) {
  const bool alreadyHeld = std::any_of(_holds.begin(), _holds.end(), [binding](const Hold& h) { return h.binding.get() == binding; });
  _holds.push_back({pad, code, binding});
  if (!alreadyHeld)
    if (IPressable* control = binding->control()) control->PressFromBinding();
}

void BindingRouter::Release(bool pad, int code) {
  for (size_t i = 0; i < _holds.size();) {
    Hold& h = _holds[i];
    if (h.pad != pad || h.code != code) {
      ++i;
      continue;
    }
    Ref<InputBinding> ref = h.binding;
    _holds.erase(_holds.begin() + static_cast<std::ptrdiff_t>(i));
    InputBinding* b = ref.get();
    if (!b) continue;
    // Held by another key too (W and Space on one button): it stays down.
    const bool stillHeld = std::any_of(_holds.begin(), _holds.end(), [b](const Hold& o) { return o.binding.get() == b; });
    if (!stillHeld)
      if (IPressable* control = b->control()) control->ReleaseFromBinding();
  }
}

template <class Code>
void BindingRouter::RouteOne(bool pad, Code code, bool down, bool up, bool held) {
  const int c = static_cast<int>(code);
  // Up and down in one frame: released and pressed again if it is held now,
  // else a tap that was pressed and released within the frame.
  if (up && (!down || held)) Release(pad, c);
  if (down)
    if (InputBinding* b = pad ? Topmost(static_cast<GamepadButton>(c)) : Topmost(static_cast<KeyCode>(c))) Press(b, pad, c);
  if (up && down && !held) Release(pad, c);
}

void BindingRouter::Route(const InputState& state) {
  std::erase_if(_bindings, [](const Ref<InputBinding>& b) { return !b; });
  if (_bindings.empty() && _holds.empty()) return;
  for (int k = 1; k < InputState::kKeys; ++k) {
    const auto key = static_cast<KeyCode>(k);
    const bool down = state.KeyDown(key), up = state.KeyUp(key);
    if (down || up) RouteOne(false, key, down, up, state.Key(key));
  }
  for (int i = 0; i < InputState::kPadButtons; ++i) {
    const auto b = static_cast<GamepadButton>(i);
    const bool down = state.PadDown(b), up = state.PadUp(b);
    if (down || up) RouteOne(true, b, down, up, state.Pad(b));
  }
}
