// PetElement: one pet's card in the pet panel. The panel's PetCtrl reads its
// pet and unlock rule when the card is chosen; the card shows at a glance
// whether the pet is open, selected or still to be won, and how.
#pragma once

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui/Image.h"
#include "platform/runtime/ui/Text.h"

template <class C>
class ClassBuilder;

class PetElement : public Behaviour {
 public:
  PetTypes Pet = PetTypes::None;
  UnlockTypes Unlock = UnlockTypes::Free;
  // Coin: the price; Ads: the rewarded adverts to watch.
  int NumberUnlock = 0;

  static void Reflect(ClassBuilder<PetElement>& b);

  void OnEnable() override;

  // The pet is open: free, or its stored flag is set.
  bool IsOpen() const;
  // Shows the card's state: "使用中" (in use), open, or how to win it.
  void Refresh(PetTypes selected);
  // The card the player last chose wears a thick golden edge.
  void SetChosen(bool chosen);

 private:
  Ref<Text> _txtStatus;
  Ref<Image> _imgStatus;
  Ref<GameObject> _goLock;
  // The card's own edge, as the prefab draws it, for when it is not chosen.
  Color _edge = Color::White();
  float _edgeWidth = 0;
  bool _edgeKept = false;
};
