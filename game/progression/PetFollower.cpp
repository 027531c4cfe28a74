/*
 * Drives a pet that keeps close to a moving transform. SetWitcher picks the folder and skin from a
 * table and dresses the figure; Update then measures the plane distance and chooses between a
 * jump, a chase and a random rest or stroll. The chase clears _randomState, so coming back within
 * range draws a new choice. Animation changes go through PlayAnim, which joins the pet's folder to
 * the state name and skips a repeat.
 */
#include "game/progression/PetFollower.h"

#include <cmath>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

namespace {
struct PetLook {
  PetTypes pet;
  const char* folder;
  const char* skin;
};
// The folder prefixes the animation names and need not match the enum: Salmon plays "Fish/Idle" in
// the skin "fish".
constexpr PetLook kLooks[] = {
    {PetTypes::Axolotl, "Axolotl", "axolotl"}, {PetTypes::Camel, "Camel", "camel"},
    {PetTypes::Chicken, "Chicken", "chicken"}, {PetTypes::Pig, "Pig", "pig"},
    {PetTypes::Salmon, "Fish", "fish"},        {PetTypes::Bee, "Bee", "bee"},
    {PetTypes::Fox, "Fox", "fox"},             {PetTypes::Parrot, "Parrot", "parrot"},
    {PetTypes::Squid, "Squid", "squid"},       {PetTypes::Tiger, "Tiger", "tiger"},
};

float PlaneDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A straight step of at most `maxStep` that stops exactly on the target.
Vector3 StepTowards(const Vector3& from, const Vector3& to, float maxStep) {
  const Vector3 d = to - from;
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Returning the target itself avoids both an overshoot and a division by a zero length.
  if (len <= maxStep || len == 0.0f) return to;
  return from + d / len * maxStep;
}
}  // namespace

void PetFollower::Reflect(ClassBuilder<PetFollower>& b) {
  b.Field("_skeletonElement", &PetFollower::_skeletonElement);
}

void PetFollower::SetWitcher(Transform* witcher, PetTypes pet) {
  _witcher = witcher;
  std::string skin;
  for (const PetLook& look : kLooks) {
    if (look.pet != pet) continue;
    _petName = look.folder;
    skin = look.skin;
  }
  // A pet outside the table keeps its folder and wears no skin at all.
  if (!_skeletonElement) TakeFigure();
  if (SkeletonAnimation* figure = _skeletonElement.get()) {
    figure->SetInitialSkinName(skin);
    figure->Initialize(true);
  }
  // The figure was just initialised again, so the remembered name must go; otherwise PlayAnim
  // would skip the same animation on it.
  _cacheAnim.clear();
}

void PetFollower::Start() { TakeFigure(); }

void PetFollower::TakeFigure() {
  Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
  if (SkeletonAnimation* figure = first ? first->gameObject()->GetComponent<SkeletonAnimation>() : nullptr)
    _skeletonElement = figure;
}

void PetFollower::Update() {
  Transform* runner = _witcher.get();
  if (!runner) return;
  const float dt = Time::deltaTime();
  const Vector3 target = runner->position();
  Vector3 at = transform()->position();
  const float d = PlaneDistance(at, target);

  // d keeps its value from before the jump: from 12 units away the pet lands on the runner and
  // still takes the chase branch below, with a step of zero length.
  if (d > kJumpDistance) {
    transform()->SetPosition(target);
    at = target;
  }
  if (d >= kFollowDistance) {
    PlayAnim("Action");
    transform()->SetPosition(StepTowards(at, target, kSpeed * dt));
    Face(target.x);
    _randomState = false;
    return;
  }

  if (!_randomState) {
    _randomState = true;
    RandomMoveround();
    _timeIdle = Random::Range(2.0f, 5.0f);
  }
  _timeCount += dt;

  if (!_moveAround) {
    // Dropping _randomState makes the next frame draw again between rest and stroll, with a new
    // rest length.
    if (_timeCount >= _timeIdle) {
      _randomState = false;
      _timeCount = 0;
    }
    PlayAnim("Idle");
    return;
  }

  const Vector3 point{_positionAround.x, _positionAround.y, 0};
  Vector3 next = StepTowards(at, point, kSpeed * dt);
  // The pet's depth follows its height, so a pet lower on screen draws in front.
  next.z = next.y;
  transform()->SetPosition(next);
  Face(point.x);
  // A rest drawn on arrival keeps the _timeIdle drawn earlier, since only the block above sets it.
  if (PlaneDistance(next, point) < kArrived) RandomMoveround();
  PlayAnim("Action");
}

void PetFollower::PlayAnim(const std::string& anim) {
  if (anim == _cacheAnim) return;
  _cacheAnim = anim;
  if (SkeletonAnimation* figure = _skeletonElement.get()) {
    if (AnimationState* state = figure->animationState())
      state->SetAnimation(0, _petName + "/" + anim, figure->loop());
  }
}

void PetFollower::RandomMoveround() {
  _timeCount = 0;
  const int r = Random::Range(0, 99);
  // Draws of 0 to 30 rest and 31 upwards stroll, about seven in ten.
  _moveAround = r > 30;
  if (!_moveAround) return;
  Transform* runner = _witcher.get();
  if (!runner) return;
  const Vector3 p = runner->position();
  _positionAround = {p.x + Random::Range(-1.9f, 1.9f), p.y + Random::Range(-1.0f, 1.0f), 0};
}

void PetFollower::Face(float targetX) {
  Transform* figure = _skeletonElement ? _skeletonElement->transform() : nullptr;
  if (!figure) return;
  // A pet at x 5 turns left for a target at 4.8 but not for one at 4.95; the 0.1 margin leaves it
  // facing right.
  const bool left = targetX - transform()->position().x <= -0.1f;
  figure->SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
}
