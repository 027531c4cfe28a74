/*
 * Reorders the panel's parent among its siblings, remembering the old index between enable and
 * disable.
 */
#include "game/flow/FrontPanel.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"

void FrontPanel::OnEnable() {
  Transform* holder = transform()->parent();
  if (!holder) return;
  _index = holder->GetSiblingIndex();
  holder->SetAsLastSibling();
}

void FrontPanel::OnDisable() {
  Transform* holder = transform()->parent();
  // An _index of -1 means no place was recorded, so nothing moves.
  if (holder && _index >= 0) holder->SetSiblingIndex(_index);
  _index = -1;
}
