/*
 * Plays the part of an advert SDK inside the engine: loads are timers, outcomes are seeded random
 * draws, and results reach the game as queued events. OnAnimate moves the timers by real time and
 * finishes loads; OnFrameStart delivers what was posted, so game callbacks do not run inside the
 * call that caused them. A full-screen kind goes from Idle to Loading to Ready, and Show uses it
 * up. While such an advert is up the game's time scale and input are held, and closing releases
 * them. The banner runs its own load and refresh cycle, and state changes are passed to the
 * overlay.
 */
#include "engine/ads/EmbeddedAds.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdOverlay.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"

namespace {
AdError MakeError(const std::string& name, const std::string& message) { return {AdErrorCode(name), name, message}; }
}  // namespace

// Remembers the SDK that was current before taking its place, so that the destructor can put it
// back.
EmbeddedAds::EmbeddedAds(World& world, AdsNetworkSettings settings)
    : _world(world), _settings(std::move(settings)), _random(_settings.seed) {
  _previous = AdsSdk::Current();
  SetCurrent(this);
  _instance = this;
  _world.AddSystem(this);
}

EmbeddedAds::~EmbeddedAds() {
  // An advert still up at this point would otherwise leave the game at time scale 0 with its input
  // held.
  if (_showing) Unhold();
  _world.RemoveSystem(this);
  if (_instance == this) _instance = nullptr;
  // If another SDK has become current since, it is left in place.
  if (AdsSdk::Current() == this) SetCurrent(_previous);
}

const char* EmbeddedAds::FormatText(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "INTER";
    case AdKind::Rewarded: return "REWARDED";
    case AdKind::Banner: return "BANNER";
    case AdKind::AppOpen: return "APPOPEN";
  }
  return "INTER";
}

bool EmbeddedAds::KnownUnit(AdKind kind, const std::string& adUnitId) const {
  // An empty identifier is never known, so settings without identifiers refuse every unit instead
  // of matching an empty request.
  return !adUnitId.empty() && adUnitId == _settings.ids.UnitFor(kind);
}

// ---------------------------------------------------------------- start-up

void EmbeddedAds::Initialize(std::function<void()> onInitialized) {
  // A count of zero or more means start-up is under way; it turns negative in the frame that
  // completes it.
  if (_initialized || _initLeft >= 0) {
    Debug::LogWarning("adverts: the SDK is already initialising or initialised; ignored");
    return;
  }
  // A wrong key does not stop start-up. DrawLoad turns down each load instead, so the game sees
  // ordinary load failures.
  if (_sdkKey.empty() || _sdkKey != _settings.ids.sdkKey)
    Debug::LogWarning("adverts: the SDK key does not match the build's settings; adverts will not load");
  _onInitialized = std::move(onInitialized);
  _initLeft = _settings.initialiseSeconds;
}

// ---------------------------------------------------------------- full-screen kinds

void EmbeddedAds::Load(AdKind kind, const std::string& adUnitId) {
  if (kind == AdKind::Banner) return;  // the banner loads by itself once created
  if (!_initialized) {
    // The failure is posted, not called here, so a callback that calls Load again at once cannot
    // recurse.
    Post([this, kind, adUnitId] {
      if (auto& cb = _events[Index(kind)].loadFailed) cb(adUnitId, MakeError("SDK_NOT_INITIALIZED", "not initialised"));
    });
    return;
  }
  Unit& u = _units[Index(kind)];
  // A request while the unit is loading or already holds an advert is dropped without an event;
  // the load under way reports for both.
  if (u.state != UnitState::Idle) return;
  if (!KnownUnit(kind, adUnitId)) {
    Post([this, kind, adUnitId] {
      if (auto& cb = _events[Index(kind)].loadFailed) cb(adUnitId, MakeError("AD_LOAD_FAILED", "unknown ad unit"));
    });
    return;
  }
  u.state = UnitState::Loading;
  u.loadLeft = _settings.of(kind).loadSeconds;
}

bool EmbeddedAds::IsReady(AdKind kind, const std::string& adUnitId) const {
  return _initialized && KnownUnit(kind, adUnitId) && _units[Index(kind)].state == UnitState::Ready;
}

