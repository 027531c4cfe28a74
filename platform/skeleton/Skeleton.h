// Skeleton: one posable instance of a SkeletonData — the bones' current local
// and world poses, the slots' colours and attachments, the skins worn and the
// tint. An AnimationState poses it; a drawing reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/skeleton/SkeletonData.h"

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  // Local pose, relative to the parent (degrees for rotation).
  float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
  // World pose in skeleton space, written by Skeleton::UpdateWorldTransform:
  // p' = (a*x + b*y + worldX, c*x + d*y + worldY).
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;

  void SetToSetupPose();
  Vector2 LocalToWorld(Vector2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
  // Direction of the bone's x axis in skeleton space, in degrees.
  float worldRotation() const;
};

struct Slot {
  const SlotData* data = nullptr;
  Color color = Color::White();
  std::string attachment;  // name looked up in the worn skins; empty = hidden

  void SetToSetupPose();
};

class Skeleton {
 public:
  // `data` must outlive the skeleton (assets live for the whole run). The
  // skeleton starts in the setup pose wearing only the default skin.
  explicit Skeleton(const SkeletonData& data);

  const SkeletonData& data() const { return *_data; }

  std::vector<Bone>& bones() { return _bones; }
  const std::vector<Bone>& bones() const { return _bones; }
  std::vector<Slot>& slots() { return _slots; }
  const std::vector<Slot>& slots() const { return _slots; }
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  // Wears the named skin over the default skin: an attachment is looked up in
  // the named skin first, then in "default". "" or "default" wears the default
  // skin alone. An unknown name logs a warning and keeps the current skins.
  // Slots keep their attachment names, so the new skin shows at the next
  // drawing; call SetSlotsToSetupPose to restore the setup attachments too.
  bool SetSkin(std::string_view name);
  // Several skins combined, earlier names first in the look-up (a body skin
  // with an accessory skin); then "default". Unknown names are skipped with a
  // warning; returns false if any was unknown.
  bool SetSkins(const std::vector<std::string>& names);
  // The first worn skin's name, or "default".
  std::string skinName() const;
  const std::vector<const Skin*>& skins() const { return _skins; }

  void SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
  }
  void SetBonesToSetupPose();
  // Colours and attachments back to the setup pose of the data.
  void SetSlotsToSetupPose();

  // The attachment a slot shows now (worn skins, then default), or null.
  const Attachment* GetAttachment(int slot) const;
  const Attachment* GetAttachment(int slot, std::string_view name) const;
  // Shows `attachment` (or nothing, for "") in the named slot. False when the
  // slot does not exist or no worn skin has that attachment for it.
  bool SetAttachment(std::string_view slot, std::string_view attachment);

  // Computes every bone's world pose from the local poses (parents first).
  void UpdateWorldTransform();

  // Multiplies every slot's colour when drawn (the whole figure's tint).
  const Color& color() const { return _color; }
  void SetColor(const Color& color) { _color = color; }

  // Slots in drawing order, back to front (indices into slots()).
  const std::vector<int>& drawOrder() const { return _drawOrder; }

 private:
  const SkeletonData* _data;
  std::vector<Bone> _bones;
  std::vector<Slot> _slots;
  std::vector<int> _drawOrder;
  std::vector<const Skin*> _skins;  // worn skins before default, in look-up order
  Color _color = Color::White();
};
