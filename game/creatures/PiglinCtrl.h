// PiglinCtrl: a stout tusked brute that walks up to the runner once it is in
// sight and swings its club. Its animator carries the booleans "move" and
// "attack"; the attack clip calls OnStrike at the moment the club lands, and
// the clips call OnPlayFigure to show the matching skeletal animation. The
// drawing faces left at 0 degrees about the up axis, 180 faces right.
#pragma once

#include <string>

#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/transform.h"
#include "platform/skeleton/SkeletonAnimation.h"

template <class C>
class ClassBuilder;

class PiglinCtrl : public Behaviour {
 public:
  static constexpr float WALK_SPEED = 3.0f;     // units per second
  static constexpr float ATTACK_REACH = 1.0f;   // x distance at which it stops and swings
  static constexpr float EDGE_LOOK_AHEAD = 0.5f;  // how far ahead it looks for ground under its feet

  static void Reflect(ClassBuilder<PiglinCtrl>& b);

  void Start() override;
  void Update() override;

  // The sight zone's setters (also bound by scenes).
  void OnSetPlayer(Ref<Transform> player);
  void OnRemovePlayer();
  // The club lands (an event of the attack clip): the runner in sight, if it
  // is a live runner, is struck down, and the piglin forgets it until it comes
  // into sight again.
  void OnStrike();
  // Plays `name` on the piglin's figure, looping (events of the clips).
  void OnPlayFigure(std::string name);

  Transform* player() const { return _player.get(); }

 private:
  bool GroundAhead() const;

  Ref<Animator> _myAnim;
  Ref<Transform> _player;
  Ref<SkeletonAnimation> _figure;
  int _groundMask = 0;
};
