/*
 * Sizes a strip of pikes from its count and, with motion on, moves it down and up by tweens.
 * FindParts has to run before Layout, which uses the references it stores. Sink and Rise start
 * each other from their completion callbacks, so one move begins only after the other has ended.
 */
#include "game/level/PikeTrapCtrl.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/SpriteRenderer.h"
#include "platform/tween.h"

void PikeTrapCtrl::Reflect(ClassBuilder<PikeTrapCtrl>& b) {
  b.Field("_isMotion", &PikeTrapCtrl::_isMotion)
      .Field("_totalPike", &PikeTrapCtrl::_totalPike)
      .Field("_timeAppear", &PikeTrapCtrl::_timeAppear)
      .Field("_timeFade", &PikeTrapCtrl::_timeFade)
      .Field("_timeMotionAppear", &PikeTrapCtrl::_timeMotionAppear)
      .Field("_timeMotionHide", &PikeTrapCtrl::_timeMotionHide);
}

// Parts are found by their place among the children, so reordering the children breaks the trap.
void PikeTrapCtrl::FindParts() {
  Transform* t = transform();
  _pikes = t->childCount() > 0 ? t->GetChild(0) : nullptr;
  _boxPike = _pikes ? _pikes->GetComponent<BoxCollider2D>() : nullptr;
}

void PikeTrapCtrl::Layout() {
  // A count below one becomes one, so the width stays positive; 3 pikes give 3 * 0.56 = 1.68.
  if (_totalPike < 1) _totalPike = 1;
  const float width = _totalPike * kPikeWidth;
  if (Transform* p = _pikes.get()) {
    if (auto* sprite = p->GetComponent<SpriteRenderer>()) sprite->SetTiledWidth(width);
    if (BoxCollider2D* box = _boxPike.get()) box->SetSize({width, kPikeHeight});
  }
  if (transform()->childCount() > 1)
    if (auto* base = transform()->GetChild(1)->GetComponent<SpriteRenderer>()) base->SetSize({width, kBaseHeight});
}

void PikeTrapCtrl::OnValidate() {
  FindParts();
  Layout();
}

// Placed strips only set _totalPike; the sizes follow it as the editor would
// have laid them out.
void PikeTrapCtrl::Awake() {
  FindParts();
  Layout();
}

void PikeTrapCtrl::Start() {
  if (_isMotion) Sink();
}

void PikeTrapCtrl::Sink() {
  Transform* p = _pikes.get();
  if (!p) return;
  // The callback can come after this object is gone, so it holds a reference it can test instead
  // of a bare pointer.
  Ref<PikeTrapCtrl> self(this);
  // With the default times the pikes wait 1.5 s, sink for 0.4 s, wait 1.5 s and rise for 0.2 s, a
  // cycle of 3.6 s.
  Tweens::LocalMoveY(p, kSinkDepth, _timeMotionHide).SetDelay(_timeAppear).OnComplete([self] {
    PikeTrapCtrl* me = self.get();
    if (!me) return;
    // The box stays on during the whole way down.
    if (BoxCollider2D* box = me->_boxPike.get()) box->SetEnabled(false);
    me->Rise();
  });
}

void PikeTrapCtrl::Rise() {
  Transform* p = _pikes.get();
  if (!p) return;
  Ref<PikeTrapCtrl> self(this);
  // The pikes rise to local y 0, not to the height they were placed at.
  Tweens::LocalMoveY(p, 0.0f, _timeMotionAppear).SetDelay(_timeFade).OnComplete([self] {
    PikeTrapCtrl* me = self.get();
    if (!me) return;
    if (BoxCollider2D* box = me->_boxPike.get()) box->SetEnabled(true);
    me->Sink();
  });
}
