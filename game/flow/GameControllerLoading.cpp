// GameController: screen changes. The loading curtain, the level-load routine
// behind the fish-eye effect, the boot routine and the level scene rule.
#include <cstdint>

#include "game/flow/GameController.h"
#include "game/player/ServiceCalls.h"
#include "game/player/SoundManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/transition.h"
#include "platform/tween.h"

namespace {
// Gives null for a missing component and for one at the root of its scene, so callers can switch a
// whole loading screen without further checks.
GameObject* ParentObject(const Component* c) {
  if (!c) return nullptr;
  Transform* parent = c->transform()->parent();
  return parent ? parent->gameObject() : nullptr;
}
}  // namespace

std::string GameController::LevelSceneName(const LevelConfig* config, int level, bool swapLevel) {
  const int n = config ? static_cast<int>(config->TotalLevels.size()) : 0;
  if (n == 0) {
    Debug::LogError("GameController: the level catalogue is missing or has no rows; playing scene \"0\"");
    return "0";
  }
  if (level < 0) {
    Debug::LogWarning("GameController: stored level " + std::to_string(level) + " is negative; playing the first level");
    level = 0;
  }
  // Levels past the end of the catalogue start over: with 20 rows, level 43 plays row 43 % 20 = 3.
  // The checks above keep n above zero and level non-negative, so the index stays in range.
  const int i = level % n;
  if (!swapLevel) return std::to_string(i);
  const std::string& scene = config->TotalLevels[i].Scene;
  if (scene.empty()) Debug::LogError("GameController: row " + std::to_string(i) + " of the level catalogue names no scene");
  return scene;
}

void GameController::OnShowLoading(std::function<void()> evt) { StartCoroutine(IELoading(std::move(evt))); }

Routine GameController::IELoading(std::function<void()> action) {
  // Several curtains may run at once; each works on whatever it finds.
  if (GameObject* screen = ParentObject(_imgBGLoading.get())) screen->SetActive(true);
  if (Image* curtain = _imgBGLoading.get()) {
    curtain->SetFillAmount(0);
    Tweens::FillAmount(curtain, 1.0f, _fadeInTime);
  }
  // As long as the fill tween, so the figures appear once the screen is covered.
  co_await WaitForSeconds(_fadeInTime);

  if (GameObject* o = _objCharacter.get()) o->SetActive(true);
  if (GameObject* o = _objGear.get()) o->SetActive(true);
  co_await WaitForSeconds(kFigureDelay);

  // Runs behind the full curtain, so a scene change made here is hidden. With the default timings
  // that is 0.5 + 0.3 = 0.8 s after the start.
  if (action) action();
  co_await WaitForSeconds(_delayActionTime);

  // Each reference is fetched again after a wait, since the action may have replaced the scene in
  // the meantime.
  if (GameObject* o = _objCharacter.get()) o->SetActive(false);
  if (GameObject* o = _objGear.get()) o->SetActive(false);
  if (Image* curtain = _imgBGLoading.get()) Tweens::FillAmount(curtain, 0.0f, _fadeOutTime);
  co_await WaitForSeconds(kUncoverWait);  // a fixed second, whatever the fade-out takes

  if (GameObject* screen = ParentObject(_imgBGLoading.get())) screen->SetActive(false);
}

void GameController::OnZoGame() {
  ServiceCalls::SetBanner(false);
  Ref<GameController> self(this);
  OnShowLoading([self] {
    if (GameController* gc = self.get()) gc->ZoGame();
  });
}

void GameController::ZoGame() {
  SceneManager::LoadScene(LevelScene());  // a missing scene is logged and the current one stays
  EnterPlay();
}

void GameController::OnLoadLevel() {
  StartCoroutine(IELoadGame());
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlaySound(SoundType::Click);
}

Routine GameController::IELoadGame() {
  Transition::PlayFishEye(1.0f, 0.08f, 10.0f, 3.0f);
  // The scene is chosen from _level here, so the level must be advanced before OnLoadLevel is
  // called, as OnShowEndGame does.
  std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(LevelScene());
  load->allowSceneActivation = true;
  while (!load->isDone()) co_await NextFrame{};
  // Waits for the finished load, so the controls layer and the level-start events come with the
  // new scene.
  EnterPlay();
  // _level is zero-based: the rate panel opens on entering the level labelled 6, and only by this
  // route, not through ZoGame.
  if (_level == kRateLevel)
    if (GameObject* rate = _panelRate.get()) rate->SetActive(true);
}

void GameController::EnterPlay() {
  // A respawn under way when the level was replaced went with its runner and
  // never cleared the flag: a new level starts with a working pause button.
  CancelPause = false;
  ShowLayers(false);
  if (Text* label = _txtLevel.get()) label->SetText("关卡 " + std::to_string(static_cast<int64_t>(_level) + 1));
  Analytics::LogLevelEvent(EventCatalogue::LEVEL_START, _level);
  Analytics::TrackEvent(AttributionKey::LevelStart, {{EventCatalogue::CB_LEVEL, std::to_string(_level)}});
}

Routine GameController::IEBoot() {
  GameObject* boot = ParentObject(_slideLoading.get());
  if (boot) boot->SetActive(true);
  if (Slider* bar = _slideLoading.get()) bar->SetValue(0);
  co_await WaitForSeconds(kBootDelay);

  ZoGame();

  // The bar fills over two seconds of game time; it does not follow the load.
  float counter = 0;
  while (counter < kBootSeconds) {
    counter += Time::deltaTime();
    // Half of the elapsed seconds maps 0 to 2 s onto 0 to 1, so the factor must change together
    // with kBootSeconds.
    if (Slider* bar = _slideLoading.get()) bar->SetValue(counter * 0.5f);
    co_await NextFrame{};
  }
  if (GameObject* screen = ParentObject(_slideLoading.get())) screen->SetActive(false);
}
