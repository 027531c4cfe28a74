// The stick figure's content, piece by piece: the skeleton (bones, slots,
// default drawing and instruments), the skins, the animations, the mix table
// and the two gallery scenes that show them.
#pragma once

#include <string>
#include <vector>

#include "Anim.h"
#include "JsonText.h"

namespace figure {

// The content path of the skeleton file, as scenes name it.
inline constexpr const char* kSkeletonPath = "skeletons/stickman.json";

// Bones, slots and the default skin (white, so a tint colours it).
Json Bones();
Json Slots();
Json DefaultSkin();

// One hero's look, drawn over the default skin.
struct HeroSkin {
  std::string skin;  // "Skin3"
  std::string hero;   // the stored hero name, "Iron"
  std::string shown;  // the name players see, "Ironclad"
  Json slots;
};
// "Skin1" and "Skin2" (the default figure, tinted and orange), then "Skin3" to
// "Skin55" for heroes 1 to 53, in skin order.
std::vector<HeroSkin> Skins();

// Every animation, grouped as the game uses them.
std::vector<Anim> RunnerAnimations();
std::vector<Anim> MenuAnimations();
std::vector<Anim> BandAnimations();

// "mix": the default crossfade and the pairs that need their own.
Json MixTable();

// The whole skeleton file.
Json SkeletonFile();
// The pets' skeleton file: ten creatures, a skin and an "Action" and "Idle"
// animation folder each.
inline constexpr const char* kPetSkeletonPath = "skeletons/pets.json";
Json PetSkeletonFile();
// (folder, skin) of every pet, in pet order.
std::vector<std::pair<std::string, std::string>> PetFolders();

// The level creatures' skeleton files (jockey, butterfly, piglin), each
// with its content path.
std::vector<std::pair<std::string, Json>> CreatureSkeletonFiles();

// The gallery scenes.
Json SkinGalleryScene();
Json PetGalleryScene();
Json AnimationGalleryScene();

}  // namespace figure
