// BindingRouter: turns bound keys and gamepad buttons into presses and
// releases of user-interface controls (see InputBinding in input.h). Each press
// goes to the topmost live binding that answers the input, and its release to
// the same control, however the bindings changed in between.
#pragma once

#include <optional>
#include <vector>

#include "engine/input/InputState.h"
#include "platform/runtime/input.h"
#include "platform/runtime/object.h"

class BindingRouter {
 public:
  void Add(InputBinding* binding);
  void Remove(InputBinding* binding);

  // Call once a frame, after the frame's input is in `state`.
  void Route(const InputState& state);

  // The binding a key press would go to now (null: none answers it).
  InputBinding* Topmost(KeyCode key) const;
  InputBinding* Topmost(GamepadButton button) const;
  int bindingCount() const { return static_cast<int>(_bindings.size()); }

  // While held, only controls drawn at `minSortingOrder` or above answer keys
  // and buttons (a full-screen advert over the game takes them all).
  void HoldBelow(int minSortingOrder) { _minSortingOrder = minSortingOrder; }
  void ReleaseHold() { _minSortingOrder.reset(); }
  bool holding() const { return _minSortingOrder.has_value(); }

 private:
  struct Hold {
    bool pad = false;
    int code = 0;
    Ref<InputBinding> binding;
  };
  template <class Answers>
  InputBinding* FindTopmost(Answers answers) const;
  void Press(InputBinding* binding, bool pad, int code);
  void Release(bool pad, int code);
  template <class Code>
  void RouteOne(bool pad, Code code, bool down, bool up, bool held);

  std::vector<Ref<InputBinding>> _bindings;
  std::vector<Hold> _holds;
  std::optional<int> _minSortingOrder;
};
