/*
 * Enabling the panel moves its parent last among its siblings; without a parent nothing moves.
 */
#include "game/progression/FrontPanel.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"

void FrontPanel::OnEnable() {
  if (Transform* holder = transform()->parent()) holder->SetAsLastSibling();
}
