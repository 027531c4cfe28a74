/*
 * Keeps one figure's live pose on top of a SkeletonData. Bones and slots point into the data's own
 * lists, so the data must outlive the skeleton and those lists must not move. Callers change local
 * bone values, slots or skins, then call UpdateWorldTransform to turn local values into the world
 * matrices that drawing reads. Slots hold attachment names, which GetAttachment resolves through
 * the chosen skins at each call.
 */
#include "platform/skeleton/Skeleton.h"

#include <cmath>
#include <string>

#include "platform/runtime/log.h"

void Bone::SetToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
}

// The angle of the bone's world x axis (a, c): a = 0 and c = 1 give 90 degrees.
float Bone::worldRotation() const { return std::atan2(c, a) * Mathf::Rad2Deg; }

void Slot::SetToSetupPose() {
  color = data->color;
  attachment = data->attachment;
}

Skeleton::Skeleton(const SkeletonData& data) : _data(&data) {
  _bones.resize(data.bones().size());
  for (size_t i = 0; i < _bones.size(); ++i) {
    _bones[i].data = &data.bones()[i];
    _bones[i].parent = data.bones()[i].parent;
  }
  _slots.resize(data.slots().size());
  _drawOrder.resize(_slots.size());
  for (size_t i = 0; i < _slots.size(); ++i) {
    _slots[i].data = &data.slots()[i];
    _drawOrder[i] = static_cast<int>(i);
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const BoneData* b = _data->FindBone(name);
  // The constructor builds _bones in the data's order, so the data's index fits here too.
  return b ? &_bones[b->index] : nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const SlotData* s = _data->FindSlot(name);
  return s ? &_slots[s->index] : nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
  if (name.empty() || name == "default") {
    // An empty list means the default skin alone, because GetAttachment falls back to it.
    _skins.clear();
    return true;
  }
  const Skin* skin = _data->FindSkin(name);
  if (!skin) {
    Debug::LogWarning("Skeleton \"" + _data->skeletonName() + "\" (" + _data->path() + ") has no skin named \"" +
                      std::string(name) + "\"; it keeps the skin \"" + skinName() + "\"");
    return false;
  }
  _skins.assign(1, skin);
  return true;
}

// Earlier names win when two skins fill the same slot. Unlike SetSkin, an unknown name does not
// keep the old skins: the known ones still replace them.
bool Skeleton::SetSkins(const std::vector<std::string>& names) {
  bool allKnown = true;
  std::vector<const Skin*> skins;
  for (const std::string& name : names) {
    if (name.empty() || name == "default") continue;
    if (const Skin* skin = _data->FindSkin(name)) {
      skins.push_back(skin);
    } else {
      Debug::LogWarning("Skeleton \"" + _data->skeletonName() + "\" (" + _data->path() + ") has no skin named \"" +
                        name + "\"; it is left out");
      allKnown = false;
    }
  }
  _skins = std::move(skins);
  return allKnown;
}

std::string Skeleton::skinName() const { return _skins.empty() ? "default" : _skins.front()->name; }

// Resets local values only; the world matrices stay old until UpdateWorldTransform runs.
void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : _bones) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& s : _slots) s.SetToSetupPose();
  for (size_t i = 0; i < _drawOrder.size(); ++i) _drawOrder[i] = static_cast<int>(i);
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const Skin* skin : _skins)
    if (const Attachment* a = skin->Find(slot, name)) return a;
  // The default skin comes last, so it fills only what the chosen skins leave out.
  if (const Skin* def = _data->defaultSkin()) return def->Find(slot, name);
  return nullptr;
}

const Attachment* Skeleton::GetAttachment(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(_slots.size())) return nullptr;
  return GetAttachment(slot, _slots[slot].attachment);
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
  Slot* s = FindSlot(slot);
  if (!s) return false;
  // Tested before the slot changes, so a refused name leaves the old attachment. An empty name
  // passes and hides the slot.
  if (!attachment.empty() && !GetAttachment(s->data->index, attachment)) return false;
  s->attachment = std::string(attachment);
  return true;
}

void Skeleton::UpdateWorldTransform() {
  // Bones are stored parents first (the reader guarantees it), so one pass does.
  for (Bone& bone : _bones) {
    const float rad = bone.rotation * Mathf::Deg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Local matrix: rotation times scale.
    const float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
    const float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
    if (bone.parent < 0) {
      bone.a = la;
      bone.b = lb;
      bone.c = lc;
      bone.d = ld;
      bone.worldX = bone.x;
      bone.worldY = bone.y;
      continue;
    }
    // The parent's matrix is already up to date here. With a parent at (2, 0) turned by 90 degrees
    // (a 0, b -1, c 1, d 0), a child at local (3, 0) lands at (2, 3).
    const Bone& p = _bones[bone.parent];
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
  }
}
