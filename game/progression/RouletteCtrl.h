// RouletteCtrl: the menu's prize wheel. The wheel is a rigid body that one
// random push sets turning; its angular drag slows it, and where it comes to
// rest decides the prize: coins, or the next hero or pet of two fixed lists.
// One spin is free every three hours by the game's clock ("next-free-spin");
// any other spin costs a rewarded advert. Hiding the panel during a spin
// abandons it: no prize, the free-spin time unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

template <class C>
class ClassBuilder;
class Animator;
class CheckNoticeReward;
class GameObject;
class Rigidbody2D;
class SkeletonGraphic;
class Text;
class Transform;
class UIButton;
class UiBurst;

// What a segment of the wheel pays.
struct RoulettePrize {
  int coins = 0;       // above 0: a coin prize
  bool isPet = false;  // coins 0: a pet prize, else a hero prize

  bool operator==(const RoulettePrize&) const = default;
};

class RouletteCtrl : public Behaviour {
 public:
  static constexpr const char* kKeyNextFreeSpin = "next-free-spin";
  static constexpr int kFreeSpinHours = 3;

  static void Reflect(ClassBuilder<RouletteCtrl>& b);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnClickSpin();
  Routine IERoulet(bool isFree);
  void OnRewardCoin(int coin);
  void OnRewardSpecial(bool isPet);
  // The next hero of the list not yet open (Default when all are open), and
  // the next pet likewise (Bee when all are open).
  HeroType HeroAvailable() const;
  PetTypes PetAvailabel() const;
  // The close button plays the hide animation; its end hides the panel.
  void OnClickHide();
  void OnDisableMe();

  // The prize of the segment under the pointer for a wheel resting at
  // `degrees` (its local rotation, counter-clockwise, 0 to 360).
  static RoulettePrize PrizeAt(float degrees);
  // When the next free spin is ready, from the store. Absent, empty or
  // unreadable: now, stored (a free spin is ready). More than three hours
  // ahead (the clock was set back): three hours from now, stored, so a
  // corrected clock never locks the free spin away for longer than its period.
  static DateTime ReadNextFree();
  // "HH:mm:ss" of a wait in seconds (0 and up).
  static std::string FormatWait(int64_t seconds);

  bool isSpining() const { return _isSpining; }
  const DateTime& nextFree() const { return _nextFree; }
  // The wheel's rotation as the result is read from it.
  float WheelAngle() const;

 private:
  bool FreeSpinReady() const;

  Ref<Transform> _spinContainer;
  Ref<Text> _txtNextTime;
  Ref<Text> _txtSpin;
  Ref<Text> _txtCoinReward;
  Ref<UIButton> _btnSpin;
  Ref<GameObject> _icAds;
  Ref<Rigidbody2D> _rigidSpin;
  Ref<GameObject> _pnRewardCoin;
  Ref<UiBurst> _fxConfety;
  Ref<SkeletonGraphic> _skelHero;
  Ref<SkeletonGraphic> _skelPet;
  Ref<Text> _txtRewardSpecial;
  Ref<CheckNoticeReward> _checkNotice;
  bool _isSpining = false;
  DateTime _nextFree;
  Ref<Animator> _myAnim;
  std::vector<HeroType> _heroReward{HeroType::Spider, HeroType::Iron, HeroType::Sakura, HeroType::Goku,
                                    HeroType::Luffy};
  std::vector<PetTypes> _petReward{PetTypes::Bee, PetTypes::Squid, PetTypes::Tiger, PetTypes::Fox};
};

// CheckNoticeReward: the menu's two red dots: one while a free spin is ready,
// one while a daily bonus is due. It only ever shows the daily dot; the daily
// bonus hides it on a claim.
class CheckNoticeReward : public Behaviour {
 public:
  static void Reflect(ClassBuilder<CheckNoticeReward>& b);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  // Reads the free-spin time again (the roulette calls it after a free spin).
  void OnCheckNextTime();

 private:
  void ShowDailyWhenDue();

  Ref<GameObject> _notice;
  Ref<GameObject> _noticeSpin;
  DateTime _nextFree;
};
