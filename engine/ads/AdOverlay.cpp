/*
 * Draws the state of the embedded advert network and hands button presses back to it. Present
 * copies what it reads from EmbeddedAds into the prefab's texts, images and objects, and keeps no
 * advert state of its own. EmbeddedAds calls it after changes and once per frame, so the helpers
 * write to a text or an active flag only when it differs. The click operations take the other
 * direction: they look up the current network and ask it to act, and the view changes when the
 * network next presents itself.
 */
#include "engine/ads/AdOverlay.h"

#include <cmath>

#include "engine/ads/EmbeddedAds.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"

namespace {
// The banner's width is set in density-independent pixels, as on a phone; a
// landscape phone about 430 of them tall fills the 1080-unit canvas.
constexpr float kCanvasUnitsPerDp = 2.5f;
// At 2.5 canvas units per dp the strip is 50 * 2.5 = 125 units tall.
constexpr float kBannerHeightDp = 50;

// An empty or dead reference is skipped, so a prefab that lacks a part still shows the rest.
void SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get())
    if (g->activeSelf() != on) g->SetActive(on);
}
void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get())
    if (t->text() != text) t->SetText(text);
}

const char* KindLabel(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "广告 Ad";
    case AdKind::Rewarded: return "奖励广告 Rewarded";
    case AdKind::AppOpen: return "欢迎回来 Welcome back";
    case AdKind::Banner: break;
  }
  // Reached for Banner, which has a strip of its own instead of a badge, and for a value outside
  // the enum.
  return "广告 Ad";
}
}  // namespace

// The names given here are how prefab data reaches the private fields and how its buttons find
// their operations, so a rename has to be made in the prefab too.
void AdOverlay::Reflect(ClassBuilder<AdOverlay>& b) {
  b.Field("_fullScreen", &AdOverlay::_fullScreen)
      .Field("_btnClose", &AdOverlay::_btnClose)
      .Field("_txtKind", &AdOverlay::_txtKind)
      .Field("_txtNetwork", &AdOverlay::_txtNetwork)
      .Field("_txtStatus", &AdOverlay::_txtStatus)
      .Field("_txtCountdown", &AdOverlay::_txtCountdown)
      .Field("_ringCountdown", &AdOverlay::_ringCountdown)
      .Field("_countdown", &AdOverlay::_countdown)
      .Field("_banner", &AdOverlay::_banner)
      .Field("_bannerRect", &AdOverlay::_bannerRect)
      .Field("_bannerBack", &AdOverlay::_bannerBack)
      .Field("_txtBannerNetwork", &AdOverlay::_txtBannerNetwork)
      .Operation("OnClickClose", &AdOverlay::OnClickClose)
      .Operation("OnClickCallToAction", &AdOverlay::OnClickCallToAction)
      .Operation("OnClickBanner", &AdOverlay::OnClickBanner);
}

void AdOverlay::Present(const EmbeddedAds& ads) {
  const auto& showing = ads.showing();
  SetActive(_fullScreen, showing.has_value());
  if (showing) {
    const AdKind kind = showing->kind;
    const double left = ads.SecondsLeft();
    const AdsNetworkSettings::Kind& k = ads.networkSettings().of(kind);
    // This must be the same span that SecondsLeft counts down from, or the ring would not start
    // full.
    const double total = kind == AdKind::Rewarded ? k.watchSeconds : k.closeAfterSeconds;
    SetText(_txtKind, KindLabel(kind));
    SetText(_txtNetwork, "by " + showing->info.networkName);
    // Rounding up keeps the last second visible: 4.2 s left reads 5, 0.3 s reads 1, and the text
    // empties only at zero.
    SetText(_txtCountdown, left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "");
    // With 15 s to watch and 6 s left the ring is 0.4 full; a total of zero would divide by zero,
    // so it gives an empty ring.
    if (Image* ring = _ringCountdown.get()) ring->SetFillAmount(total > 0 ? static_cast<float>(left / total) : 0.0f);
    SetActive(_countdown, left > 0);
    // A rewarded advert can be closed from the start, so its button and its countdown are on
    // screen together.
    SetActive(_btnClose, ads.CanClose());
    std::string status;
    if (kind == AdKind::Rewarded)
      status = showing->rewardEarned ? "奖励已获得！Reward earned: close to collect"
                                     : "看完即可领取奖励 Watch to the end for your reward";
    else
      status = left > 0 ? "广告即将可以关闭 You can close this in a moment" : "";
    SetText(_txtStatus, status);
  }

  const bool bannerUp = ads.BannerShowing(ads.settings().bannerUnit);
  SetActive(_banner, bannerUp);
  if (RectTransform* rt = _bannerRect.get())
    rt->SetSizeDelta(Vector2(ads.bannerWidth() * kCanvasUnitsPerDp, kBannerHeightDp * kCanvasUnitsPerDp));
  // The set width is the banner's view; the creative keeps its own size in
  // the middle of it, over the view's background colour.
  if (Image* back = _bannerBack.get()) back->SetColor(ads.bannerBackground());
  // The name is left alone while the strip is hidden.
  if (bannerUp) SetText(_txtBannerNetwork, ads.bannerNetwork());
}

void AdOverlay::OnClickClose() {
  if (EmbeddedAds* ads = EmbeddedAds::Current()) ads->CloseFullScreen();
}

void AdOverlay::OnClickCallToAction() {
  if (EmbeddedAds* ads = EmbeddedAds::Current()) ads->ClickFullScreen();
}

void AdOverlay::OnClickBanner() {
  if (EmbeddedAds* ads = EmbeddedAds::Current()) ads->ClickBanner();
}
