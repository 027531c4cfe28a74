// AdOverlay: the view of the embedded advert network, on the root of the
// prefab "Ads/AdOverlay" (a canvas above every panel of the game). It shows
// the full-screen advert the network has up (its badge, network, countdown
// ring and close button) and the banner strip, and passes the player's
// presses back to the network. The art itself is the prefab's.
#pragma once

#include <string>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui.h"

class EmbeddedAds;
template <class C>
class ClassBuilder;

class AdOverlay final : public Behaviour {
 public:
  static void Reflect(ClassBuilder<AdOverlay>& b);

  // Brings the view in line with the network's state (called by it).
  void Present(const EmbeddedAds& ads);

  // Button operations of the prefab.
  void OnClickClose();
  void OnClickCallToAction();
  void OnClickBanner();

 private:
  Ref<GameObject> _fullScreen;
  Ref<GameObject> _btnClose;
  Ref<Text> _txtKind;
  Ref<Text> _txtNetwork;
  Ref<Text> _txtStatus;
  Ref<Text> _txtCountdown;
  Ref<Image> _ringCountdown;
  Ref<GameObject> _countdown;
  Ref<GameObject> _banner;
  Ref<RectTransform> _bannerRect;
  Ref<Image> _bannerBack;
  Ref<Text> _txtBannerNetwork;
};
