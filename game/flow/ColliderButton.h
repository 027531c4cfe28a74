// ColliderButton: a button standing in the game world (the price floating over
// a band member of the menu). A press on its collider runs its click action;
// it shows a step's price, pops in with "show" when it becomes active and
// leaves with "hide", switching itself off 0.55 s later. Key bindings and
// replays press it like a finger through IPressable.
#pragma once

#include <functional>
#include <string>

#include "game/flow/Unlock.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/input.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "platform/text.h"

template <class C>
class ClassBuilder;

class ColliderButton : public Behaviour, public IPressable {
 public:
  // Seconds from "hide" to the button switching itself off.
  static constexpr float kHideSeconds = 0.55f;
  static constexpr const char* kAdsText = "看广告";

  static void Reflect(ClassBuilder<ColliderButton>& b);

  void Awake() override;
  void OnEnable() override;
  // A press on the collider: the click action, then the "click" trigger.
  void OnMouseDown() override;

  // The action run on a press (replacing the one set before; none clears it).
  void SetEventClick(std::function<void()> evt) { _evtClick = std::move(evt); }
  // An Ads step shows "看广告" with the advert icon; any other kind its price
  // followed by the coin icon.
  void OnSetPrice(const Unlock& unlock);
  // Plays "hide"; the button switches itself off kHideSeconds later.
  void OnHide();
  // Brings the button in: activates it ("show" plays), or, while a hide is
  // still under way, calls that hide off and plays "show" again, so a button
  // asked back quickly is not switched off under the player's finger.
  void Show();

  bool isHiding() const { return _hiding; }
  std::string priceText() const { return _txtPrice ? _txtPrice->text() : std::string(); }
  bool adsIconShown() const;

  void PressFromBinding() override { OnMouseDown(); }
  void ReleaseFromBinding() override {}
  // A leaving button takes no presses.
  bool AcceptsBindingPress() const override { return !_hiding; }

 private:
  Routine IEHide(int serial);

  Ref<GameObject> _icAds;
  Ref<TextMesh> _txtPrice;
  Ref<Animator> _myAnim;
  std::function<void()> _evtClick;
  bool _hiding = false;
  // Counts hides, so a hide called off by Show never switches the button off.
  int _hideSerial = 0;
};
