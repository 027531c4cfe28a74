/*
 * Counts a coin label towards the balance in GameController. OnEnable jumps straight to it, while
 * Update starts a new run from the number on show whenever the balance changes.
 */
#include "game/progression/CoinLabel.h"

#include <cmath>

#include "game/flow/GameController.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

void CoinLabel::Reflect(ClassBuilder<CoinLabel>& b) { b.Field("_txtCoin", &CoinLabel::_txtCoin); }

void CoinLabel::OnEnable() {
  if (!_txtCoin) _txtCoin = gameObject()->GetComponent<Text>();
  if (GameController* gc = GameController::Instance) _shown = _target = gc->CurrentCoin();
  _t = 1;
  Show();
}

void CoinLabel::Update() {
  GameController* gc = GameController::Instance;
  if (!gc) return;
  if (gc->CurrentCoin() != _target) {
    _from = static_cast<float>(_shown);
    _target = gc->CurrentCoin();
    _t = 0;
  }
  if (_t >= 1) return;
  _t = std::fmin(1.0f, _t + Time::unscaledDeltaTime() / kCountSeconds);
  // Halfway from 500 to 300 this gives 400. At _t = 1 it lands on the target and Update goes idle.
  _shown = static_cast<int>(std::lround(_from + (static_cast<float>(_target) - _from) * _t));
  Show();
}

void CoinLabel::Show() {
  if (Text* label = _txtCoin.get()) label->SetText("<sprite=3> " + std::to_string(_shown));
}
