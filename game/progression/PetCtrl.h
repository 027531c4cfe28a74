// PetCtrl: the pet panel of the menu. The player chooses a pet's card
// (OnPetSelected), and the one button under the cards selects an open pet or
// unlocks the chosen one by its rule: coins, rewarded adverts or the roulette.
#pragma once

#include "game/flow/Enums.h"
#include "game/flow/UIButton.h"
#include "game/progression/PetElement.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui/Image.h"
#include "platform/runtime/ui/Text.h"

template <class C>
class ClassBuilder;

class PetCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<PetCtrl>& b);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // The player chose this pet entry (an object carrying a PetElement).
  void OnPetSelected(GameObject* entry);
  // The panel's back button: the panel closes behind the loading curtain.
  void OnBackToMenu();
  void OnUpdatePet() {}

  PetTypes petSelected() const { return _petSelected; }
  bool hasOpen() const { return _hasOpen; }

 private:
  void OnSelectPet();
  // The button takes the look of one of the four face templates.
  void Face(const Ref<Image>& face, const std::string& label);
  void RefreshCards();

  Ref<UIButton> _btnSelect;
  Ref<Text> _txtSelect;
  // Templates of the button's four faces (their colours are copied onto the
  // button's own image): selected, open, bought with coins, won by adverts.
  Ref<Image> _sprSelected;
  Ref<Image> _sprCanSelect;
  Ref<Image> _sprOpenCoin;
  Ref<Image> _sprOpenAds;
  Ref<GameObject> _icAds;
  bool _hasOpen = false;
  PetTypes _petSelected = PetTypes::None;
  Ref<PetElement> _element;
};
