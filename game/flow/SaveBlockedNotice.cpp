#include "game/flow/SaveBlockedNotice.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"

void SaveBlockedNotice::Reflect(ClassBuilder<SaveBlockedNotice>& b) {
  b.Field("_strip", &SaveBlockedNotice::_strip);
}

void SaveBlockedNotice::OnEnable() { Show(); }

// Every frame: a write may start or stop failing at any change the game makes.
void SaveBlockedNotice::Update() { Show(); }

void SaveBlockedNotice::Show() {
  GameObject* strip = _strip.get();
  if (!strip) return;
  const bool blocked = !PlayerPrefs::Saving();
  if (strip->activeSelf() != blocked) strip->SetActive(blocked);
}
