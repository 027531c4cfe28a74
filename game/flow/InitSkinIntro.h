// InitSkinIntro: tints a stick figure of the menu (the runner, the band
// members) by its colour, once before its first frame.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/skeleton.h"

template <class C>
class ClassBuilder;

class InitSkinIntro : public Behaviour {
 public:
  enum class Skin { Orange = 0, Red, Cyan, Yellow, Green };

  static void Reflect(ClassBuilder<InitSkinIntro>& b);
  // The colour of each figure (red, green, blue, alpha).
  static Color ColorOf(Skin skin);

  void Start() override;

  Skin skin() const { return _mySkin; }

 private:
  Skin _mySkin = Skin::Orange;
  Ref<SkeletonAnimation> _skeleton;
};
