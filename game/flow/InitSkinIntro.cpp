#include "game/flow/InitSkinIntro.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/skeleton/SkeletonAnimation.h"

void InitSkinIntro::RegisterEnums(TypeRegistry& r) {
  r.RegisterEnum<Skin>("InitSkinIntro.Skin", {{0, "Orange"}, {1, "Red"}, {2, "Cyan"}, {3, "Yellow"}, {4, "Green"}});
}

void InitSkinIntro::Reflect(ClassBuilder<InitSkinIntro>& b) { b.Field("_mySkin", &InitSkinIntro::_mySkin); }

Color InitSkinIntro::ColorOf(Skin skin) {
  switch (skin) {
    case Skin::Orange: return {1.0f, 0.394f, 0.0f, 1.0f};
    case Skin::Red: return {1.0f, 0.0f, 0.0f, 1.0f};
    case Skin::Cyan: return {37 / 255.0f, 193 / 255.0f, 1.0f, 1.0f};
    case Skin::Yellow: return {1.0f, 235 / 255.0f, 4 / 255.0f, 1.0f};
    case Skin::Green: return {0.0f, 1.0f, 0.0f, 1.0f};
  }
  return Color::White();
}

void InitSkinIntro::Start() {
  _skeleton = GetComponent<SkeletonAnimation>();
  if (SkeletonAnimation* s = _skeleton.get()) s->SetColor(ColorOf(_mySkin));
}
