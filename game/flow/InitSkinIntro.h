// InitSkinIntro: tints a skeletal figure of the menu by its colour (the band's
// musicians), once before its first frame.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;
class SkeletonAnimation;
class TypeRegistry;

class InitSkinIntro : public Behaviour {
 public:
  enum class Skin { Orange = 0, Red = 1, Cyan = 2, Yellow = 3, Green = 4 };

  static void RegisterEnums(TypeRegistry& r);
  static void Reflect(ClassBuilder<InitSkinIntro>& b);

  // The tint of each colour (red, green, blue, alpha, 0 to 1).
  static Color ColorOf(Skin skin);

  void Start() override;

  Skin mySkin() const { return _mySkin; }

 private:
  Skin _mySkin = Skin::Orange;
  Ref<SkeletonAnimation> _skeleton;  // the figure on this object, found at Start
};
