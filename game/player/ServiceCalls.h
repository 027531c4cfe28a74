// ServiceCalls: the runner's calls into the long-lived controllers and into
// classes other areas add (the end-of-level panel, the advert controller, the
// pet follower). Each call is skipped quietly when its controller does not
// exist, or is not built yet, as every caller of a long-lived controller must.
#pragma once

#include <functional>
#include <string>

#include "game/flow/Enums.h"

class GameObject;
class Transform;

class ServiceCalls {
 public:
  ServiceCalls() = delete;

  // The game controller's OnShowEndGame(coin); false when nothing took it.
  static bool ShowEndGame(int coin);
  // The game controller's level number; without a controller, the stored
  // "level", so events still name the level being played.
  static int Level();
  // The game controller's CancelPause; skipped without a controller.
  static void SetCancelPause(bool cancel);

  // The advert controller's interstitial attempt.
  static void ShowInterstitial();
  // Shows (true) or hides (false) the banner advert.
  static void SetBanner(bool show);
  // Asks for a rewarded advert; `action` runs only when the reward is earned.
  // False when there is no advert controller (nothing more happens then).
  static bool ShowReward(std::function<void()> action, RewardType type);

  // Hands a freshly made pet follower its runner and kind; false when `pet`
  // carries no follower.
  static bool SetWitcher(GameObject* pet, Transform* runner, int kind);
};
