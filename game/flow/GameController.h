// GameController: the one long-lived coordinator of the game. It owns the menu
// and in-level controls layers, the coin balance and its counter, the level
// number, the pause panel, the guide box and the menu panels; it relays the
// on-screen controls to the runner and runs every screen change (the loading
// curtain, the level-load routine and the boot routine).
//
// Created with the first scene, it keeps itself (with its layers, which are
// its children) and the menu's house across scene loads. Other classes reach
// it through Instance and skip their call when it is null.
#pragma once

#include <functional>
#include <string>

#include "game/flow/CharacterConfig.h"
#include "game/flow/LevelConfig.h"
#include "game/flow/UIButton.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/ui/Image.h"
#include "platform/runtime/ui/Slider.h"
#include "platform/runtime/ui/Text.h"
#include "platform/skeleton/SkeletonGraphic.h"

class OrangeCtrl;

class GameController : public Behaviour {
 public:
  // The controller from its Awake to its OnDestroy; null otherwise.
  static inline GameController* Instance = nullptr;

  // While true the pause button does nothing; the runner sets it during its
  // respawn sequence.
  bool CancelPause = false;

  // Curtain timings and the pause panel's close delay, seconds of game time.
  static constexpr float kFigureDelay = 0.3f;
  static constexpr float kUncoverWait = 1.0f;
  static constexpr float kGuideSeconds = 1.0f;
  static constexpr float kPauseCloseSeconds = 0.75f;
  static constexpr float kBootDelay = 0.1f;
  static constexpr float kBootSeconds = 2.0f;
  static constexpr int kRateLevel = 5;

  // ---- properties
  // Levels finished; the zero-based index of the level to play.
  int Level() const { return _level; }
  // The true balance, what prices are compared with.
  int CurrentCoin() const { return _nextCoin; }
  bool IsShowMelon() const { return _isShowMelon; }

  // ---- lifecycle
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- control relays
  // Stores the runner's move, stop and jump handlers, replacing earlier ones.
  void OnSetEvent(std::function<void(float)> move, std::function<void()> stop, std::function<void()> jump);
  // The same, but the handlers are dropped once `owner` (the runner) is
  // destroyed, so a relay between levels never calls into an unloaded scene.
  void OnSetEvent(const Object* owner, std::function<void(float)> move, std::function<void()> stop,
                  std::function<void()> jump);
  // axis: -1 (left) to 1 (right).
  void OnControllMove(float axis);
  void OnControllStop();
  void OnClickJump();

  // ---- layers, guide, coins
  void OnShowMenu();
  // `type` is not used.
  void OnShowGuide(const std::string& txt, int type = 0);
  void OnHideGuide();
  // Shows `txt` and hides the box again 1 s of game time later.
  void OnShowAndHideGuide(const std::string& txt);
  // Adds `vl` (negative to spend) to the balance and stores it at once; the
  // counter counts up to it over 1 s. Callers check CurrentCoin before spending.
  void OnChangeCoin(int vl);

  // ---- menu panels
  void OnDirectToSpin();
  void OnDirectToReward();

  // ---- screen changes
  // Runs the loading curtain on this controller with `evt` as its action.
  void OnShowLoading(std::function<void()> evt);
  // The loading curtain: covers the screen over _fadeInTime, shows the two
  // figures, runs `action` 0.3 s later, holds _delayActionTime, uncovers over
  // _fadeOutTime and ends 1.0 s after uncovering began. Start it on this
  // controller (OnShowLoading), whose object outlives every panel.
  Routine IELoading(std::function<void()> action);
  // Loads the stored level behind the fish-eye effect and plays the click.
  void OnLoadLevel();
  // The curtain with ZoGame as its action.
  void OnZoGame();
  // Loads the level's scene at once and enters play.
  void ZoGame();

  // Re-reads the curtain timings, the level switches and the best-prize
  // switches from the remote configuration.
  void OnUpdateRemote();

  // ---- end of level (GameControllerEndGame.cpp)
  // The runner has finished the level with `coin` coins collected: advances
  // and stores the level, pays (the base level reward when fewer than 100 were
  // collected), opens the end-of-level panel and shows an offered hero at
  // offer levels.
  void OnShowEndGame(int coin);
  // The panel's buttons and the controls layer's skip button (scene events).
  void OnClickNext();
  void OnClickX2Claim();
  void OnClickClaimSkin();
  void OnClickQuitToMenu();
  void OnClickSkipLevel();
  // What the rewarded adverts give once earned.
  void OnRewardX2Coin();
  void OnRewardClaimSkin();
  void OnRewardSkipLevel();
  int CountEndGame() const { return _countEndGame; }

