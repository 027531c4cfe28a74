// DailyItem: one day of the daily bonus. It shows one of four looks (claimed,
// claimable, tomorrow, later), pays its prize when its claim button is pressed,
// and tells the panel first so the streak moves on. Creature days (a pet or
// heroes) pay their creature only while the remote switch is on, else coins.
#pragma once

#include <functional>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;
class GameObject;
class Image;
class UIButton;

class DailyItem : public Behaviour {
 public:
  static void Reflect(ClassBuilder<DailyItem>& b);

  void Start() override;
  void OnEnable() override;

  void OnClickReward();
  // The four looks.
  void OnClearReward();
  void OnActiveReward();
  void OnNextReward();
  void OnDisableReward();
  void OnSetNext(std::function<void()> evt) { _evtNext = std::move(evt); }

  // Pays what the prize table gives day `day` (0 to 6) under the switch.
  static void PayPrize(int day, int coins, bool enableDaily);

  // ---- read-outs for tests and the dump
  int day() const { return _day; }
  int coinReward() const { return _coinReward; }
  bool enableDaily() const { return _enableDaily; }
  bool hasUpdate() const { return _hasUpdate; }

 private:
  void ReadSwitch();

  Ref<GameObject> _objForcus;
  Ref<GameObject> _objClear;
  int _day = 0;
  int _coinReward = 0;
  Ref<UIButton> _btnReward;
  Ref<Image> _imgCoin;
  Ref<GameObject> _character;
  std::function<void()> _evtNext;
  bool _enableDaily = false;
  bool _hasUpdate = false;
};
