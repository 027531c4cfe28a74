// PikeTrapCtrl: a strip of pikes (its first child, with the lethal "Pike"
// box) on a base strip (its second child). With _isMotion the pikes sink and
// rise for ever; the box is off while they are down.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;
class BoxCollider2D;

class PikeTrapCtrl : public Behaviour {
 public:
  // World units per pike, and the heights of the pikes and of the base.
  static constexpr float kPikeWidth = 0.56f;
  static constexpr float kPikeHeight = 0.98f;
  static constexpr float kBaseHeight = 0.18f;
  // How far (local y) the pikes sink.
  static constexpr float kSinkDepth = -1.0f;

  static void Reflect(ClassBuilder<PikeTrapCtrl>& b);

  // Sizes the strip's drawings and box for _totalPike pikes.
  void OnValidate() override;
  void Awake() override;
  void Start() override;

 private:
  void FindParts();
  void Layout();
  void Sink();
  void Rise();

  // No defaults of its own: the strip's prefab and the level set them.
  bool _isMotion = false;
  int _totalPike = 0;
  float _timeAppear = 0;
  float _timeFade = 0;
  float _timeMotionAppear = 0;
  float _timeMotionHide = 0;
  Ref<Transform> _pikes;
  Ref<BoxCollider2D> _boxPike;
};
