/*
 * Runs a row of prize boxes. Start gives each box a callback that turns the whole row, the caller
 * included, into advert boxes, and OnEnable resets the boxes and pops them in.
 */
#include "game/progression/BestPrizeCtrl.h"

#include "game/progression/PrizeItem.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"
#include "platform/tween.h"

namespace {
constexpr float kBestPrizePopSeconds = 0.3f;
constexpr float kBestPrizePopStagger = 0.15f;
}  // namespace

void BestPrizeCtrl::Reflect(ClassBuilder<BestPrizeCtrl>& b) {
  b.Field("_lisPrize", &BestPrizeCtrl::_lisPrize).Operation("OnChangeWatchAds", &BestPrizeCtrl::OnChangeWatchAds);
}

void BestPrizeCtrl::Start() {
  Ref<BestPrizeCtrl> self(this);
  for (Ref<PrizeItem>& box : _lisPrize)
    if (PrizeItem* item = box.get())
      item->OnSetEvt([self] {
        if (BestPrizeCtrl* panel = self.get()) panel->OnChangeWatchAds();
      });
}

void BestPrizeCtrl::OnEnable() {
  for (size_t i = 0; i < _lisPrize.size(); ++i) {
    PrizeItem* item = _lisPrize[i].get();
    if (!item) continue;
    Transform* t = item->transform();
    Tweens::Kill(t);
    t->SetLocalScale({0, 0, 0});
    // The delay follows the list index: box 2 starts at 0.30 s and is full size at 0.60 s. An
    // empty entry still uses its turn, leaving a gap.
    Tweens::Scale(t, 1.0f, kBestPrizePopSeconds).SetEase(Ease::OutBack).SetDelay(static_cast<float>(i) * kBestPrizePopStagger);
    item->OnInitGift();
  }
}

void BestPrizeCtrl::OnChangeWatchAds() {
  for (Ref<PrizeItem>& box : _lisPrize)
    if (PrizeItem* item = box.get()) item->OnChange2WatchAds();
}
