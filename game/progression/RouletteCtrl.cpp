/*
 * Spins a physics wheel, reads the prize from the angle where it stops, and keeps the time of the
 * next free spin. A click leads to IERoulet directly or through an advert; the routine waits for
 * rest, then hands the result of PrizeAt to OnRewardCoin or OnRewardSpecial. _isSpining admits one
 * spin at a time and is cleared when the wheel rests or the panel is disabled. The free-spin time
 * lives in the preferences, and both the wheel and the menu notice load it through ReadNextFree,
 * so they apply the same limits.
 */
#include "game/progression/RouletteCtrl.h"

#include <cstdio>

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "game/flow/UIButton.h"
#include "game/player/SoundManager.h"
#include "game/progression/DailybonusCtrl.h"
#include "game/progression/PrizeFigure.h"
#include "game/progression/UiBurst.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/ui.h"
#include "platform/skeleton.h"

namespace {
constexpr float kRouletteTorqueMin = 1000.0f;
constexpr float kRouletteTorqueMax = 2000.0f;
constexpr float kRouletteRestCheck = 0.1f;  // seconds between the readings that find the wheel at rest
// Three hours make 10800 seconds, the longest wait ReadNextFree accepts.
constexpr int64_t kRouletteFreeSeconds = int64_t{RouletteCtrl::kFreeSpinHours} * 3600;

// The skin a won hero shows (the spin heroes' own skins; anything else, the
// first of them).
const char* RouletteHeroSkin(HeroType h) {
  switch (h) {
    case HeroType::Iron: return "Skin3";
    case HeroType::Luffy: return "Skin11";
    case HeroType::Goku: return "Skin15";
    case HeroType::Sakura: return "Skin17";
    // Spider, the first hero of the default prize list, has no case of its own and takes this
    // skin, as does the Default that HeroAvailable returns when all are open.
    default: return "Skin4";
  }
}

struct RoulettePetLook {
  const char* skin;
  const char* animation;
};

RoulettePetLook RoulettePetFigure(PetTypes p) {
  switch (p) {
    case PetTypes::Fox: return {"fox", "Fox/Action"};
    case PetTypes::Squid: return {"squid", "Squid/Action"};
    case PetTypes::Tiger: return {"tiger", "Tiger/Action"};
    // Bee is also what PetAvailabel falls back to, so the figure matches the stored prize in that
    // case too.
    default: return {"bee", "Bee/Action"};
  }
}
}  // namespace

// OnDisableMe must stay registered under its name: when an animator plays the hide animation, no
// call in this code follows to close the panel.
void RouletteCtrl::Reflect(ClassBuilder<RouletteCtrl>& b) {
  b.Field("_spinContainer", &RouletteCtrl::_spinContainer)
      .Field("_txtNextTime", &RouletteCtrl::_txtNextTime)
      .Field("_txtSpin", &RouletteCtrl::_txtSpin)
      .Field("_txtCoinReward", &RouletteCtrl::_txtCoinReward)
      .Field("_btnSpin", &RouletteCtrl::_btnSpin)
      .Field("_icAds", &RouletteCtrl::_icAds)
      .Field("_rigidSpin", &RouletteCtrl::_rigidSpin)
      .Field("_pnRewardCoin", &RouletteCtrl::_pnRewardCoin)
      .Field("_fxConfety", &RouletteCtrl::_fxConfety)
      .Field("_skelHero", &RouletteCtrl::_skelHero)
      .Field("_skelPet", &RouletteCtrl::_skelPet)
      .Field("_txtRewardSpecial", &RouletteCtrl::_txtRewardSpecial)
      .Field("_checkNotice", &RouletteCtrl::_checkNotice)
      .Field("_myAnim", &RouletteCtrl::_myAnim)
      .Field("_heroReward", &RouletteCtrl::_heroReward)
      .Field("_petReward", &RouletteCtrl::_petReward)
      .Operation("OnClickSpin", &RouletteCtrl::OnClickSpin)
      .Operation("OnClickHide", &RouletteCtrl::OnClickHide)
      .Operation("OnDisableMe", &RouletteCtrl::OnDisableMe);
}

// ---------------------------------------------------------------- rules

