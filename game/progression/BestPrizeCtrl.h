// BestPrizeCtrl: the best-prize panel the end of a level shows from time to
// time: a row of gift boxes. Each showing resets them all to closed, free
// boxes that pop in one after another; the first free box that pays turns
// the others into advert boxes.
#pragma once

#include <vector>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;
class PrizeItem;

class BestPrizeCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<BestPrizeCtrl>& b);

  void Start() override;
  void OnEnable() override;
  void OnChangeWatchAds();

 private:
  std::vector<Ref<PrizeItem>> _lisPrize;
};
