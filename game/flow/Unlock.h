// Unlock: one priced step of something the player buys in the menu (a band
// member's next step). An Ads step costs one rewarded advert; any other kind
// costs `Price` coins.
#pragma once

#include "game/flow/Enums.h"
#include "platform/runtime/registry.h"

struct Unlock {
  UnlockTypes Type = UnlockTypes::Coin;
  int Price = 0;

  bool IsAds() const { return Type == UnlockTypes::Ads; }

  static void Reflect(ClassBuilder<Unlock>& b) { b.Field("Type", &Unlock::Type).Field("Price", &Unlock::Price); }
};