// Decides how a finished load turns out: an error, or nullopt with info filled in. The draws come
// from the one seeded generator, so adding, removing or reordering them changes the adverts a
// replay sees.
std::optional<AdError> EmbeddedAds::DrawLoad(AdKind kind, AdInfo& info) {
  const AdsNetworkSettings::Kind& k = _settings.of(kind);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Both rolls are taken before any test, so each failing path uses up the same two draws; a
  // filled load takes two more.
  const double failRoll = unit(_random), fillRoll = unit(_random);
  if (_sdkKey != _settings.ids.sdkKey) return MakeError("SDK_NOT_INITIALIZED", "the SDK key is not the build's");
  if (failRoll < k.loadErrorRate) return MakeError(k.loadError, "the network did not answer");
  // The fill roll counts only after the error roll has passed: an error rate of 0.1 and a fill
  // rate of 0.8 fill 0.9 * 0.8 = 72% of loads.
  if (fillRoll >= k.fillRate || _settings.networks.empty()) return MakeError("NO_FILL", "no advert to show");

  double total = 0;
  for (const auto& n : _settings.networks) total += n.weight;
  double pick = unit(_random) * total;
  // The last network is the fallback for when the walk ends without a match, as when all weights
  // are 0 or rounding leaves a remainder.
  const AdsNetworkSettings::Network* chosen = &_settings.networks.back();
  // Walks the weights until the pick falls inside one. With weights 1 and 3 and a pick of 2.5, the
  // first is passed, 1.5 remains, and the second is chosen.
  for (const auto& n : _settings.networks) {
    if (pick < n.weight) {
      chosen = &n;
      break;
    }
    pick -= n.weight;
  }
  const double revenue = k.revenueMin + unit(_random) * (k.revenueMax - k.revenueMin);
  info = {};
  info.adUnitId = _settings.ids.UnitFor(kind);
  info.networkName = chosen->name;
  info.format = FormatText(kind);
  // Whole micro-dollars, as networks report them.
  info.revenue = std::round(revenue * 1e6) / 1e6;
  info.revenuePrecision = chosen->precision;
  return std::nullopt;
}

void EmbeddedAds::FinishLoad(AdKind kind) {
  Unit& u = _units[Index(kind)];
  AdInfo info;
  if (std::optional<AdError> error = DrawLoad(kind, info)) {
    // Back to Idle, so the game's loadFailed callback can ask for another load.
    u.state = UnitState::Idle;
    const std::string unitId = _settings.ids.UnitFor(kind);
    Post([this, kind, unitId, e = *error] {
      if (auto& cb = _events[Index(kind)].loadFailed) cb(unitId, e);
    });
    return;
  }
  u.state = UnitState::Ready;
  u.info = info;
  Post([this, kind, info] {
    if (auto& cb = _events[Index(kind)].loaded) cb(info);
  });
}

// Puts a loaded full-screen advert on the screen or posts displayFailed with the reason. A banner
// has no such step and is only made visible; its placement is not used.
void EmbeddedAds::Show(AdKind kind, const std::string& adUnitId, const std::string& placement) {
  if (kind == AdKind::Banner) return ShowBanner(adUnitId);
  // Copied before the checks because the failure events carry it too; when nothing is ready it is
  // whatever the unit last held.
  AdInfo info = _units[Index(kind)].info;
  info.placement = placement;
  auto fail = [this, kind, &info](const char* name, const char* message) {
    // The event runs after Show has returned, so it takes its own copy of info; the outer lambda's
    // reference would be dangling by then.
    Post([this, kind, info, e = MakeError(name, message)] {
      if (auto& cb = _events[Index(kind)].displayFailed) cb(e, info);
    });
  };
  // Tested before the unit is touched, so an advert refused because another is up stays loaded.
  if (_showing) return fail("FULLSCREEN_AD_ALREADY_SHOWING", "another advert is on the screen");
  if (!IsReady(kind, adUnitId)) return fail("FULLSCREEN_AD_NOT_READY", "no advert is loaded");
  // Shown or not, the loaded advert is used up.
  _units[Index(kind)].state = UnitState::Idle;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The random number is drawn only for a show that passed both checks; refused calls do not shift
  // the sequence.
  if (unit(_random) < _settings.of(kind).displayErrorRate) return fail("DISPLAY_FAILED", "the advert could not be drawn");

  _showing = Showing{kind, info, 0, false};
  Hold();
  RefreshOverlay();
  Post([this, kind, info] {
    AdEvents& e = _events[Index(kind)];
    if (e.displayed) e.displayed(info);
    // The impression is paid the moment the advert is on the screen.
    if (e.revenuePaid) e.revenuePaid(info);
  });
}

// A rewarded advert may be closed at any moment, and closing before the watch time is over
// forfeits the reward. The other kinds wait for closeAfterSeconds.
bool EmbeddedAds::CanClose() const {
  if (!_showing) return false;
  if (_showing->kind == AdKind::Rewarded) return true;
  return _showing->elapsed >= _settings.of(_showing->kind).closeAfterSeconds;
}