RoulettePrize RouletteCtrl::PrizeAt(float a) {
  // Segments of 45 degrees, counter-clockwise from the one under the pointer
  // at rest; each includes its upper edge.
  if (a > 337.0f || a <= 22.0f) return {100, false};
  // The tests run downwards, so each bound closes the next segment. An angle of 250 fails this
  // test and passes the next for 200 coins, while exactly 247 goes one further and wins a pet.
  if (a > 293.0f) return {0, false};
  if (a > 247.0f) return {200, false};
  if (a > 202.0f) return {0, true};
  if (a > 157.0f) return {250, false};
  if (a > 112.0f) return {0, false};
  if (a > 67.0f) return {300, false};
  // Angles above 22 and up to 67 remain. Over the full turn that makes four coin segments, two for
  // heroes and two for pets.
  return {0, true};
}

// At 12:00, a stored 14:00 or 09:00 is returned untouched, the latter meaning a spin is ready; a
// stored 16:30 is cut to 15:00 and written back. An empty or unreadable value becomes 12:00 and is
// written too.
DateTime RouletteCtrl::ReadNextFree() {
  const DateTime now = DateTime::Now();
  const std::string stored = PlayerPrefs::GetString(kKeyNextFreeSpin, "");
  DateTime next = now;
  if (!stored.empty() && !DateTime::TryParse(stored, next)) {
    Debug::LogWarning("RouletteCtrl: \"" + std::string(kKeyNextFreeSpin) + "\" holds '" + stored +
                      "', not a date of culture " + Culture::Current().Name() + "; a free spin is ready");
    // The failed parse was given next to write into, so it is set to now again.
    next = now;
  } else if (next.TotalSecondsSince(now) > kRouletteFreeSeconds) {
    next = now.AddSeconds(kRouletteFreeSeconds);
  } else if (!stored.empty()) {
    return next;
  }
  // Reached only when the stored value was missing, unreadable or too far ahead; a good value has
  // already returned.
  PlayerPrefs::SetString(kKeyNextFreeSpin, next.ToString());
  return next;
}

