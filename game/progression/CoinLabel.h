// CoinLabel: the coin balance in a full-screen panel that covers the menu's
// own counter. It counts to the true balance over about half a second, so a
// purchase is seen leaving the purse.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui/Text.h"

template <class C>
class ClassBuilder;

class CoinLabel : public Behaviour {
 public:
  static constexpr float kCountSeconds = 0.5f;

  static void Reflect(ClassBuilder<CoinLabel>& b);

  void OnEnable() override;
  void Update() override;
  int shown() const { return _shown; }

 private:
  void Show();

  Ref<Text> _txtCoin;
  int _shown = 0;
  float _from = 0;
  int _target = 0;
  float _t = 1;
};
