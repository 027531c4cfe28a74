// ButtonCtrlTutorial: the two-step control tutorial of a new player's first
// level, on the controls layer. The move step dims the screen under a mask
// and keeps the two move buttons above it, bright and touchable, with their
// hint; the jump step does the same for the jump button and stops the runner
// in front of the first obstacle. Pressing the lit control ends its step
// (OnDoneMove and OnDoneJump are bound to the controls in the scene), so a
// player who already knows is through with one press each.
//
// Finishing the jump step is stored: a returning player never sees the
// tutorial again (TutorialCtrl and GuideJump ask Completed()).
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui/RectTransform.h"

template <class C>
class ClassBuilder;

class ButtonCtrlTutorial : public Behaviour {
 public:
  // Set when the controls layer is first shown, before any level starts.
  static inline ButtonCtrlTutorial* Instance = nullptr;

  // Store key: 1 once the tutorial has been completed on this install.
  static constexpr const char* KEY_DONE = "tutorial-done";

  enum class Step { None, Move, Jump };

  static void Reflect(ClassBuilder<ButtonCtrlTutorial>& b);

  // A returning player: the tutorial was completed, or a level was finished
  // (an install from before the tutorial existed).
  static bool Completed();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Starts the move step: the mask over everything but the two move buttons.
  void OnActiveMove();
  // Starts the jump step: the mask over everything but the jump button; the
  // runner stops.
  void OnActiveJump();
  // Bound to the move buttons: ends the move step (nothing outside it).
  void OnDoneMove();
  // Bound to the jump button: ends the jump step, stores the tutorial as done
  // and reports it, once. A move button still held sets the runner going again.
  void OnDoneJump();
  // Takes the tutorial off the screen without finishing it (its level is gone).
  void OnStopTutorial();

  Step step() const { return _step; }

 private:
  void Lift(RectTransform* rect);

  // ---- scene data
  Ref<RectTransform> BtnMoveLeft;
  Ref<RectTransform> BtnMoveRight;
  Ref<RectTransform> BtnJump;
  Ref<RectTransform> Mask;
  Ref<GameObject> TutMove;
  Ref<GameObject> TutJump;

  Step _step = Step::None;
};
