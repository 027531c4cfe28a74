// InputMgr: the static relay between on-screen controls and the runner. The
// controls call its operations; each forwards to the static callback of the
// same name if one is set. The runner created last sets ActUpMove and ActJump;
// the callbacks outlive scenes, so whoever sets one ties it to its own life
// (a callback through a Ref does nothing once its runner is gone).
#pragma once

#include <functional>

#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class InputMgr : public Behaviour {
 public:
  using Callback = std::function<void()>;

  static inline Callback ActMoveLeft;
  static inline Callback ActMoveRight;
  static inline Callback ActUpMove;
  static inline Callback ActAttack;
  static inline Callback ActJump;

  static void Reflect(ClassBuilder<InputMgr>& b);

  void OnMoveLeft() { Invoke(ActMoveLeft); }
  void OnMoveRight() { Invoke(ActMoveRight); }
  void OnUpMove() { Invoke(ActUpMove); }
  void OnAttack() { Invoke(ActAttack); }
  void OnJump() { Invoke(ActJump); }

 private:
  static void Invoke(const Callback& c) {
    if (c) c();
  }
};