// Counts to the reward for a rewarded advert and to the close button for the others. With 15 s to
// watch and 4.2 s elapsed it gives 10.8, and it stays at 0 afterwards.
double EmbeddedAds::SecondsLeft() const {
  if (!_showing) return 0;
  const AdsNetworkSettings::Kind& k = _settings.of(_showing->kind);
  const double total = _showing->kind == AdKind::Rewarded ? k.watchSeconds : k.closeAfterSeconds;
  return std::max(0.0, total - _showing->elapsed);
}

bool EmbeddedAds::CloseFullScreen() {
  if (!CanClose()) return false;
  // The event still needs the advert's details after _showing is cleared.
  const Showing closed = *_showing;
  // Cleared before the overlay is refreshed, so the view hides, and before the events go out, so a
  // hidden callback can show the next advert.
  _showing.reset();
  Unhold();
  RefreshOverlay();
  Post([this, closed] {
    AdEvents& e = _events[Index(closed.kind)];
    // The reward comes before hidden, so a game that resumes on hidden already has it.
    if (closed.rewardEarned && e.rewardReceived) e.rewardReceived({"coins", 1}, closed.info);
    if (e.hidden) e.hidden(closed.info);
  });
  return true;
}

// A press is only logged and reported; the advert stays up and its countdown goes on.
void EmbeddedAds::ClickFullScreen() {
  if (!_showing) return;
  const Showing s = *_showing;
  Debug::Log("adverts: the advert's call to action was pressed (" + s.info.networkName + ")");
  Post([this, s] {
    if (auto& cb = _events[Index(s.kind)].clicked) cb(s.info);
  });
}

// ---------------------------------------------------------------- banner

void EmbeddedAds::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  if (!KnownUnit(AdKind::Banner, adUnitId)) {
    Debug::LogWarning("adverts: CreateBanner with an ad unit that is not the build's banner; ignored");
    return;
  }
  if (position != BannerPosition::TopCenter) Debug::LogWarning("adverts: the banner is drawn at the top centre only");
  // A second call leaves the timer and the loaded creative as they are.
  if (_banner.created) return;
  _banner.created = true;
  _banner.loading = true;
  // This wait starts to run only once the SDK is initialised, because StepBanner returns early
  // until then.
  _banner.timer = _settings.of(AdKind::Banner).loadSeconds;
}

void EmbeddedAds::SetBannerWidth(const std::string& adUnitId, float width) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // widths.
  if (!KnownUnit(AdKind::Banner, adUnitId) || !(width > 0)) return;
  _banner.width = width;
  RefreshOverlay();
}

void EmbeddedAds::SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) {
  if (!KnownUnit(AdKind::Banner, adUnitId)) return;
  _banner.background = color;
  RefreshOverlay();
}

void EmbeddedAds::ShowBanner(const std::string& adUnitId) {
  if (!KnownUnit(AdKind::Banner, adUnitId)) return;
  // This may come before the banner is created or loaded; the strip then appears when its first
  // load fills.
  _banner.visible = true;
  RefreshOverlay();
}

void EmbeddedAds::HideBanner(const std::string& adUnitId) {
  if (!KnownUnit(AdKind::Banner, adUnitId)) return;
  _banner.visible = false;
  RefreshOverlay();
}

bool EmbeddedAds::BannerShowing(const std::string& adUnitId) const {
  return KnownUnit(AdKind::Banner, adUnitId) && _banner.created && _banner.visible && _banner.loaded;
}

void EmbeddedAds::ClickBanner() {
  if (!BannerShowing(_settings.ids.bannerUnit)) return;
  Post([this, info = _banner.info] {
    if (auto& cb = _events[Index(AdKind::Banner)].clicked) cb(info);
  });
}

// One timer serves two phases, waiting to refresh and loading. With a load of 1 s and a refresh of
// 30 s, a new result comes about every 31 s.
void EmbeddedAds::StepBanner(double dt) {
  if (!_banner.created || !_initialized) return;
  // A hidden banner is not refreshed: its next load would only be reported,
  // and shown, in a level that hid it on purpose.
  if (_banner.loaded && !_banner.visible && !_banner.loading) return;
  _banner.timer -= dt;
  if (_banner.timer > 0) return;
  if (!_banner.loading) {  // time for the next one
    _banner.loading = true;
    _banner.timer = _settings.of(AdKind::Banner).loadSeconds;
    return;
  }
  _banner.loading = false;
  // Set before the draw, so a failed load waits the full refresh time before the next try.
  _banner.timer = _settings.of(AdKind::Banner).refreshSeconds;
  AdInfo info;
  if (std::optional<AdError> error = DrawLoad(AdKind::Banner, info)) {
    Post([this, unitId = _settings.ids.bannerUnit, e = *error] {
      if (auto& cb = _events[Index(AdKind::Banner)].loadFailed) cb(unitId, e);
    });
    // The loaded flag and the old info are untouched, so an earlier creative stays on screen after
    // a failed refresh.
    return;
  }
  _banner.loaded = true;
  _banner.info = info;
  RefreshOverlay();
  Post([this, info] {
    AdEvents& e = _events[Index(AdKind::Banner)];
    if (e.loaded) e.loaded(info);
    if (e.revenuePaid) e.revenuePaid(info);
  });
}

