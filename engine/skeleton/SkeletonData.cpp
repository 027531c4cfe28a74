/*
 * Answers lookups by name on loaded skeleton data. OnLoaded builds maps from names to list
 * positions, and the Find methods turn a position into a pointer into the list, or null when the
 * name is unknown. The maps hold positions, so OnLoaded must run again after the lists change.
 */
#include "platform/skeleton/SkeletonData.h"

#include <string>

namespace {
template <class Map>
int IndexIn(const Map& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? -1 : it->second;
}
}  // namespace

// A slot number beyond this skin's list counts as not found, the same as an unknown name.
const Attachment* Skin::Find(int slot, std::string_view attachment) const {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
  const auto& map = slots[slot];
  auto it = map.find(attachment);
  return it == map.end() ? nullptr : &it->second;
}

void SkeletonData::OnLoaded() {
  // Clearing first lets this run more than once on the same data; emplace then keeps the first of
  // two equal names.
  _boneIndex.clear();
  _slotIndex.clear();
  _skinIndex.clear();
  _animationIndex.clear();
  _eventIndex.clear();
  for (size_t i = 0; i < _bones.size(); ++i) _boneIndex.emplace(_bones[i].name, static_cast<int>(i));
  for (size_t i = 0; i < _slots.size(); ++i) _slotIndex.emplace(_slots[i].name, static_cast<int>(i));
  for (size_t i = 0; i < _skins.size(); ++i) _skinIndex.emplace(_skins[i].name, static_cast<int>(i));
  for (size_t i = 0; i < _animations.size(); ++i) _animationIndex.emplace(_animations[i].name, static_cast<int>(i));
  for (size_t i = 0; i < _events.size(); ++i) _eventIndex.emplace(_events[i].name, static_cast<int>(i));
}

const BoneData* SkeletonData::FindBone(std::string_view name) const {
  int i = IndexIn(_boneIndex, name);
  return i < 0 ? nullptr : &_bones[i];
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
  int i = IndexIn(_slotIndex, name);
  return i < 0 ? nullptr : &_slots[i];
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  int i = IndexIn(_skinIndex, name);
  return i < 0 ? nullptr : &_skins[i];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  int i = IndexIn(_animationIndex, name);
  return i < 0 ? nullptr : &_animations[i];
}

int SkeletonData::FindEvent(std::string_view name) const { return IndexIn(_eventIndex, name); }

// Pairs have a direction: a time for idle to walk says nothing about walk to idle. On a miss,
// seconds is left as it was.
bool SkeletonData::FindMix(std::string_view from, std::string_view to, float& seconds) const {
  auto it = _mixes.find({std::string(from), std::string(to)});
  if (it == _mixes.end()) return false;
  seconds = it->second;
  return true;
}

float SkeletonData::GetMix(std::string_view from, std::string_view to) const {
  // FindMix overwrites this only when it finds the pair, so the default survives a miss.
  float seconds = _defaultMix;
  FindMix(from, to, seconds);
  return seconds;
}
