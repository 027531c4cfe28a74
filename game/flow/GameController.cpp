/*
 * Sets up the one lasting controller and handles its menu, pause, coin and control input. Awake
 * settles which controller holds Instance, then Start reads the stored progress, wires the buttons
 * and starts the boot routine. Handlers that change panels or scenes pass the change to
 * OnShowLoading as an action, so it happens behind the curtain. Game time links the parts: pausing
 * stops it, and each way out of the pause panel restarts it before starting a timed routine.
 * Remote settings replace the curtain timings and level switches while the game runs.
 */
#include "game/flow/GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/flow/Const.h"
#include "game/level/OrangeCtrl.h"
#include "game/player/ServiceCalls.h"
#include "game/player/SoundManager.h"
#include "game/services/Analytics.h"
#include "game/services/RemoteConfigCtrl.h"
#include "platform/runtime/device.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/tween.h"

void GameController::Reflect(ClassBuilder<GameController>& b) {
  // Scene data and tools find members by these strings, so a string must keep its spelling,
  // _currentCoint included, even if the member is renamed. The private button handlers are absent
  // because WireButtons connects them in code.
  b.Field("_config", &GameController::_config)
      .Field("_cfCharacter", &GameController::_cfCharacter)
      .Field("_uiMenu", &GameController::_uiMenu)
      .Field("_uiController", &GameController::_uiController)
      .Field("_myHouse", &GameController::_myHouse)
      .Field("_imgBGLoading", &GameController::_imgBGLoading)
      .Field("_objCharacter", &GameController::_objCharacter)
      .Field("_objGear", &GameController::_objGear)
      .Field("_animGuide", &GameController::_animGuide)
      .Field("_txtGuide", &GameController::_txtGuide)
      .Field("_txtCoin", &GameController::_txtCoin)
      .Field("_btnPet", &GameController::_btnPet)
      .Field("_btnGo", &GameController::_btnGo)
      .Field("_btnSkin", &GameController::_btnSkin)
      .Field("_panelPet", &GameController::_panelPet)
      .Field("_panelHeroes", &GameController::_panelHeroes)
      .Field("_panelSpin", &GameController::_panelSpin)
      .Field("_panelDailyReward", &GameController::_panelDailyReward)
      .Field("_pnBestPrize", &GameController::_pnBestPrize)
      .Field("_panelRate", &GameController::_panelRate)
      .Field("_orangeCtrl", &GameController::_orangeCtrl)
      .Field("_btnContinue", &GameController::_btnContinue)
      .Field("_btnRestart", &GameController::_btnRestart)
      .Field("_btnGiveUp", &GameController::_btnGiveUp)
      .Field("_btnPause", &GameController::_btnPause)
      .Field("_btnSkipLevel", &GameController::_btnSkipLevel)
      .Field("_animPause", &GameController::_animPause)
      .Field("_btnQuitToMenu", &GameController::_btnQuitToMenu)
      .Field("_btnNext", &GameController::_btnNext)
      .Field("_btnx2Claim", &GameController::_btnx2Claim)
      .Field("_btnClaimSkin", &GameController::_btnClaimSkin)
      .Field("_skelSkin", &GameController::_skelSkin)
      .Field("_skelPet", &GameController::_skelPet)
      .Field("_txtCoinReward", &GameController::_txtCoinReward)
      .Field("_panelEndGame", &GameController::_panelEndGame)
      .Field("_fxConfetti", &GameController::_fxConfetti)
      .Field("_txtLevel", &GameController::_txtLevel)
      .Field("_txtTitleRewardSkin", &GameController::_txtTitleRewardSkin)
      .Field("_slideLoading", &GameController::_slideLoading)
      // State, so dumps and tools can see it; Start reads the store over it.
      .Field("_level", &GameController::_level)
      .Field("_currentCoint", &GameController::_currentCoint)
      .Field("_nextCoin", &GameController::_nextCoin)
      .Field("_countEndGame", &GameController::_countEndGame)
      .Field("_timePrize", &GameController::_timePrize)
      .Field("_isSwapLevel", &GameController::_isSwapLevel)
      .Field("_isShowMelon", &GameController::_isShowMelon)
      .Field("_isShowPrize", &GameController::_isShowPrize)
      .Field("CancelPause", &GameController::CancelPause)
      .Field("_fadeInTime", &GameController::_fadeInTime)
      .Field("_fadeOutTime", &GameController::_fadeOutTime)
      .Field("_delayActionTime", &GameController::_delayActionTime)
      .Operation("OnControllMove", &GameController::OnControllMove)
      .Operation("OnControllStop", &GameController::OnControllStop)
      .Operation("OnClickJump", &GameController::OnClickJump)
      .Operation("OnShowMenu", &GameController::OnShowMenu)
      .Operation("OnHideGuide", &GameController::OnHideGuide)
      .Operation("OnShowAndHideGuide", &GameController::OnShowAndHideGuide)
      .Operation("OnChangeCoin", &GameController::OnChangeCoin)
      .Operation("OnDirectToSpin", &GameController::OnDirectToSpin)
      .Operation("OnDirectToReward", &GameController::OnDirectToReward)
      .Operation("OnLoadLevel", &GameController::OnLoadLevel)
      .Operation("OnZoGame", &GameController::OnZoGame);
}

