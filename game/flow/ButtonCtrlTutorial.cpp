#include "game/flow/ButtonCtrlTutorial.h"

#include "game/flow/GameController.h"
#include "game/flow/UIHoldButton.h"
#include "game/services/Analytics.h"
#include "platform/runtime/input.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"

void ButtonCtrlTutorial::Reflect(ClassBuilder<ButtonCtrlTutorial>& b) {
  b.Field("BtnMoveLeft", &ButtonCtrlTutorial::BtnMoveLeft)
      .Field("BtnMoveRight", &ButtonCtrlTutorial::BtnMoveRight)
      .Field("BtnJump", &ButtonCtrlTutorial::BtnJump)
      .Field("Mask", &ButtonCtrlTutorial::Mask)
      .Field("TutMove", &ButtonCtrlTutorial::TutMove)
      .Field("TutJump", &ButtonCtrlTutorial::TutJump)
      .Operation("OnActiveMove", &ButtonCtrlTutorial::OnActiveMove)
      .Operation("OnActiveJump", &ButtonCtrlTutorial::OnActiveJump)
      .Operation("OnDoneMove", &ButtonCtrlTutorial::OnDoneMove)
      .Operation("OnDoneJump", &ButtonCtrlTutorial::OnDoneJump);
}

bool ButtonCtrlTutorial::Completed() {
  return PlayerPrefs::GetInt(KEY_DONE, 0) != 0 || PlayerPrefs::GetInt("level", 0) > 0;
}

// The instance is taken in Awake as well: the level's TutorialCtrl may start
// in the same frame as this one, and must find it.
void ButtonCtrlTutorial::Awake() { Instance = this; }

void ButtonCtrlTutorial::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ButtonCtrlTutorial::Update() {
  // The runner also jumps on W and the space bar, past the jump button: those
  // end the jump step too, or the mask would stay up over a jumping runner.
  if (_step == Step::Jump && (Input::GetKeyDown(KeyCode::W) || Input::GetKeyDown(KeyCode::Space))) OnDoneJump();
}

void ButtonCtrlTutorial::Lift(RectTransform* rect) {
  if (rect) rect->transform()->SetAsLastSibling();
}

void ButtonCtrlTutorial::OnActiveMove() {
  _step = Step::Move;
  if (GameObject* jump = TutJump.get()) jump->SetActive(false);
  if (RectTransform* mask = Mask.get()) mask->gameObject()->SetActive(true);
  Lift(Mask.get());
  Lift(BtnMoveLeft.get());
  Lift(BtnMoveRight.get());
  if (GameObject* move = TutMove.get()) move->SetActive(true);
}

void ButtonCtrlTutorial::OnActiveJump() {
  _step = Step::Jump;
  if (GameObject* move = TutMove.get()) move->SetActive(false);
  if (RectTransform* mask = Mask.get()) mask->gameObject()->SetActive(true);
  Lift(Mask.get());
  Lift(BtnJump.get());
  if (GameObject* jump = TutJump.get()) jump->SetActive(true);
  if (GameController* gc = GameController::Instance) gc->OnControllStop();
}

void ButtonCtrlTutorial::OnDoneMove() {
  // The move buttons call this at every press; only the move step ends here.
  if (_step != Step::Move) return;
  OnStopTutorial();
}

void ButtonCtrlTutorial::OnDoneJump() {
  // The jump button calls this at every jump: the tutorial is reported once.
  if (_step != Step::Jump) return;
  OnStopTutorial();
  PlayerPrefs::SetInt(KEY_DONE, 1);
  Analytics::LogEvent(EventCatalogue::TUTO_COMPLETED);
  Analytics::TrackEvent(AttributionKey::TutorialComplete);
  // The stop left a thumb (or key) holding a move button standing still: it
  // runs on as soon as the jump is pressed.
  GameController* gc = GameController::Instance;
  if (!gc) return;
  auto held = [](const Ref<RectTransform>& r) {
    const UIHoldButton* b = r.get() ? r->GetComponent<UIHoldButton>() : nullptr;
    return b && b->isHeld();
  };
  if (held(BtnMoveRight)) gc->OnControllMove(1.0f);
  else if (held(BtnMoveLeft)) gc->OnControllMove(-1.0f);
}

void ButtonCtrlTutorial::OnStopTutorial() {
  _step = Step::None;
  if (GameObject* move = TutMove.get()) move->SetActive(false);
  if (GameObject* jump = TutJump.get()) jump->SetActive(false);
  if (RectTransform* mask = Mask.get()) mask->gameObject()->SetActive(false);
}
