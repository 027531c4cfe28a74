/*
 * Makes the five control operations available by name and clears their shared callbacks; an
 * operation called after ClearAll does nothing until its callback is set again.
 */
#include "game/player/InputMgr.h"

#include "platform/runtime/registry.h"

void InputMgr::ClearAll() {
  ActMoveLeft = nullptr;
  ActMoveRight = nullptr;
  ActUpMove = nullptr;
  ActAttack = nullptr;
  ActJump = nullptr;
}

void InputMgr::Reflect(ClassBuilder<InputMgr>& b) {
  b.Operation("OnMoveLeft", &InputMgr::OnMoveLeft)
      .Operation("OnMoveRight", &InputMgr::OnMoveRight)
      .Operation("OnUpMove", &InputMgr::OnUpMove)
      .Operation("OnAttack", &InputMgr::OnAttack)
      .Operation("OnJump", &InputMgr::OnJump);
}