// ---------------------------------------------------------------- lifecycle

void GameController::Awake() {
  // The first controller keeps Instance. A later one returns before it marks anything to survive
  // scene loads, so the lasting objects exist once.
  if (Instance && Instance != this) {
    Debug::LogWarning("GameController: a second controller on '" + gameObject()->name() +
                      "' is removed with its layers");
    Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
  // The house is referenced separately from this object, so it needs its own call to survive a
  // scene load.
  if (GameObject* house = _myHouse.get()) DontDestroyOnLoad(house);
  Application::SetTargetFrameRate(60);
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
}

void GameController::Start() {
  // A controller turned away in Awake must not wire buttons or start a second boot, should its
  // Start still run.
  if (Instance != this) return;
  // With nothing stored the game begins at level 0 with 100 coins. Both balance fields start
  // equal, since no change is being counted yet.
  _level = PlayerPrefs::GetInt("level", 0);
  _nextCoin = _currentCoint = PlayerPrefs::GetInt(Const::KEY_COIN, 100);
  // Listeners are added, not replaced, so this must run once per controller; a second call would
  // make each press run its handler twice.
  WireButtons();
  SetCoinLabel(_nextCoin);

  if (!_config) Debug::LogError("GameController: _config (the level catalogue) is not set; every level plays scene \"0\"");
  if (OrangeCtrl* orange = _orangeCtrl.get()) {
    orange->OnSetEvtStart([this] { OnZoGame(); }, this);
  } else {
    Debug::LogError("GameController: _orangeCtrl (the menu runner) is not set; the go button starts the level itself");
  }

  StartCoroutine(IEBoot());
  RemoteConfigCtrl::EvtUpdateConfig.Add(this, [this] { OnUpdateRemote(); });
  OpenPremiumHeroes();
}

void GameController::OnDestroy() {
  // Only the controller that holds Instance clears it. A removed duplicate passes through here too
  // and must leave the live one reachable.
  if (Instance == this) Instance = nullptr;
}

void GameController::WireButtons() {
  // The listeners hold a Ref instead of a bare this, so a press that arrives after the controller
  // is destroyed finds null and does nothing.
  Ref<GameController> self(this);
  auto wire = [self](const Ref<UIButton>& button, void (GameController::*handler)()) {
    if (UIButton* b = button.get())
      b->onClick().AddListener([self, handler] {
        if (GameController* gc = self.get()) (gc->*handler)();
      });
  };
  wire(_btnPet, &GameController::OnClickPet);
  wire(_btnGo, &GameController::OnClickGo);
  wire(_btnContinue, &GameController::OnClickContinue);
  wire(_btnRestart, &GameController::OnClickRestart);
  wire(_btnGiveUp, &GameController::OnClickGiveUp);
  wire(_btnPause, &GameController::OnClickPause);
  wire(_btnSkin, &GameController::OnClickSkin);
  // The end of level and the skip button (GameControllerEndGame.cpp). Only
  // here: scenes do not bind these handlers, so each press runs once.
  wire(_btnQuitToMenu, &GameController::OnClickQuitToMenu);
  wire(_btnNext, &GameController::OnClickNext);
  wire(_btnSkipLevel, &GameController::OnClickSkipLevel);
  wire(_btnx2Claim, &GameController::OnClickX2Claim);
  wire(_btnClaimSkin, &GameController::OnClickClaimSkin);
}

void GameController::OpenPremiumHeroes() {
  if (!_cfCharacter) return;
  // Runs at each start, so a Premium row added to the catalogue later is opened the next time the
  // game starts. Writing 1 again for a hero already open changes nothing.
  for (const SkinCharacter& row : _cfCharacter->TotalSkins)
    if (row.TypeOpen == UnlockTypes::Premium) PlayerPrefs::SetInt(Keys::HeroOpen(row.TypeHero), 1);
}

// ---------------------------------------------------------------- relays

void GameController::OnSetEvent(std::function<void(float)> move, std::function<void()> stop,
                                std::function<void()> jump) {
  _evtMove = std::move(move);
  _evtStop = std::move(stop);
  _evtJump = std::move(jump);
  // Handlers set without an owner stay in force until they are replaced. Clearing both fields here
  // also stops an earlier owner's destruction from silencing the new handlers.
  _evtOwner = nullptr;
  _evtOwned = false;
}

void GameController::OnSetEvent(const Object* owner, std::function<void(float)> move, std::function<void()> stop,
                                std::function<void()> jump) {
  // This must come before the owner is stored, because the ownerless form resets both owner
  // fields.
  OnSetEvent(std::move(move), std::move(stop), std::move(jump));
  _evtOwner = const_cast<Object*>(owner);
  _evtOwned = true;
}

void GameController::OnControllMove(float axis) {
  // A null _evtOwner has two meanings, and _evtOwned tells them apart: no owner was given, so the
  // call goes through, or the owner has been destroyed, so the call is dropped. The stop and jump
  // relays follow the same rule.
  if (_evtMove && (!_evtOwned || _evtOwner)) _evtMove(axis);
}

void GameController::OnControllStop() {
  if (_evtStop && (!_evtOwned || _evtOwner)) _evtStop();
}

void GameController::OnClickJump() {
  if (_evtJump && (!_evtOwned || _evtOwner)) _evtJump();
}

// ---------------------------------------------------------------- layers, guide, coins

void GameController::ShowLayers(bool menu) {
  // The two layers are opposites: one flag drives both, so showing the menu hides the level
  // controls and the other way round.
  if (GameObject* m = _uiMenu.get()) m->SetActive(menu);
  if (GameObject* c = _uiController.get()) c->SetActive(!menu);
}

void GameController::OnShowMenu() { ShowLayers(true); }

void GameController::OnShowGuide(const std::string& txt, int) {
  if (Text* t = _txtGuide.get()) t->SetText(txt);
  if (Animator* a = _animGuide.get()) a->SetBool("show", true);
}

void GameController::OnHideGuide() {
  if (Animator* a = _animGuide.get()) a->SetBool("show", false);
}

void GameController::OnShowAndHideGuide(const std::string& txt) {
  OnShowGuide(txt);
  StartCoroutine(IEHideGuide());
}

Routine GameController::IEHideGuide() {
  // The wait counts game time, so a guide shown just before a pause stays up until play resumes.
  co_await WaitForSeconds(kGuideSeconds);
  OnHideGuide();
}

void GameController::SetCoinLabel(int coins) {
  if (Text* t = _txtCoin.get()) t->SetText(std::to_string(coins));
}

// With a balance of 100, a change of -30 sets _currentCoint to 100 and _nextCoin to 70.
// CurrentCoin returns 70 at once, while the label takes a second to count down from 100.
void GameController::OnChangeCoin(int vl) {
  _currentCoint = _nextCoin;
  // A balance beyond the store's 32 bits stops at the edge instead of wrapping.
  const int64_t next = static_cast<int64_t>(_nextCoin) + vl;
  // The sum is made in 64 bits so that it cannot overflow before the clamp: 2147483600 plus 100
  // gives 2147483700, which is then held at 2147483647.
  _nextCoin = static_cast<int>(std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  // The counter starts from the balance shown before this change, even when an
  // earlier count is still running: a quick second change jumps and counts on.
  const int from = _currentCoint;
  // The tween looks the controller up again at each step, so a count that outlasts it leaves the
  // label alone.
  Ref<GameController> self(this);
  Tweens::To<int>([from] { return from; },
                  [self](int v) {
                    if (GameController* gc = self.get()) gc->SetCoinLabel(v);
                  },
                  _nextCoin, 1.0f, this);
  // Stores the final balance now instead of when the tween ends, so what is stored does not depend
  // on the count finishing.
  PlayerPrefs::SetInt(Const::KEY_COIN, _nextCoin);
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlaySound(SoundType::CountCoin);
}

// ---------------------------------------------------------------- menu

void GameController::OnClickPet() {
  // The panel is opened by the curtain's action and not here, so the player does not see it
  // appear. The advert call follows at once and does not wait for that action.
  OnShowLoading([this] {
    if (GameObject* p = _panelPet.get()) p->SetActive(true);
  });
  ServiceCalls::ShowInterstitial();
}

void GameController::OnClickSkin() {
  OnShowLoading([this] {
    if (GameObject* p = _panelHeroes.get()) p->SetActive(true);
  });
  ServiceCalls::ShowInterstitial();
}

void GameController::OnDirectToSpin() {
  OnShowLoading([this] {
    // Both panels are closed without asking which one is open, so the request can come from either
    // of them or from elsewhere.
    if (GameObject* p = _panelHeroes.get()) p->SetActive(false);
    if (GameObject* p = _panelPet.get()) p->SetActive(false);
    if (GameObject* p = _panelSpin.get()) p->SetActive(true);
  });
}

void GameController::OnDirectToReward() {
  OnShowLoading([this] {
    if (GameObject* p = _panelHeroes.get()) p->SetActive(false);
    if (GameObject* p = _panelPet.get()) p->SetActive(false);
    if (GameObject* p = _panelDailyReward.get()) p->SetActive(true);
  });
}

void GameController::OnClickGo() {
  // With a menu runner the level does not start here: the runner gets the callback registered in
  // Start, and that callback calls OnZoGame.
  if (OrangeCtrl* orange = _orangeCtrl.get()) orange->OnMoveToMineCraft();
  else OnZoGame();  // no menu runner to walk into the portal: start at once
  ServiceCalls::ShowInterstitial();
  // _level is a zero-based index, so the first level is reported as 0.
  Analytics::TrackEvent(AttributionKey::MenuGo, {{EventCatalogue::CB_LEVEL, std::to_string(_level)}});
}

// ---------------------------------------------------------------- pause panel

void GameController::OnClickPause() {
  // The runner sets CancelPause while it respawns; returning before the time scale is touched
  // keeps that sequence running.
  if (CancelPause) return;
  // A scale of 0 also holds up waits that count game time, so every handler that leaves the pause
  // panel has to set it back to 1.
  Time::SetTimeScale(0);
  if (Animator* a = _animPause.get()) {
    // Closing the panel switches its object off, so it is activated again before its animator gets
    // the trigger.
    a->gameObject()->SetActive(true);
    a->SetTrigger("show");
  }
}

void GameController::OnClickContinue() {
  // Time has to run again before IEClosePause starts, because its wait counts game time and would
  // not end at scale 0.
  Time::SetTimeScale(1);
  if (Animator* a = _animPause.get()) a->SetTrigger("hide");
  StartCoroutine(IEClosePause());
}

Routine GameController::IEClosePause() {
  // Leaves the "hide" animation 0.75 s to play before the object goes off; switching it off at
  // once would cut the animation short.
  co_await WaitForSeconds(kPauseCloseSeconds);
  if (Animator* a = _animPause.get()) a->gameObject()->SetActive(false);
}

void GameController::OnClickRestart() {
  // The curtain's fades and waits count game time too, so the scale is restored before the curtain
  // starts, not inside its action.
  Time::SetTimeScale(1);
  OnShowLoading([this] {
    if (Animator* a = _animPause.get()) a->gameObject()->SetActive(false);
    // Loading the active scene by its own name starts the same level afresh. _level and the
    // balance live in this controller, which survives the load, so neither changes.
    if (Scene* s = SceneManager::GetActiveScene()) SceneManager::LoadScene(s->name());
  });
  ServiceCalls::ShowInterstitial();
  Analytics::LogEvent(EventCatalogue::RESTART_LEVEL);
}

void GameController::OnClickGiveUp() {
  Time::SetTimeScale(1);
  OnShowLoading([this] {
    if (Animator* a = _animPause.get()) a->gameObject()->SetActive(false);
    // Giving up loads no scene here: it swaps the layers behind the curtain and hides a guide that
    // may still be showing.
    ShowLayers(true);
    OnHideGuide();
  });
  ServiceCalls::ShowInterstitial();
  Analytics::LogEvent(EventCatalogue::GO_TO_HOME,
                      {{EventCatalogue::P_LEVEL, _level}, {EventCatalogue::P_SCENE, EventCatalogue::SCENE_PAUSE}});
}

// ---------------------------------------------------------------- remote configuration

namespace {
// Seconds from the remote record: a negative or non-numeric value would make
// the curtain run backwards or never end, so it counts as 0.
float Seconds(float value, const char* member) {
  // The finite test comes first because NaN and infinity are not usable times. 0 and 0.5 pass
  // unchanged, while -1 or NaN is logged and becomes 0, which makes that step immediate.
  if (std::isfinite(value) && value >= 0.0f) return value;
  Debug::LogWarning(std::string("GameController: loading_config.") + member + " is " + std::to_string(value) +
                    ", not a number of seconds; using 0");
  return 0.0f;
}
}  // namespace

void GameController::OnUpdateRemote() {
  RemoteConfigCtrl* rc = RemoteConfigCtrl::Instance;
  // Without a remote configuration the timings and switches keep their present values.
  if (!rc) return;
  // The values in force now go in: a member the record cannot read keeps them.
  const LoadingCf loading = rc->ConfigLoading(
      {.fade_in_time = _fadeInTime, .delay_time = _delayActionTime, .fade_out_time = _fadeOutTime});
  // A rejected value is stored as 0 and not skipped, so 0 is also the fallback handed in at the
  // next update.
  _fadeInTime = Seconds(loading.fade_in_time, "fade_in_time");
  _fadeOutTime = Seconds(loading.fade_out_time, "fade_out_time");
  _delayActionTime = Seconds(loading.delay_time, "delay_time");
  const LevelCf level = rc->ConfigLevel({.swap_level = _isSwapLevel, .active_melon = _isShowMelon});
  // Takes effect from the next call of LevelScene, which reads the switch each time: when it is
  // on, the scene comes from the catalogue row, otherwise from the level number.
  _isSwapLevel = level.swap_level;
  _isShowMelon = level.active_melon;
  const RewardCf reward = rc->ConfigReward({.capping_level = _timePrize, .turn_prize = _isShowPrize});
  _isShowPrize = reward.turn_prize;
  // Replaces the starting value of 5 once a record supplies capping_level; otherwise the value
  // passed in comes back.
  _timePrize = reward.capping_level;
}
