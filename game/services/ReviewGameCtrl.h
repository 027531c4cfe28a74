// ReviewGameCtrl: the rating panel the game controller opens at level 5. Five
// star buttons and a rate button: five stars lead to the store's in-app review
// (and, when that cannot be shown, to the store's page of the app); fewer stars
// just close the panel, and the store never hears of them.
#pragma once

#include <vector>

#include "game/flow/UIButton.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/registry.h"

class ReviewGameCtrl : public Behaviour {
 public:
  static constexpr int kStars = 5;

  static void Reflect(ClassBuilder<ReviewGameCtrl>& b);

  void Start() override;

  // The rate button: five stars start the review routine, fewer close the panel.
  void OnClickRate();

  // Index of the star chosen last, 0 to 4; 4 (five stars) until one is chosen.
  int star() const { return _star; }

 private:
  // Chooses star n: fills stars 0 to n and empties the rest.
  void OnClickStar(int n);
  Routine IERequestReview();
  void OpenStorePage();

  // Left to right; the first child of each is its filled-star image.
  std::vector<Ref<UIButton>> _btnStars;
  int _star = 4;
};
