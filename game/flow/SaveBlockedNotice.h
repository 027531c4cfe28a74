// SaveBlockedNotice: the menu's strip under the title that tells the player
// their progress cannot be saved (a read-only or full data folder). Shown
// while the store keeps changes in memory only, gone as soon as a write
// reaches the file again; the store's log line says which file is in the way.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;
class GameObject;

class SaveBlockedNotice : public Behaviour {
 public:
  static void Reflect(ClassBuilder<SaveBlockedNotice>& b);
  void OnEnable() override;
  void Update() override;

 private:
  void Show();

  Ref<GameObject> _strip;
};
