// SkeletonData: the read-only description of a skeletal figure — bones, slots,
// skins of vector attachments, animations, events and mix times — loaded from
// the JSON format of docs/skeleton-format.md. Many skeletons share one data.
//
// Units: skeleton units (the game's world units at scale 1), y up; angles in
// degrees, counter-clockwise; times in seconds.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/asset.h"
#include "platform/runtime/keycurve.h"
#include "platform/runtime/math.h"

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // index of the parent bone; -1 for the root
  float length = 0.0f;  // along the bone's x axis; used by tools and drawings
  float x = 0.0f, y = 0.0f;  // setup position in the parent's space
  float rotation = 0.0f;  // setup rotation in degrees
  float scaleX = 1.0f, scaleY = 1.0f;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;  // index of the bone the slot hangs on
  Color color = Color::White();  // setup colour, multiplies the attachment's
  std::string attachment;  // setup attachment name; empty = nothing shown
};

// A vector drawing in a slot, in the coordinates of the slot's bone. Its colour
// is multiplied by the slot's colour and the skeleton's tint.
struct Attachment {
  enum class Type { Line, Circle, Polygon };
  std::string name;
  Type type = Type::Line;
  Color color = Color::White();
  // Line: the polyline's points (closed: the last joins the first).
  // Polygon: its outline, any winding, convex or concave.
  std::vector<Vector2> points;
  float width = 0.1f;  // Line: stroke width; an unfilled Circle or Polygon: ring width
  bool closed = false;  // Line only
  bool roundCaps = true;  // Line only: round or butt ends
  bool filled = true;  // Circle and Polygon: filled, or only a ring of `width`
  Vector2 center{0.0f, 0.0f};  // Circle
  float radius = 0.5f;  // Circle
  // Circle and Polygon: an edge drawn over the fill; width 0 draws none.
  float outlineWidth = 0.0f;
  Color outlineColor = Color::Black();
};

struct Skin {
  std::string name;
  // slots[slotIndex] maps attachment names to attachments of that slot.
  std::vector<std::map<std::string, Attachment, std::less<>>> slots;

  const Attachment* Find(int slot, std::string_view attachment) const;
};

// Keys hold the value at `time`; `curve` says how it moves on to the next key.
struct FloatKey {
  float time = 0.0f;
  float value = 0.0f;
  KeyCurve curve;
};
struct Vector2Key {
  float time = 0.0f;
  Vector2 value{0.0f, 0.0f};
  KeyCurve curve;
};
struct ColorKey {
  float time = 0.0f;
  Color value = Color::White();
  KeyCurve curve;
};
struct AttachmentKey {
  float time = 0.0f;
  std::string name;  // empty: hide the slot
};

// Bone keys are relative to the setup pose: rotate and translate add to it,
// scale multiplies it, so one animation fits every proportion of a figure.
struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;  // degrees added to the setup rotation
  std::vector<Vector2Key> translate;  // offset added to the setup position
  std::vector<Vector2Key> scale;  // factors multiplying the setup scale
};
// Slot keys are absolute: a colour replaces the slot's, a name picks the attachment.
struct SlotTimeline {
  int slot = 0;
  std::vector<ColorKey> color;
  std::vector<AttachmentKey> attachment;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};
// An event at a time of an animation; values default to the event's.
struct EventKey {
  float time = 0.0f;
  int event = 0;  // index in SkeletonData::events()
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

struct Animation {
  std::string name;  // may hold folders: "Menu Movement/Walk" is one plain name
  float duration = 0.0f;  // seconds; the last key's time unless the file gives more
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  // sorted by time
};

class SkeletonData final : public Asset {
 public:
  // Reads the JSON format. A broken part (a bone without a name, a key with a
  // bad value, an attachment of an unknown type) is reported in `warnings` with
  // the file and its JSON path ("testfigure.json: animations.Run.bones.leg.rotate[2].time: ...")
  // and skipped, keeping the rest. Returns null, with the reason in `error`,
  // only when the text is not JSON or holds no bones.
  static std::unique_ptr<SkeletonData> Parse(std::string_view json, std::string_view sourceName,
                                             std::string& error, std::vector<std::string>& warnings);

  const std::string& skeletonName() const { return _name; }
  const std::vector<BoneData>& bones() const { return _bones; }
  const std::vector<SlotData>& slots() const { return _slots; }
  const std::vector<Skin>& skins() const { return _skins; }
  const std::vector<Animation>& animations() const { return _animations; }
  const std::vector<EventData>& events() const { return _events; }

  // Null when there is none with that name.
  const BoneData* FindBone(std::string_view name) const;
  const SlotData* FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
  int FindEvent(std::string_view name) const;  // -1 when missing
  // The skin named "default", or null.
  const Skin* defaultSkin() const { return FindSkin("default"); }

  // Crossfade seconds from one animation to the next: the pair's own mix, else
  // the default mix.
  float GetMix(std::string_view from, std::string_view to) const;
  // The pair's own mix; false when the pair has none.
  bool FindMix(std::string_view from, std::string_view to, float& seconds) const;
  float defaultMix() const { return _defaultMix; }

  void OnLoaded() override;

 private:
  friend class SkeletonJsonReader;

  std::string _name;
  std::vector<BoneData> _bones;
  std::vector<SlotData> _slots;
  std::vector<Skin> _skins;
  std::vector<Animation> _animations;
  std::vector<EventData> _events;
  float _defaultMix = 0.0f;
  std::map<std::pair<std::string, std::string>, float> _mixes;

  std::map<std::string, int, std::less<>> _boneIndex, _slotIndex, _skinIndex, _animationIndex, _eventIndex;
};
