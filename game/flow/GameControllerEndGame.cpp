// GameController: the end of a level. The results (the stored level moves on
// at once, the coins are paid, the panel opens with its confetti and counter,
// a hero is offered every fifth level), the panel's ways out (next, x2 claim,
// claim hero, quit to menu) and the controls layer's skip button.
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "game/player/ServiceCalls.h"
#include "game/services/Analytics.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/Camera.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/tween.h"

namespace {
constexpr int kCollectedPaidAsIs = 100;  // a collection this large is paid as collected
constexpr int kX2Factor = 5;             // the "x2" button pays five base rewards
constexpr float kRewardCountSeconds = 1.0f;
constexpr HeroType kFallbackHero = HeroType::Craftman;  // granted when no row offers a hero
constexpr const char* kFallbackSkin = "Skin7";
constexpr const char* kNewSkinTitle = "新皮肤";
constexpr int kLevelUpLevels[] = {2, 3, 7, 8, 10, 11, 14};

int ClampToInt(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(v);
}

// Nearest integer, halves to the even neighbour, for values inside the int range.
int64_t RoundHalfEven(float v) {
  const float lower = std::floor(v);
  const float diff = v - lower;
  int64_t n = static_cast<int64_t>(lower);
  if (diff > 0.5f || (diff == 0.5f && (n % 2 != 0))) ++n;
  return n;
}
}  // namespace

void GameController::ReflectEndGame(ClassBuilder<GameController>& b) {
  // The panel's buttons and skip are wired by the controller itself when it
  // starts, not bound by scenes: a button bound both ways would fire twice.
  b.Operation("OnShowEndGame", &GameController::OnShowEndGame);
}

// ---------------------------------------------------------------- rules

int GameController::BaseLevelReward(int level) {
  // Single precision on purpose: the reward table was tuned with float maths.
  const float grown = static_cast<float>(std::pow(static_cast<double>(1.2f), static_cast<double>(level)));
  const float reward = grown + 10.0f;
  // 2^31 is the first float past the int range; the float itself becomes
  // infinite near level 487. Both stay at the largest int instead of wrapping.
  if (!(reward < 2147483648.0f)) return std::numeric_limits<int32_t>::max();
  return ClampToInt(RoundHalfEven(reward));
}

bool GameController::IsOfferLevel(int level) { return level >= 1 && level <= 59 && level % 5 == 0; }

const SkinCharacter* GameController::OfferedHero(const CharacterConfig* config, int level) {
  return config ? config->Find(UnlockTypes::Level, level) : nullptr;
}

// ---------------------------------------------------------------- the results

void GameController::OnShowEndGame(int coin) {
  ServiceCalls::SetBanner(false);
  _level = ClampToInt(static_cast<int64_t>(_level) + 1);
  PlayerPrefs::SetInt("level", _level);  // closing the app on the panel continues with the next level
  _x2Paid = false;

  if (GameObject* panel = _panelEndGame.get()) panel->SetActive(true);
  if (ParticleSystem* fx = _fxConfetti.get()) {
    // The confetti is a world effect: start it above the middle of the view
    // of whichever camera shows the level.
    if (Camera* cam = Camera::main()) {
      const Vector3 c = cam->transform()->position();
      fx->transform()->SetPosition(Vector3(c.x, c.y + cam->orthographicSize(), fx->transform()->position().z));
    }
    fx->Play();
  }

  if (coin < kCollectedPaidAsIs) coin = BaseLevelReward(_level);
  _countEndGame = ClampToInt(static_cast<int64_t>(_countEndGame) + 1);
  OnChangeCoin(coin);

  if (Text* label = _txtCoinReward.get()) {
    label->SetText("0");
    Ref<Text> target(label);
    Tweens::To<int>([] { return 0; },
                    [target](int v) {
                      if (Text* t = target.get()) t->SetText(std::to_string(v));
                    },
                    coin, kRewardCountSeconds, label);
  }

  if (IsOfferLevel(_level)) ShowOfferedHero();
  else if (_isShowPrize) UpdateBestPrize();
}

