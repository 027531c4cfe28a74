/*
 * Tells the type registry which names stand for the game's enumerations, structs, assets and
 * components. Most enumerations get their value names through Names, which asks ToString for each
 * number, while the intro skin lists its names by hand. GameController is described in two steps,
 * its own Reflect and then ReflectEndGame.
 */
#include "game/flow/FlowTypes.h"

#include "game/flow/ButtonCtrlTutorial.h"
#include "game/flow/CharacterConfig.h"
#include "game/flow/CircleCollider.h"
#include "game/flow/ColliderButton.h"
#include "game/flow/FrontPanel.h"
#include "game/flow/GameController.h"
#include "game/flow/GuideBox.h"
#include "game/flow/GuideJump.h"
#include "game/flow/InitSkinIntro.h"
#include "game/flow/LevelConfig.h"
#include "game/flow/MenuCameraFit.h"
#include "game/flow/SaveBlockedNotice.h"
#include "game/flow/TutorialCtrl.h"
#include "game/flow/UIButton.h"
#include "game/flow/UIHoldButton.h"
#include "game/flow/Unlock.h"

namespace {
// Pairs each number from 0 to count - 1 with its name, so it suits only enumerations numbered from
// 0 without gaps. PetTypes with a count of 11 gives 0 to 10, None to Tiger.
template <class E>
std::vector<std::pair<int64_t, std::string>> Names(int count) {
  std::vector<std::pair<int64_t, std::string>> out;
  for (int i = 0; i < count; ++i) out.emplace_back(i, ToString(static_cast<E>(i)));
  return out;
}
}  // namespace

void RegisterFlowTypes(TypeRegistry& r) {
  r.RegisterEnum<HeroType>("HeroType", Names<HeroType>(kHeroCount));
  r.RegisterEnum<PetTypes>("PetTypes", Names<PetTypes>(kPetCount));
  // From here the counts are literals and must grow with their enumeration: UnlockTypes ends at
  // Premium = 7, hence 8. Too small a count leaves the last names unregistered, and too large a
  // one registers plain decimal numbers as names.
  r.RegisterEnum<UnlockTypes>("UnlockTypes", Names<UnlockTypes>(8));
  r.RegisterEnum<RewardType>("RewardType", Names<RewardType>(10));
  r.RegisterEnum<SoundType>("SoundType", Names<SoundType>(11));
  r.RegisterEnum<WallType>("WallType", Names<WallType>(7));
  r.RegisterEnum<State>("State", Names<State>(9));
  r.RegisterStruct<SkinCharacter>("SkinCharacter");
  r.RegisterStruct<Level>("Level");
  r.RegisterAsset<CharacterConfig>("CharacterConfig");
  r.RegisterAsset<LevelConfig>("LevelConfig");
  r.RegisterComponent<UIButton>("UIButton");
  r.RegisterComponent<FrontPanel>("FrontPanel");
  r.RegisterComponent<UIHoldButton>("UIHoldButton");
  r.RegisterComponent<SaveBlockedNotice>("SaveBlockedNotice");
  r.RegisterStruct<Unlock>("Unlock");
  r.RegisterComponent<ColliderButton>("ColliderButton");
  r.RegisterEnum<InitSkinIntro::Skin>("Skin", {{0, "Orange"}, {1, "Red"}, {2, "Cyan"}, {3, "Yellow"}, {4, "Green"}});
  // World touches, guide zones and the control tutorial.
  r.RegisterComponent<CircleCollider>("CircleCollider");
  r.RegisterComponent<GuideBox>("GuideBox");
  r.RegisterComponent<ButtonCtrlTutorial>("ButtonCtrlTutorial");
  r.RegisterComponent<TutorialCtrl>("TutorialCtrl");
  r.RegisterComponent<GuideJump>("GuideJump");
  r.RegisterComponent<InitSkinIntro>("InitSkinIntro");
  r.RegisterComponent<MenuCameraFit>("MenuCameraFit");
  // The controller's description is filled by concern: the end-of-level
  // operations live with their code in GameControllerEndGame.cpp.
  if (const ClassInfo* gc = r.RegisterComponent<GameController>("GameController")) {
    // This builder adds to the description that was just registered instead of making a new one,
    // which is why the const is cast away.
    ClassBuilder<GameController> b(r, const_cast<ClassInfo&>(*gc));
    GameController::ReflectEndGame(b);
  }
}
