/*
 * Runs a menu figure as a small state machine: walk to a target x, idle there with random
 * flourishes, pick the next target. OnMoveToMineCraft turns this into a run that ends in a jump
 * and the start action. Update steers by _isMove, _moveToIcon and _startGame, Arrive ends each
 * walk, and the animations' complete listeners take over after a flourish or the jump. The start
 * action has to be set through OnSetEvtStart before the jump ends, or nothing is called.
 */
#include "game/level/OrangeCtrl.h"

#include <cmath>

#include "platform/runtime.h"
#include "platform/skeleton.h"

void OrangeCtrl::Reflect(ClassBuilder<OrangeCtrl>& b) {
  b.Field("_mineCraftIcon", &OrangeCtrl::_mineCraftIcon)
      .Field("_skeleton", &OrangeCtrl::_skeleton)
      .Field("_countIdle", &OrangeCtrl::_countIdle)
      .Field("_timeIdle", &OrangeCtrl::_timeIdle)
      .Field("_target", &OrangeCtrl::_target)
      .Field("_isMove", &OrangeCtrl::_isMove)
      .Field("_myRigid", &OrangeCtrl::_myRigid)
      .Field("_countFree", &OrangeCtrl::_countFree)
      .Field("_timeFree", &OrangeCtrl::_timeFree)
      .Field("_freeDone", &OrangeCtrl::_freeDone)
      .Field("_moveToIcon", &OrangeCtrl::_moveToIcon)
      .Field("_startGame", &OrangeCtrl::_startGame)
      .Field("_animWalk", &OrangeCtrl::_animWalk)
      .Operation("OnMoveToMineCraft", &OrangeCtrl::OnMoveToMineCraft);
}

void OrangeCtrl::Awake() { _animWalk = ANIM_WALK; }

// Every activation begins a new stroll and drops a run or jump under way; clearing _startGame is
// what makes OnJumpedIn ignore a late end of the old jump.
void OrangeCtrl::OnEnable() {
  _moveToIcon = false;
  _startGame = false;
  _isMove = true;
  if (_mineCraftIcon) _mineCraftIcon->SetActive(false);
  _target = Random::Range(TARGET_MIN_X, TARGET_MAX_X);
}

void OrangeCtrl::Start() {
  _myRigid = GetComponent<Rigidbody2D>();
  if (!_skeleton) _skeleton = GetComponentInChildren<SkeletonAnimation>(true);
  _freeDone = true;

  const std::string at = "OrangeCtrl on '" + gameObject()->name() + "': ";
  if (!_myRigid) Debug::LogWarning(at + "no Rigidbody2D; it moves its transform instead");
  if (!_skeleton || !_skeleton->animationState())
    Debug::LogWarning(at + "no skeletal figure with data; the jump into the portal starts the game at once");
  if (!_mineCraftIcon) Debug::LogWarning(at + "_mineCraftIcon is not set; go makes it jump in where it stands");
}

void OrangeCtrl::OnSetEvtStart(std::function<void()> action, Object* owner) {
  _evtStartGame = std::move(action);
  _evtOwner = owner;
  // Kept apart from the reference, because a destroyed owner reads as null and would look the same
  // as no owner.
  _evtHasOwner = owner != nullptr;
}

void OrangeCtrl::OnMoveToMineCraft() {
  // Without a portal there is nowhere to run: jump in on the spot, so the
  // go button still starts the game.
  _target = _mineCraftIcon ? _mineCraftIcon->transform()->position().x : transform()->position().x;
  _isMove = true;
  _moveToIcon = true;
}

void OrangeCtrl::PlayLoop(const std::string& name) {
  AnimationState* state = _skeleton ? _skeleton->animationState() : nullptr;
  if (!state) return;
  auto current = state->GetCurrent(0);
  // Update asks for the loop every frame; setting it again each time would restart it at its first
  // frame.
  if (current && current->loop() && current->animationName() == name) return;
  state->SetAnimation(0, name, true);
}

void OrangeCtrl::SetHorizontalVelocity(float vx) {
  if (_myRigid) {
    // Only x is driven; the body keeps its vertical speed, so falling goes on undisturbed.
    _myRigid->SetVelocity({vx, _myRigid->velocity().y});
  } else if (vx != 0.0f) {
    transform()->Translate({vx * Time::deltaTime(), 0.0f, 0.0f});
  }
}

