#include "game/player/ServiceCalls.h"

#include "game/flow/GameController.h"
#include "game/progression/PetFollower.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/prefs.h"

// The advert controller belongs to another area and may
// not be in the tree yet; the calls below compile to nothing until they are.
#if __has_include("game/services/AdsManager.h")
#include "game/services/AdsManager.h"
#define ZK_HAVE_ADS_MANAGER 1
#endif

namespace {
struct Absent {};
#ifdef ZK_HAVE_ADS_MANAGER
using Ads = AdsManager;
#else
using Ads = Absent;
#endif

template <class G>
bool EndGame(G* gc, int coin) {
  if constexpr (requires(G& g) { g.OnShowEndGame(0); }) {
    if (!gc) return false;
    gc->OnShowEndGame(coin);
    return true;
  } else {
    return false;
  }
}

template <class A>
A* AdsInstance() {
  if constexpr (requires { static_cast<A*>(A::Instance); }) return A::Instance;
  else return nullptr;
}

template <class A>
void Interstitial() {
  if constexpr (requires(A& a) { a.OnShowIntertial(); })
    if (A* ads = AdsInstance<A>()) ads->OnShowIntertial();
}

template <class A>
void Banner(bool show) {
  if constexpr (requires(A& a) { a.OnShowBanner(); a.OnHideBanner(); }) {
    if (A* ads = AdsInstance<A>()) {
      if (show) ads->OnShowBanner();
      else ads->OnHideBanner();
    }
  }
}

template <class A>
bool Reward(std::function<void()> action, RewardType type) {
  if constexpr (requires(A& a) { a.OnShowReward(std::function<void()>{}, RewardType::Try_Skin); }) {
    if (A* ads = AdsInstance<A>()) {
      ads->OnShowReward(std::move(action), type);
      return true;
    }
  }
  return false;
}

}  // namespace

bool ServiceCalls::ShowEndGame(int coin) { return EndGame(GameController::Instance, coin); }

int ServiceCalls::Level() {
  if (GameController* gc = GameController::Instance) return gc->Level();
  return PlayerPrefs::GetInt("level", 0);
}

void ServiceCalls::SetCancelPause(bool cancel) {
  if (GameController* gc = GameController::Instance) gc->CancelPause = cancel;
}

void ServiceCalls::ShowInterstitial() { Interstitial<Ads>(); }
void ServiceCalls::SetBanner(bool show) { Banner<Ads>(show); }
bool ServiceCalls::ShowReward(std::function<void()> action, RewardType type) {
  return Reward<Ads>(std::move(action), type);
}
bool ServiceCalls::SetWitcher(GameObject* pet, Transform* runner, int kind) {
  PetFollower* follower = pet ? pet->GetComponent<PetFollower>() : nullptr;
  if (!follower) return false;
  follower->SetWitcher(runner, static_cast<PetTypes>(kind));
  return true;
}