// Hours are not wrapped at a day: 3725 seconds give "01:02:05" and 90000 give "25:00:00". A
// negative wait shows as zero.
std::string RouletteCtrl::FormatWait(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

float RouletteCtrl::WheelAngle() const {
  const Transform* wheel = _spinContainer.get();
  return wheel ? wheel->localEulerAngles().z : 0.0f;
}

bool RouletteCtrl::FreeSpinReady() const { return _nextFree.TotalSecondsSince(DateTime::Now()) <= 0; }

HeroType RouletteCtrl::HeroAvailable() const {
  // List order decides: with Spider and Iron open, the default list gives Sakura.
  for (HeroType h : _heroReward)
    if (PlayerPrefs::GetInt(Keys::HeroOpen(h), 0) == 0) return h;
  return HeroType::Default;
}

PetTypes RouletteCtrl::PetAvailabel() const {
  for (PetTypes p : _petReward)
    if (PlayerPrefs::GetInt(Keys::PetOpen(p), 0) == 0) return p;
  return PetTypes::Bee;
}

// ---------------------------------------------------------------- lifecycle

void RouletteCtrl::Start() {
  if (UIButton* b = _btnSpin.get()) {
    Ref<RouletteCtrl> self(this);
    b->onClick().AddListener([self] {
      if (RouletteCtrl* me = self.get()) me->OnClickSpin();
    });
  }
  _nextFree = ReadNextFree();
}

void RouletteCtrl::OnEnable() {
  if (!_myAnim) _myAnim = gameObject()->GetComponent<Animator>();
  if (Animator* a = _myAnim.get()) a->Play("roulet-show");
  // The banner stays hidden while the panel is open; OnDisable brings it back.
  if (AdsManager* ads = AdsManager::Instance) ads->OnHideBanner();
  Analytics::TrackEvent(AttributionKey::RouletteOpen);
  // Set since Start by another launch or a corrected clock.
  if (!PlayerPrefs::GetString(kKeyNextFreeSpin, "").empty()) _nextFree = ReadNextFree();
}

void RouletteCtrl::OnDisable() {
  if (AdsManager* ads = AdsManager::Instance) ads->OnShowBanner();
  // The spin routine stopped with the panel: that spin is abandoned, and the
  // wheel stands still for the next one.
  _isSpining = false;
  // Without this the body could still carry its old speed when the panel opens again, and a new
  // push would add to it.
  if (Rigidbody2D* rb = _rigidSpin.get()) rb->SetAngularVelocity(0.0f);
}

void RouletteCtrl::Update() {
  const int64_t remaining = _nextFree.TotalSecondsSince(DateTime::Now());
  // remaining was measured before this new reading, so the corrected wait shows from the next
  // frame.
  if (remaining > kRouletteFreeSeconds) _nextFree = ReadNextFree();  // the clock went back while open
  const bool paid = remaining > 0;
  if (Text* t = _txtNextTime.get()) t->SetText(paid ? "下一次免费: " + FormatWait(remaining) : std::string());
  // OnClickSpin reads this icon to tell a free spin from a paid one, so it has to follow the clock
  // here.
  if (GameObject* ic = _icAds.get()) ic->SetActive(paid);
  if (Text* t = _txtSpin.get()) t->SetText(paid ? "看广告" : "免费皮肤");
}

// ---------------------------------------------------------------- spinning

void RouletteCtrl::OnClickSpin() {
  if (_isSpining) return;
  const GameObject* ic = _icAds.get();
  // The advert icon shows exactly while no free spin is ready; without one
  // the clock decides.
  const bool free = ic ? !ic->activeSelf() : FreeSpinReady();
  if (free) {
    // Set before the routine starts, so that another click cannot push the wheel a second time.
    _isSpining = true;
    StartCoroutine(IERoulet(true));
    Analytics::TrackEvent(AttributionKey::SpinFree);
    return;
  }
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  Ref<RouletteCtrl> self(this);
  // _isSpining stays false while the advert is pending, which is why the callback tests it again
  // before it starts a spin.
  ads->OnShowReward(
      [self] {
        RouletteCtrl* me = self.get();
        // The panel may have been closed while the advert played.
        if (!me || me->_isSpining || !me->isActiveAndEnabled()) return;
        me->_isSpining = true;
        me->StartCoroutine(me->IERoulet(false));
        Analytics::TrackEvent(AttributionKey::SpinAds);
      },
      RewardType::Spin);
}

Routine RouletteCtrl::IERoulet(bool isFree) {
  if (SoundManager* s = SoundManager::Instance) s->OnPlaySound(SoundType::Spin);
  if (Rigidbody2D* rb = _rigidSpin.get()) rb->AddTorque(Random::Range(kRouletteTorqueMin, kRouletteTorqueMax));
  // One degree off the real angle, so the first comparison cannot match and the wheel gets at
  // least one wait in which to start moving.
  float previous = WheelAngle() - 1.0f;
  for (;;) {
    const float angle = WheelAngle();
    // Two equal readings 0.1 seconds apart count as rest. Readings of 140.2, 143.7 and 143.7 end
    // the loop, and 143.7 lies between 112 and 157, a hero prize.
    if (angle == previous) break;
    previous = angle;
    co_await WaitForSeconds(kRouletteRestCheck);
  }
  // The three hours run from the moment the wheel rests, not from the click: rest at 12:00:05
  // gives 15:00:05. A spin abandoned earlier never gets here and so keeps its free turn.
  if (isFree) {
    _nextFree = DateTime::Now().AddHours(kFreeSpinHours);
    PlayerPrefs::SetString(kKeyNextFreeSpin, _nextFree.ToString());
    // The notice loads the time from the preferences, so the new value must be stored before this
    // call.
    if (CheckNoticeReward* n = _checkNotice.get()) n->OnCheckNextTime();
  }
  _isSpining = false;
  const RoulettePrize prize = PrizeAt(WheelAngle());
  // Zero coins marks a special segment, and only then does isPet mean anything.
  if (prize.coins > 0) OnRewardCoin(prize.coins);
  else OnRewardSpecial(prize.isPet);
}

void RouletteCtrl::OnRewardCoin(int coin) {
  if (Text* t = _txtCoinReward.get()) t->SetText(std::to_string(coin));
  if (GameObject* p = _pnRewardCoin.get()) p->SetActive(true);
  if (UiBurst* fx = _fxConfety.get()) fx->Play();
  if (GameController* gc = GameController::Instance) gc->OnChangeCoin(coin);
  if (SoundManager* s = SoundManager::Instance) s->OnPlaySound(SoundType::FireWork);
}

void RouletteCtrl::OnRewardSpecial(bool isPet) {
  if (SkeletonGraphic* h = _skelHero.get()) h->gameObject()->SetActive(!isPet);
  if (SkeletonGraphic* p = _skelPet.get()) {
    p->gameObject()->SetActive(isPet);
    // The panel is reached through the pet figure's parent and opened for a hero prize as well, so
    // both kinds depend on _skelPet being set.
    if (Transform* panel = p->transform()->parent()) panel->gameObject()->SetActive(true);
  }
  if (UiBurst* fx = _fxConfety.get()) fx->Play();
  if (Text* t = _txtRewardSpecial.get()) t->SetText(std::string("你已获得一个") + (isPet ? "新宠物 !" : "新皮肤 !"));
  if (SoundManager* s = SoundManager::Instance) s->OnPlaySound(SoundType::FireWork);

  if (!isPet) {
    const HeroType h = HeroAvailable();
    // With every listed hero open this sets the flag of Default, and the panel still shows a
    // figure.
    PlayerPrefs::SetInt(Keys::HeroOpen(h), 1);
    ShowPrizeFigure(_skelHero.get(), RouletteHeroSkin(h));
    return;
  }
  const PetTypes p = PetAvailabel();
  // Stored before the figure is looked up, so the pet is won even if there is no figure to show
  // it.
  PlayerPrefs::SetInt(Keys::PetOpen(p), 1);
  if (SkeletonGraphic* figure = _skelPet.get()) {
    const RoulettePetLook look = RoulettePetFigure(p);
    ShowPrizeFigure(figure, look.skin);
    // Started after ShowPrizeFigure has put the skeleton in its setup pose, so the new pet's loop
    // begins from there.
    if (AnimationState* state = figure->animationState()) state->SetAnimation(0, look.animation, true);
  }
}

void RouletteCtrl::OnClickHide() {
  if (Animator* a = _myAnim.get()) a->Play("roulet-hide");
  else OnDisableMe();  // no animation to wait for
}

// Deactivating the object leads to OnDisable, which ends a running spin and shows the banner
// again.
void RouletteCtrl::OnDisableMe() { gameObject()->SetActive(false); }

// ---------------------------------------------------------------- notices

void CheckNoticeReward::Reflect(ClassBuilder<CheckNoticeReward>& b) {
  b.Field("_notice", &CheckNoticeReward::_notice)
      .Field("_noticeSpin", &CheckNoticeReward::_noticeSpin)
      .Operation("OnCheckNextTime", &CheckNoticeReward::OnCheckNextTime);
}

void CheckNoticeReward::ShowDailyWhenDue() {
  // A player with no recorded claim is given yesterday's date, so the first bonus counts as due
  // today.
  if (PlayerPrefs::GetString(DailybonusCtrl::kKeyDayReceived, "").empty())
    PlayerPrefs::SetString(DailybonusCtrl::kKeyDayReceived, DateTime::Today().AddDays(-1).ToString());
  if (DailybonusCtrl::DaysSinceLastClaim() > 0)
    if (GameObject* n = _notice.get()) n->SetActive(true);
}

void CheckNoticeReward::Start() { ShowDailyWhenDue(); }

void CheckNoticeReward::OnEnable() {
  OnCheckNextTime();
  // Each return to the menu: a new calendar day may have begun since.
  ShowDailyWhenDue();
}

// Going through the wheel's own reader means that a missing or too distant time is repaired here
// as well, even if the wheel panel has not been opened.
void CheckNoticeReward::OnCheckNextTime() { _nextFree = RouletteCtrl::ReadNextFree(); }

void CheckNoticeReward::Update() {
  // Unlike the daily dot, this one is switched both ways, so it appears by itself once the wait
  // runs out and goes after a free spin.
  if (GameObject* n = _noticeSpin.get()) n->SetActive(_nextFree <= DateTime::Now());
}