void OrangeCtrl::Update() {
  if (_startGame) return;

  if (_isMove) {
    // Signed distance to the target: with the target at 2 and the figure at 3.5, d is -1.5, so it
    // turns by 180 degrees and moves at -1.2, or at -3 on the way to the icon.
    const float d = _target - transform()->position().x;
    if (_skeleton) _skeleton->transform()->SetEulerAngles({0.0f, d > 0.0f ? 0.0f : 180.0f, 0.0f});
    SetHorizontalVelocity((d >= 0.0f ? 1.0f : -1.0f) * (_moveToIcon ? RUN_SPEED : WALK_SPEED));
    // The window is 0.2 units wide in all. A run at 3 units per second covers 0.05 in a frame of
    // 1/60 s, so it lands inside; a step right across it flips the sign of d and the figure turns
    // back.
    if (std::fabs(d) < ARRIVE_DISTANCE) {
      SetHorizontalVelocity(0.0f);
      Arrive();
    } else {
      PlayLoop(_moveToIcon ? ANIM_RUN : _animWalk);
    }
    return;
  }

  _countIdle += Time::deltaTime();
  _countFree += Time::deltaTime();
  SetHorizontalVelocity(0.0f);
  if (_countFree >= _timeFree && _freeDone) {
    // While this is false, neither another flourish nor the next walk can start, so the flourish
    // plays to its end.
    _freeDone = false;
    AnimationState* state = _skeleton ? _skeleton->animationState() : nullptr;
    const std::string flourish = ANIM_IDLE + std::to_string(Random::Range(1, 7));
    if (state) {
      auto entry = state->SetAnimation(0, flourish, false);
      entry->AddCompleteListener(
          [this](TrackEntry&) {
            // The run to the icon can begin in the middle of a flourish; going on here would put
            // the idle loop over the run.
            if (_moveToIcon) return;
            _countFree = 0;
            _timeFree = Random::Range(0.0f, 2.0f);
            _freeDone = true;
            if (AnimationState* s = _skeleton ? _skeleton->animationState() : nullptr)
              s->SetAnimation(0, ANIM_IDLE_LOOP, true);
          },
          this);
    } else {
      // No figure to wait on: the flourish is over at once.
      _countFree = 0;
      _timeFree = Random::Range(0.0f, 2.0f);
      _freeDone = true;
    }
  }
  // A flourish still playing when the idle time runs out holds the walk back until its listener
  // sets _freeDone.
  if (_countIdle >= _timeIdle && _freeDone) {
    _isMove = true;
    _target = Random::Range(TARGET_MIN_X, TARGET_MAX_X);
    _animWalk = ANIM_WALK;
    // About three walks in four use a numbered variant, the rest the plain walk.
    if (Random::Range(0, 99) >= 26) _animWalk = ANIM_WALK + std::to_string(Random::Range(2, 4));
  }
}

// Ends a walk. The run to the icon goes on into the jump; a stroll draws new idle and flourish
// times and sets both counters to zero, so waiting is measured from the arrival.
void OrangeCtrl::Arrive() {
  if (_moveToIcon) {
    JumpIn();
    return;
  }
  _isMove = false;
  _timeIdle = Random::Range(5.0f, 10.0f);
  _timeFree = Random::Range(0.0f, 2.0f);
  _countFree = 0;
  _countIdle = 0;
  PlayLoop(ANIM_IDLE_LOOP);
  _freeDone = true;
}

void OrangeCtrl::JumpIn() {
  // Set before the jump animation, so that Update returns at once and neither moves the figure nor
  // replaces the jump on track 0.
  _startGame = true;
  AnimationState* state = _skeleton ? _skeleton->animationState() : nullptr;
  if (!state) {
    OnJumpedIn();
    return;
  }
  auto entry = state->SetAnimation(0, ANIM_JUMP_IN, false);
  entry->AddCompleteListener([this](TrackEntry&) { OnJumpedIn(); }, this);
}

void OrangeCtrl::OnJumpedIn() {
  // Re-activated meanwhile: this jump no longer counts.
  if (!_startGame) return;
  if (_mineCraftIcon) _mineCraftIcon->SetActive(true);
  if (!_evtStartGame || (_evtHasOwner && !_evtOwner)) return;
  _evtStartGame();
}
