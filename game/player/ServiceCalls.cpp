/*
 * Relays calls to the game and advert controllers through their Instance pointers, read anew at
 * each call, and to a pet's own follower component. A missing target makes the call do nothing,
 * which the methods returning bool report as false; Level falls back to the store instead.
 */
#include "game/player/ServiceCalls.h"

#include "game/flow/GameController.h"
#include "game/progression/PetFollower.h"
#include "game/services/AdsManager.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/prefs.h"

bool ServiceCalls::ShowEndGame(int coin) {
  GameController* gc = GameController::Instance;
  if (!gc) return false;
  gc->OnShowEndGame(coin);
  return true;
}

int ServiceCalls::Level() {
  if (GameController* gc = GameController::Instance) return gc->Level();
  return PlayerPrefs::GetInt("level", 0);
}

void ServiceCalls::SetCancelPause(bool cancel) {
  if (GameController* gc = GameController::Instance) gc->CancelPause = cancel;
}

void ServiceCalls::ShowInterstitial() {
  if (AdsManager* ads = AdsManager::Instance) ads->OnShowIntertial();
}

void ServiceCalls::SetBanner(bool show) {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  if (show) ads->OnShowBanner();
  else ads->OnHideBanner();
}

bool ServiceCalls::ShowReward(std::function<void()> action, RewardType type) {
  AdsManager* ads = AdsManager::Instance;
  // Without a controller the action is dropped uncalled, so the caller has to act on false itself.
  if (!ads) return false;
  ads->OnShowReward(std::move(action), type);
  return true;
}
bool ServiceCalls::SetWitcher(GameObject* pet, Transform* runner, int kind) {
  // A null pet fails the same way as one without a follower.
  PetFollower* follower = pet ? pet->GetComponent<PetFollower>() : nullptr;
  if (!follower) return false;
  follower->SetWitcher(runner, static_cast<PetTypes>(kind));
  return true;
}