// ---------------------------------------------------------------- the frame

void EmbeddedAds::OnFrameStart() {
  // Events posted while these run wait for the next frame.
  std::deque<std::function<void()>> now;
  now.swap(_queue);
  for (auto& event : now) event();
}

// Runs on unscaled time, because a full-screen advert sets the time scale to 0 and its own
// countdown would stop with scaled time.
void EmbeddedAds::OnAnimate(float, float unscaledDeltaTime) {
  const double dt = unscaledDeltaTime;
  if (_initLeft >= 0) {
    _initLeft -= dt;
    // The test is for below zero, so a start-up time of 0 still completes here, in the first frame
    // in which time passes, and not inside Initialize.
    if (_initLeft < 0) {
      _initialized = true;
      Post([cb = std::move(_onInitialized)] {
        if (cb) cb();
      });
      // A moved-from std::function may still hold something, so it is emptied explicitly.
      _onInitialized = nullptr;
    }
  }
  // The banner is not in this list because StepBanner runs its timer.
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
    Unit& u = _units[Index(kind)];
    if (u.state != UnitState::Loading) continue;
    u.loadLeft -= dt;
    if (u.loadLeft <= 0) FinishLoad(kind);
  }
  StepBanner(dt);
  if (_showing) {
    _showing->elapsed += dt;
    if (_showing->kind == AdKind::Rewarded && _showing->elapsed >= _settings.of(AdKind::Rewarded).watchSeconds)
      _showing->rewardEarned = true;
    // The advert holds the time scale for as long as it is up, whatever the
    // game's unscaled routines try.
    if (Time::timeScale() != 0) {
      // The game's newest wish is kept for later: if it sets 0.5 while the advert is up, the scale
      // returns to 0 here and Unhold restores 0.5.
      _heldTimeScale = Time::timeScale();
      Time::SetTimeScale(0);
    }
  }
  RefreshOverlay();
}

// ---------------------------------------------------------------- holding the game

void EmbeddedAds::Hold() {
  // A game that was already paused has 0 stored here and so is still paused after the advert
  // closes.
  _heldTimeScale = Time::timeScale();
  Time::SetTimeScale(0);
  if (InputSystem* input = InputSystem::Current()) input->HoldGameInput(kOverlaySortingOrder);
}

void EmbeddedAds::Unhold() {
  Time::SetTimeScale(_heldTimeScale);
  if (InputSystem* input = InputSystem::Current()) input->ReleaseGameInput();
}

// Makes the overlay on first use and returns null if that fails. Callers must cope with null, as
// the adverts keep running without a view.
AdOverlay* EmbeddedAds::overlay() {
  if (AdOverlay* o = _overlay.get()) return o;
  if (_overlayTried) return nullptr;
  // Set before the attempt, so a missing prefab is tried and warned about once and not in every
  // frame.
  _overlayTried = true;
  GameObject* root = InstantiatePrefab(kOverlayPrefab, Vector3(0, 0, 0));
  if (!root) {
    Debug::LogWarning(std::string("adverts: the prefab ") + kOverlayPrefab + " could not be made; adverts run unseen");
    return nullptr;
  }
  // The network outlives scene changes, and its view has to as well.
  DontDestroyOnLoad(root);
  _overlay = root->GetComponent<AdOverlay>();
  if (!_overlay.get())
    Debug::LogWarning(std::string("adverts: the prefab ") + kOverlayPrefab + " has no AdOverlay; adverts run unseen");
  return _overlay.get();
}

void EmbeddedAds::RefreshOverlay() {
  // Nothing to draw yet: the overlay is made the first time something shows.
  const bool bannerUp = _banner.created && _banner.visible && _banner.loaded;
  // Once the overlay exists it is refreshed even with nothing up, since that is how it gets
  // hidden.
  if (!_showing && !bannerUp && !_overlay.get()) return;
  if (AdOverlay* o = overlay()) o->Present(*this);
}
