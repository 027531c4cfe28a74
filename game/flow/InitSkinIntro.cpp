/*
 * Maps the serialized skin to a fixed colour and applies it to the SkeletonAnimation on the same
 * object at start.
 */
#include "game/flow/InitSkinIntro.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

void InitSkinIntro::Reflect(ClassBuilder<InitSkinIntro>& b) { b.Field("_mySkin", &InitSkinIntro::_mySkin); }

Color InitSkinIntro::ColorOf(Skin skin) {
  switch (skin) {
    case Skin::Red: return Color(1, 0, 0, 1);
    // Channels run from 0 to 1, so 193 becomes about 0.757; the float divisor avoids integer
    // division, which would give 0.
    case Skin::Cyan: return Color(37 / 255.0f, 193 / 255.0f, 1, 1);
    case Skin::Yellow: return Color(1, 235 / 255.0f, 4 / 255.0f, 1);
    case Skin::Green: return Color(0, 1, 0, 1);
    // Shares the default, so a number outside the enum also gives orange.
    case Skin::Orange:
    default: return Color(1, 0.394f, 0, 1);
  }
}

void InitSkinIntro::Start() {
  _skeleton = gameObject()->GetComponent<SkeletonAnimation>();
  if (SkeletonAnimation* figure = _skeleton.get()) figure->SetColor(ColorOf(_mySkin));
  else Debug::LogWarning("InitSkinIntro on '" + gameObject()->name() + "': no SkeletonAnimation to tint");
}