void GameController::ShowOfferedHero() {
  if (SkeletonGraphic* skel = _skelSkin.get()) {
    if (Transform* frame = skel->transform()->parent()) frame->gameObject()->SetActive(true);
  }
  if (SkeletonGraphic* pet = _skelPet.get()) pet->gameObject()->SetActive(false);
  if (Text* title = _txtTitleRewardSkin.get()) title->SetText(kNewSkinTitle);
  if (UIButton* claim = _btnClaimSkin.get()) claim->gameObject()->SetActive(true);

  SkeletonGraphic* skel = _skelSkin.get();
  if (!skel) return;
  skel->gameObject()->SetActive(true);
  const SkinCharacter* row = OfferedHero(_cfCharacter, _level);
  const std::string skin = row ? "Skin" + std::to_string(static_cast<int>(row->TypeHero) + 2) : kFallbackSkin;
  if (Skeleton* figure = skel->skeleton()) {
    figure->SetSkin(skin);
    figure->SetToSetupPose();
    figure->UpdateWorldTransform();
  }
  skel->Refresh();
}

void GameController::UpdateBestPrize() {
  GameObject* prize = _pnBestPrize.get();
  if (!prize) return;  // the best-prize panel is not in this scene
  prize->SetActive(_timePrize > 0 && _countEndGame % _timePrize == 0);
}

// ---------------------------------------------------------------- the panel's buttons

void GameController::OnClickNext() {
  if (GameObject* panel = _panelEndGame.get()) panel->SetActive(false);
  OnLoadLevel();
  ServiceCalls::ShowInterstitial();
  for (int l : kLevelUpLevels)
    if (_level == l) Analytics::LogEvent(EventCatalogue::LevelUp(_level + 1));
}

void GameController::OnClickX2Claim() {
  Ref<GameController> self(this);
  ServiceCalls::ShowReward(
      [self] {
        if (GameController* gc = self.get()) gc->OnRewardX2Coin();
      },
      RewardType::X2_Coin);
  Analytics::TrackEvent(AttributionKey::ClaimX2, {{EventCatalogue::CB_LEVEL, std::to_string(_level)}});
}

void GameController::OnRewardX2Coin() {
  // One bonus per finished level: a second reward arriving late must not pay
  // again and start a second load.
  if (_x2Paid) return;
  _x2Paid = true;
  OnChangeCoin(ClampToInt(static_cast<int64_t>(kX2Factor) * BaseLevelReward(_level)));
  if (GameObject* panel = _panelEndGame.get()) panel->SetActive(false);
  OnLoadLevel();
}

void GameController::OnClickClaimSkin() {
  Ref<GameController> self(this);
  ServiceCalls::ShowReward(
      [self] {
        if (GameController* gc = self.get()) gc->OnRewardClaimSkin();
      },
      RewardType::Claim_Skin);
}

void GameController::OnRewardClaimSkin() {
  const SkinCharacter* row = OfferedHero(_cfCharacter, _level);
  const HeroType hero = row ? row->TypeHero : kFallbackHero;
  PlayerPrefs::SetInt(Keys::HeroOpen(hero), 1);
  PlayerPrefs::SetInt(Const::KEY_HERO_SELECTED, static_cast<int>(hero));
  if (UIButton* claim = _btnClaimSkin.get()) claim->gameObject()->SetActive(false);
  Analytics::TrackEvent(AttributionKey::ClaimLevelHero,
                        {{EventCatalogue::CB_LEVEL, std::to_string(_level)}, {EventCatalogue::CB_TYPE, ToString(hero)}});
}

void GameController::OnClickQuitToMenu() {
  Ref<GameController> self(this);
  OnShowLoading([self] {
    GameController* gc = self.get();
    if (!gc) return;
    if (GameObject* panel = gc->_panelEndGame.get()) panel->SetActive(false);
    gc->ShowLayers(true);
    ServiceCalls::SetBanner(true);
  });
  ServiceCalls::ShowInterstitial();
  Analytics::LogEvent(EventCatalogue::GO_TO_HOME,
                      {{EventCatalogue::P_LEVEL, _level}, {EventCatalogue::P_SCENE, EventCatalogue::SCENE_END_GAME}});
}

// ---------------------------------------------------------------- skip (controls layer)

void GameController::OnClickSkipLevel() {
  Ref<GameController> self(this);
  ServiceCalls::ShowReward(
      [self] {
        if (GameController* gc = self.get()) gc->OnRewardSkipLevel();
      },
      RewardType::Skip_Level);
  Analytics::TrackEvent(AttributionKey::SkipLevel, {{EventCatalogue::CB_LEVEL, std::to_string(_level)}});
}

void GameController::OnRewardSkipLevel() {
  _level = ClampToInt(static_cast<int64_t>(_level) + 1);
  PlayerPrefs::SetInt("level", _level);
  OnZoGame();
}