  // 1.2^level + 10 in single precision, rounded half to even; beyond the
  // 32-bit range (from level 118) it stays at the largest int.
  static int BaseLevelReward(int level);
  // 5, 10, ... 55: the levels that offer a hero.
  static bool IsOfferLevel(int level);
  // The hero offered at `level`: the first Level row priced `level`, or null.
  static const SkinCharacter* OfferedHero(const CharacterConfig* config, int level);
  // Adds the end-of-level operations to the controller's description.
  static void ReflectEndGame(ClassBuilder<GameController>& b);

  // ---- the level scene rule
  // The scene stored level `level` is played in: with `swapLevel` the Scene of
  // catalogue row level mod N, otherwise that index in decimal. A missing or
  // empty catalogue, or a negative level, is reported and gives scene "0".
  static std::string LevelSceneName(const LevelConfig* config, int level, bool swapLevel);
  std::string LevelScene() const { return LevelSceneName(_config, _level, _isSwapLevel); }

  static void Reflect(ClassBuilder<GameController>& b);

 private:
  Routine IELoadGame();
  Routine IEBoot();
  Routine IEHideGuide();
  Routine IEClosePause();

  void EnterPlay();
  void WireButtons();
  void OpenPremiumHeroes();
  void ShowLayers(bool menu);
  void SetCoinLabel(int coins);

  void OnClickPet();
  void OnClickSkin();
  void OnClickGo();
  void OnClickPause();
  void OnClickContinue();
  void OnClickRestart();
  void OnClickGiveUp();
  void ShowOfferedHero();
  void UpdateBestPrize();

  // ---- scene data, in the order the editor lists them
  const LevelConfig* _config = nullptr;
  const CharacterConfig* _cfCharacter = nullptr;
  Ref<GameObject> _uiMenu;
  Ref<GameObject> _uiController;
  Ref<GameObject> _myHouse;
  Ref<Image> _imgBGLoading;
  Ref<GameObject> _objCharacter;
  Ref<GameObject> _objGear;
  Ref<Animator> _animGuide;
  Ref<Text> _txtGuide;
  Ref<Text> _txtCoin;
  Ref<UIButton> _btnPet;
  Ref<UIButton> _btnGo;
  Ref<UIButton> _btnSkin;
  Ref<GameObject> _panelPet;
  Ref<GameObject> _panelHeroes;
  Ref<GameObject> _panelSpin;
  Ref<GameObject> _panelDailyReward;
  Ref<GameObject> _pnBestPrize;
  Ref<GameObject> _panelRate;
  Ref<OrangeCtrl> _orangeCtrl;
  Ref<UIButton> _btnContinue;
  Ref<UIButton> _btnRestart;
  Ref<UIButton> _btnGiveUp;
  Ref<UIButton> _btnPause;
  Ref<UIButton> _btnSkipLevel;
  Ref<Animator> _animPause;
  Ref<UIButton> _btnQuitToMenu;
  Ref<UIButton> _btnNext;
  Ref<UIButton> _btnx2Claim;
  Ref<UIButton> _btnClaimSkin;
  Ref<SkeletonGraphic> _skelSkin;
  Ref<SkeletonGraphic> _skelPet;
  Ref<Text> _txtCoinReward;
  Ref<GameObject> _panelEndGame;
  Ref<ParticleSystem> _fxConfetti;
  Ref<Text> _txtLevel;
  Ref<Text> _txtTitleRewardSkin;
  Ref<Slider> _slideLoading;

  // ---- state
  int _level = 0;
  std::function<void(float)> _evtMove;
  std::function<void()> _evtStop;
  std::function<void()> _evtJump;
  Ref<Object> _evtOwner;  // set when the handlers came with an owner
  bool _evtOwned = false;
  int _currentCoint = 100;  // balance before the latest change: where the counter starts
  int _nextCoin = 100;      // the true balance
  int _countEndGame = 0;
  bool _x2Paid = false;  // the x2 bonus of this end of level is paid
  int _timePrize = 5;
  bool _isSwapLevel = false;
  bool _isShowMelon = false;
  bool _isShowPrize = false;
  float _fadeInTime = 0.5f;
  float _fadeOutTime = 0.5f;
  float _delayActionTime = 1.0f;
};
