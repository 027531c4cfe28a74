#include "game/creatures/PiglinCtrl.h"

#include <cmath>

#include "game/player/StickmanCtrl.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

void PiglinCtrl::Reflect(ClassBuilder<PiglinCtrl>& b) {
  b.Field("_myAnim", &PiglinCtrl::_myAnim)
      .Field("_player", &PiglinCtrl::_player)
      .Field("_figure", &PiglinCtrl::_figure)
      .Operation("OnSetPlayer", &PiglinCtrl::OnSetPlayer)
      .Operation("OnRemovePlayer", &PiglinCtrl::OnRemovePlayer)
      .Operation("OnStrike", &PiglinCtrl::OnStrike)
      .Operation("OnPlayFigure", &PiglinCtrl::OnPlayFigure);
}

void PiglinCtrl::Start() {
  if (!_myAnim) _myAnim = GetComponent<Animator>();
  if (!_figure) _figure = GetComponentInChildren<SkeletonAnimation>(true);
  _groundMask = LayerMask::GetMask({"Ground"});
  if (!_myAnim)
    Debug::LogWarning("PiglinCtrl on '" + gameObject()->name() + "': no Animator; it walks but never swings");
}

void PiglinCtrl::OnSetPlayer(Ref<Transform> player) { _player = player; }
void PiglinCtrl::OnRemovePlayer() { _player = nullptr; }

void PiglinCtrl::OnPlayFigure(std::string name) {
  if (SkeletonAnimation* f = _figure.get()) f->SetAnimationName(name);
}

bool PiglinCtrl::GroundAhead() const {
  // A piglin keeps to its own ground: it does not walk out over a gap or off
  // a ledge after the runner.
  const Vector3 p = transform()->position();
  const Vector3 ahead = -transform()->right() * EDGE_LOOK_AHEAD;
  return static_cast<bool>(Physics2D::Raycast({p.x + ahead.x, p.y + 0.3f}, {0, -1}, 0.6f, _groundMask));
}

void PiglinCtrl::Update() {
  Animator* anim = _myAnim.get();
  Transform* target = _player.get();
  if (!target) {
    if (anim) {
      anim->SetBool("move", false);
      anim->SetBool("attack", false);
    }
    return;
  }
  const float x = transform()->position().x;
  const float tx = target->position().x;
  transform()->SetEulerAngles({0.0f, x > tx ? 0.0f : 180.0f, 0.0f});
  const bool walk = std::fabs(x - tx) > ATTACK_REACH;
  const bool canWalk = walk && GroundAhead();
  if (canWalk) transform()->Translate(-transform()->right() * (WALK_SPEED * Time::deltaTime()));
  if (anim) {
    anim->SetBool("move", canWalk);
    anim->SetBool("attack", !walk);
  }
}

void PiglinCtrl::OnStrike() {
  Transform* target = _player.get();
  StickmanCtrl* runner = target ? target->gameObject()->GetComponent<StickmanCtrl>() : nullptr;
  if (!runner) return;
  // A runner already down, or through the finish, is not struck again: a
  // second death would send it back to its checkpoint a second time, or out
  // of the finished level.
  if (runner->MyState() == State::Dead || runner->MyState() == State::Finish) return;
  _player = nullptr;
  runner->OnBeHit();
}
