/*
 * Plays a menu figure's animations on track 0 and runs its price button. While `_hasUnlock` is
 * false, Update waits a random time, plays one flourish, and the flourish's completion returns to
 * the idle loop and draws the next wait. PlayBandAnim is the separate chain for derived classes:
 * each animation's end asks NextPlayerIdle for the one after it.
 */
#include "game/progression/StickmanMenu.h"

#include <string>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

void StickmanMenu::Reflect(ClassBuilder<StickmanMenu>& b) {
  b.Field("_skeleton", &StickmanMenu::_skeleton)
      .Field("_animUpgrade", &StickmanMenu::_animUpgrade)
      .Field("_unlocks", &StickmanMenu::_unlocks)
      .Field("_btnUpgrade", &StickmanMenu::_btnUpgrade)
      .Operation("OnClickUpgrade", &StickmanMenu::OnClickUpgrade)
      .Operation("ShowHint", &StickmanMenu::ShowHint)
      .Operation("HideHint", &StickmanMenu::HideHint);
}

void StickmanMenu::Start() {
  uint64_t seed = 1469598103934665603ull;  // FNV-1a of the name
  for (unsigned char c : gameObject()->name()) seed = (seed ^ c) * 1099511628211ull;
  _random.Seed(seed);
  _timeIdle = _random.Range(0.0f, kIdleMaxSeconds);
  _idleDone = true;
  if (ColliderButton* btn = _btnUpgrade.get()) {
    Ref<StickmanMenu> self = this;
    // The click handler holds a Ref and checks it, so a press that arrives after this component is
    // gone does nothing.
    btn->SetEventClick([self] {
      if (StickmanMenu* me = self.get()) me->OnClickUpgrade();
    });
    btn->gameObject()->SetActive(false);
  }
}

void StickmanMenu::Update() {
  if (_hasUnlock) return;
  _countIdle += Time::deltaTime();
  // `_idleDone` is false while a flourish plays, so the counter running past the wait cannot
  // restart it. With a wait of 3 s and a flourish of 2 s the counter reaches about 5, then the
  // listener sets it to 0: the next wait runs from the flourish's end.
  if (_countIdle < _timeIdle || !_idleDone) return;
  SkeletonAnimation* fig = _skeleton.get();
  AnimationState* state = fig ? fig->animationState() : nullptr;
  if (!state) return;
  _idleDone = false;
  auto entry = state->SetAnimation(0, "Menu Movement/Idle" + std::to_string(_random.Range(2, 7)), false);
  entry->AddCompleteListener(
      [this](TrackEntry&) {
        // The figure may have become a player during the flourish; going on would put the idle
        // loop over the player's animation.
        if (_hasUnlock) return;
        _timeIdle = _random.Range(0.0f, kIdleMaxSeconds);
        _countIdle = 0.0f;
        _idleDone = true;
        if (SkeletonAnimation* f = _skeleton.get())
          if (AnimationState* s = f->animationState()) s->SetAnimation(0, kIdleLoop, true);
      },
      this);
}

void StickmanMenu::ShowHint() {
  if (ColliderButton* btn = _btnUpgrade.get()) btn->Show();
}

void StickmanMenu::HideHint() {
  SetHint(false);
  ColliderButton* btn = _btnUpgrade.get();
  if (btn && btn->gameObject()->activeSelf()) btn->OnHide();
}

void StickmanMenu::SetHint(bool on) {
  if (Animator* anim = _animUpgrade.get()) anim->SetBool(kHint, on);
}

void StickmanMenu::PlayBandAnim(const std::string& anim) {
  SkeletonAnimation* fig = _skeleton.get();
  AnimationState* state = fig ? fig->animationState() : nullptr;
  if (!state) return;
  // Set by the previous named animation, so the reset happens on the call after it, usually the
  // one its own end makes. Idles leave the flag alone and follow one another without a reset.
  if (_cleaTrack) {
    _cleaTrack = false;
    state->ClearTracks();
    if (Skeleton* sk = fig->skeleton()) sk->SetToSetupPose();
  }
  std::string name = anim;
  if (name.empty()) name = NextPlayerIdle();
  else _cleaTrack = true;
  if (name.empty()) return;
  auto entry = state->SetAnimation(0, name, false);
  entry->AddCompleteListener([this](TrackEntry&) { PlayBandAnim(""); }, this);
}
