// Reads the skeleton JSON format (docs/skeleton-format.md) into SkeletonData.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animator/JsonFields.h"
#include "platform/skeleton/SkeletonData.h"

using nlohmann::json;

// Fills a SkeletonData from parsed JSON, one section at a time. A faulty entry is reported through
// JsonFields with its path and then skipped or given a default, so one mistake does not stop the
// load. The Read methods add to the name maps as they go, which lets later entries find earlier
// ones and lets duplicates be noticed. It keeps references to the data and the fields helper, so
// both must outlive it.
class SkeletonJsonReader {
 public:
  SkeletonJsonReader(SkeletonData& out, JsonFields& f) : _d(out), _f(f) {}

  void Read(const json& root) {
    _d._name = _f.String(root, "name", "name", "");
    // The order matters: slots look up bones, skins need the final slot count, and animations
    // refer to bones, slots and events.
    ReadBones(root);
    ReadSlots(root);
    ReadSkins(root);
    ReadEvents(root);
    ReadMix(root);
    _d.OnLoaded();  // animations resolve bones, slots and events by name
    ReadAnimations(root);
    // Fills all maps again from the finished lists, now including the animations.
    _d.OnLoaded();
  }

 private:
  // Accepts a bone only under a parent that was read before it. This keeps parents ahead of their
  // children, which Skeleton::UpdateWorldTransform needs for its single pass, and it rules out
  // cycles.
  void ReadBones(const json& root) {
    const json* bones = _f.Array(root, "bones", "bones");
    if (!bones) return;
    for (size_t i = 0; i < bones->size(); ++i) {
      const json& b = (*bones)[i];
      const std::string path = "bones[" + std::to_string(i) + "]";
      if (!b.is_object()) {
        _f.Warn(path, "a bone must be an object; skipped");
        continue;
      }
      BoneData bone;
      bone.name = _f.String(b, "name", path + ".name", "");
      if (bone.name.empty()) {
        _f.Warn(path + ".name", "a bone needs a name; skipped");
        continue;
      }
      // The first bone of a name wins, so positions already handed out to children stay right.
      if (_d._boneIndex.count(bone.name)) {
        _f.Warn(path + ".name", "a second bone named \"" + bone.name + "\"; skipped");
        continue;
      }
      const std::string parent = _f.String(b, "parent", path + ".parent", "");
      if (!parent.empty()) {
        auto it = _d._boneIndex.find(parent);
        // A bone naming itself or a later bone also ends here, since neither is in the map yet.
        if (it == _d._boneIndex.end()) {
          _f.Warn(path + ".parent", "no earlier bone named \"" + parent + "\"; the bone hangs on the root instead");
          // If no bone has been accepted yet, this one becomes the root with parent -1; otherwise
          // position 0 is the root.
          bone.parent = _d._bones.empty() ? -1 : 0;
        } else {
          bone.parent = it->second;
        }
      } else if (!_d._bones.empty()) {
        _f.Warn(path + ".parent", "only the first bone may have no parent; it hangs on the root instead");
        bone.parent = 0;
      }
      bone.length = _f.Float(b, "length", path + ".length", 0.0f);
      bone.x = _f.Float(b, "x", path + ".x", 0.0f);
      bone.y = _f.Float(b, "y", path + ".y", 0.0f);
      bone.rotation = _f.Float(b, "rotation", path + ".rotation", 0.0f);
      bone.scaleX = _f.Float(b, "scaleX", path + ".scaleX", 1.0f);
      bone.scaleY = _f.Float(b, "scaleY", path + ".scaleY", 1.0f);
      // Counts accepted bones, not JSON entries: if bones[1] is skipped, bones[2] gets index 1.
      bone.index = static_cast<int>(_d._bones.size());
      // Must come before the push_back, which moves the name out of the bone.
      _d._boneIndex.emplace(bone.name, bone.index);
      _d._bones.push_back(std::move(bone));
    }
  }

  void ReadSlots(const json& root) {
    const json* slots = _f.Array(root, "slots", "slots");
    if (!slots) return;
    for (size_t i = 0; i < slots->size(); ++i) {
      const json& s = (*slots)[i];
      const std::string path = "slots[" + std::to_string(i) + "]";
      if (!s.is_object()) {
        _f.Warn(path, "a slot must be an object; skipped");
        continue;
      }
      SlotData slot;
      slot.name = _f.String(s, "name", path + ".name", "");
      if (slot.name.empty() || _d._slotIndex.count(slot.name)) {
        _f.Warn(path + ".name", slot.name.empty() ? "a slot needs a name; skipped"
                                                  : "a second slot named \"" + slot.name + "\"; skipped");
        continue;
      }
      const std::string bone = _f.String(s, "bone", path + ".bone", "");
      auto it = _d._boneIndex.find(bone);
      // A missing \"bone\" field reads as an empty name and fails here too, because bones without
      // a name are never stored.
      if (it == _d._boneIndex.end()) {
        _f.Warn(path + ".bone", "no bone named \"" + bone + "\"; the slot is skipped");
        continue;
      }
      slot.bone = it->second;
      // Color and attachment are the setup values that Slot::SetToSetupPose goes back to.
      slot.color = _f.ColorField(s, "color", path + ".color", Color::White());
      slot.attachment = _f.String(s, "attachment", path + ".attachment", "");
      slot.index = static_cast<int>(_d._slots.size());
      _d._slotIndex.emplace(slot.name, slot.index);
      _d._slots.push_back(std::move(slot));
    }
  }

  void ReadSkins(const json& root) {
    const json* skins = _f.Object(root, "skins", "skins");
    if (!skins) return;
    // The JSON library keeps object keys sorted by default, so skins are stored by name and not in
    // file order.
    for (auto& [skinName, skinJson] : skins->items()) {
      const std::string path = "skins." + skinName;
      if (!skinJson.is_object()) {
        _f.Warn(path, "a skin must be an object of slots; skipped");
        continue;
      }
      Skin skin;
      skin.name = skinName;
      // One map for each accepted slot, so that a slot's index can be used directly in Skin::Find.
      // That is why slots must be complete before skins are read.
      skin.slots.resize(_d._slots.size());
      for (auto& [slotName, slotJson] : skinJson.items()) {
        const std::string slotPath = path + "." + slotName;
        auto it = _d._slotIndex.find(slotName);
        if (it == _d._slotIndex.end()) {
          _f.Warn(slotPath, "no slot named \"" + slotName + "\"; skipped");
          continue;
        }
        if (!slotJson.is_object()) {
          _f.Warn(slotPath, "must be an object of attachments; skipped");
          continue;
        }
        for (auto& [attName, attJson] : slotJson.items()) {
          Attachment att;
          // The attachment is stored under its key in the skin, and only when it was read in full;
          // a half-filled one is dropped.
          if (ReadAttachment(attName, attJson, slotPath + "." + attName, att))
            skin.slots[it->second].emplace(attName, std::move(att));
        }
      }
      _d._skinIndex.emplace(skin.name, static_cast<int>(_d._skins.size()));
      _d._skins.push_back(std::move(skin));
    }
  }

  // Returns false when the attachment cannot be drawn, and the caller then leaves it out of the
  // skin.
  bool ReadAttachment(const std::string& name, const json& a, const std::string& path, Attachment& att) {
    if (!a.is_object()) {
      _f.Warn(path, "an attachment must be an object; skipped");
      return false;
    }
    // The key is the default here. A different \"name\" changes this field only; lookups still go
    // by the key.
    att.name = _f.String(a, "name", path + ".name", name);
    const std::string type = _f.String(a, "type", path + ".type", "line");
    att.color = _f.ColorField(a, "color", path + ".color", Color::White());
    if (type == "line") {
      att.type = Attachment::Type::Line;
      att.points = _f.Points(a, "points", path + ".points");
      att.width = _f.Float(a, "width", path + ".width", 0.1f);
      att.closed = _f.Bool(a, "closed", path + ".closed", false);
      const std::string cap = _f.String(a, "cap", path + ".cap", "round");
      if (cap != "round" && cap != "butt") _f.Warn(path + ".cap", "\"" + cap + "\" is not round or butt; round is used");
      // Anything but butt gives round caps, so an unknown word behaves as its warning says.
      att.roundCaps = cap != "butt";
      // Also protects the drawing of closed lines, which takes the first point without checking
      // that there is one.
      if (att.points.size() < 2) {
        _f.Warn(path + ".points", "a line needs at least two points; skipped");
        return false;
      }
    } else if (type == "circle") {
      att.type = Attachment::Type::Circle;
      att.center = {_f.Float(a, "x", path + ".x", 0.0f), _f.Float(a, "y", path + ".y", 0.0f)};
      att.radius = _f.Float(a, "radius", path + ".radius", 0.5f);
      att.filled = _f.Bool(a, "filled", path + ".filled", true);
      // Read for filled circles too, though drawing uses it only for the ring of an unfilled one.
      att.width = _f.Float(a, "width", path + ".width", 0.1f);
      ReadOutline(a, path, att);
    } else if (type == "polygon") {
      att.type = Attachment::Type::Polygon;
      att.points = _f.Points(a, "points", path + ".points");
      att.filled = _f.Bool(a, "filled", path + ".filled", true);
      att.width = _f.Float(a, "width", path + ".width", 0.1f);
      ReadOutline(a, path, att);
      if (att.points.size() < 3) {
        _f.Warn(path + ".points", "a polygon needs at least three points; skipped");
        return false;
      }
    } else {
      _f.Warn(path + ".type", "unknown attachment type \"" + type + "\" (line, circle or polygon); skipped");
      return false;
    }
    return true;
  }

  void ReadOutline(const json& a, const std::string& path, Attachment& att) {
    // A negative width such as -2 becomes 0, which drawing takes as no outline.
    att.outlineWidth = std::max(0.0f, _f.Float(a, "outlineWidth", path + ".outlineWidth", 0.0f));
    att.outlineColor = _f.ColorField(a, "outlineColor", path + ".outlineColor", Color::Black());
  }

  // Lists the events that animations may fire, with their default values. A null entry is a plain
  // event with no values of its own.
  void ReadEvents(const json& root) {
    const json* events = _f.Object(root, "events", "events");
    if (!events) return;
    for (auto& [name, e] : events->items()) {
      const std::string path = "events." + name;
      EventData ev;
      ev.name = name;
      if (e.is_object()) {
        ev.intValue = _f.Int(e, "int", path + ".int", 0);
        ev.floatValue = _f.Float(e, "float", path + ".float", 0.0f);
        ev.stringValue = _f.String(e, "string", path + ".string", "");
      } else if (!e.is_null()) {
        // Only a warning: the event is still stored below, so keys that name it keep working.
        _f.Warn(path, "an event must be an object (or null); its values default to 0 and \"\"");
      }
      _d._eventIndex.emplace(ev.name, static_cast<int>(_d._events.size()));
      _d._events.push_back(std::move(ev));
    }
  }

  // Reads the blend times between animations. The names are not checked against the animations,
  // which are read later, so a pair with a misspelt name is stored but does not match.
  void ReadMix(const json& root) {
    const json* mix = _f.Object(root, "mix", "mix");
    if (!mix) return;
    _d._defaultMix = std::max(0.0f, _f.Float(*mix, "default", "mix.default", 0.0f));
    const json* pairs = _f.Array(*mix, "pairs", "mix.pairs");
    if (!pairs) return;
    for (size_t i = 0; i < pairs->size(); ++i) {
      const json& p = (*pairs)[i];
      const std::string path = "mix.pairs[" + std::to_string(i) + "]";
      if (!p.is_object()) {
        _f.Warn(path, "a mix pair must be an object; skipped");
        continue;
      }
      std::string from = _f.String(p, "from", path + ".from", "");
      std::string to = _f.String(p, "to", path + ".to", "");
      if (from.empty() || to.empty()) {
        _f.Warn(path, "a mix pair needs \"from\" and \"to\"; skipped");
        continue;
      }
      // Assignment lets a later pair replace an earlier one with the same names and direction.
      // Negative times become 0.
      _d._mixes[{from, to}] = std::max(0.0f, _f.Float(p, "duration", path + ".duration", 0.0f));
    }
  }

  // Builds each animation from its bone, slot and event sections. Names are resolved to positions
  // here, so playing needs no lookup of bones, slots or events by name.
  void ReadAnimations(const json& root) {
    const json* anims = _f.Object(root, "animations", "animations");
    if (!anims) return;
    // Keys come sorted, so \"idle\" is stored before \"walk\" even if the file has them the other
    // way round. Anything that steps through the animations by index sees this order.
    for (auto& [name, a] : anims->items()) {
      const std::string path = "animations." + name;
      if (!a.is_object()) {
        _f.Warn(path, "an animation must be an object; skipped");
        continue;
      }
      Animation anim;
      anim.name = name;
      // The latest key time found in any section; it becomes the shortest allowed duration.
      float last = 0.0f;
      if (const json* bones = _f.Object(a, "bones", path + ".bones")) {
        for (auto& [boneName, bj] : bones->items()) {
          const std::string bpath = path + ".bones." + boneName;
          auto it = _d._boneIndex.find(boneName);
          if (it == _d._boneIndex.end()) {
            _f.Warn(bpath, "no bone named \"" + boneName + "\"; skipped");
            continue;
          }
          if (!bj.is_object()) {
            _f.Warn(bpath, "must be an object of timelines; skipped");
            continue;
          }
          BoneTimeline tl;
          tl.bone = it->second;
          for (auto& [kind, keys] : bj.items()) {
            const std::string kpath = bpath + "." + kind;
            if (kind == "rotate") {
              ReadKeys(keys, kpath, tl.rotate, [&](const json& k, const std::string& p, FloatKey& out) {
                out.value = _f.Float(k, "value", p + ".value", 0.0f);
              });
            } else if (kind == "translate" || kind == "scale") {
              // A missing axis must change nothing, so the default depends on the kind: {\"x\": 2}
              // reads as (2, 1) for scale and (2, 0) for translate.
              const float def = kind == "scale" ? 1.0f : 0.0f;
              ReadKeys(keys, kpath, kind == "scale" ? tl.scale : tl.translate,
                       [&](const json& k, const std::string& p, Vector2Key& out) {
                         out.value = {_f.Float(k, "x", p + ".x", def), _f.Float(k, "y", p + ".y", def)};
                       });
            } else {
              _f.Warn(kpath, "unknown bone timeline \"" + kind + "\" (rotate, translate or scale); skipped");
            }
          }
          // The last key is the latest one, because ReadKeys refuses times that go back. Rotation
          // has its own loop since its key type differs from that of the other two.
          for (auto* keys : {&tl.rotate}) if (!keys->empty()) last = std::max(last, keys->back().time);
          for (auto* keys : {&tl.translate, &tl.scale}) if (!keys->empty()) last = std::max(last, keys->back().time);
          // A timeline whose keys were all skipped is not stored, so stored timelines have at
          // least one key.
          if (!tl.rotate.empty() || !tl.translate.empty() || !tl.scale.empty()) anim.bones.push_back(std::move(tl));
        }
      }
      if (const json* slots = _f.Object(a, "slots", path + ".slots")) {
        for (auto& [slotName, sj] : slots->items()) {
          const std::string spath = path + ".slots." + slotName;
          auto it = _d._slotIndex.find(slotName);
          if (it == _d._slotIndex.end()) {
            _f.Warn(spath, "no slot named \"" + slotName + "\"; skipped");
            continue;
          }
          if (!sj.is_object()) {
            _f.Warn(spath, "must be an object of timelines; skipped");
            continue;
          }
          SlotTimeline tl;
          tl.slot = it->second;
          for (auto& [kind, keys] : sj.items()) {
            const std::string kpath = spath + "." + kind;
            if (kind == "color") {
              ReadKeys(keys, kpath, tl.color, [&](const json& k, const std::string& p, ColorKey& out) {
                out.value = _f.ColorField(k, "color", p + ".color", Color::White());
              });
            } else if (kind == "attachment") {
              ReadKeys(keys, kpath, tl.attachment, [&](const json& k, const std::string& p, AttachmentKey& out) {
                // An empty name is valid and means that the slot shows nothing from this time on.
                out.name = _f.String(k, "name", p + ".name", "");
              });
            } else {
              _f.Warn(kpath, "unknown slot timeline \"" + kind + "\" (color or attachment); skipped");
            }
          }
          if (!tl.color.empty()) last = std::max(last, tl.color.back().time);
          if (!tl.attachment.empty()) last = std::max(last, tl.attachment.back().time);
          if (!tl.color.empty() || !tl.attachment.empty()) anim.slots.push_back(std::move(tl));
        }
      }
      if (const json* events = _f.Array(a, "events", path + ".events")) {
        for (size_t i = 0; i < events->size(); ++i) {
          const json& e = (*events)[i];
          const std::string epath = path + ".events[" + std::to_string(i) + "]";
          const std::string evName = e.is_object() ? _f.String(e, "name", epath + ".name", "") : "";
          int index = _d.FindEvent(evName);
          if (index < 0) {
            _f.Warn(epath + ".name", "no event named \"" + evName + "\" in \"events\"; skipped");
            continue;
          }
          // Its values stand in for fields the key leaves out: if the event has int 3 and the key
          // has no int, the key gets 3.
          const EventData& ev = _d._events[index];
          EventKey key;
          key.event = index;
          // A negative time is moved to 0 here, while ReadKeys drops such a key.
          key.time = std::max(0.0f, _f.Float(e, "time", epath + ".time", 0.0f));
          key.intValue = _f.Int(e, "int", epath + ".int", ev.intValue);
          key.floatValue = _f.Float(e, "float", epath + ".float", ev.floatValue);
          key.stringValue = _f.String(e, "string", epath + ".string", ev.stringValue);
          last = std::max(last, key.time);
          anim.events.push_back(std::move(key));
        }
        // Event keys may be listed in any order. The stable sort keeps file order for equal times,
        // so two events at 0.5 stay in the order they were written.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
      }
      anim.duration = last;
      if (a.contains("duration")) {
        // The field can lengthen an animation but not cut it. With a last key at 1.2, a duration
        // of 2 gives 2, while 1 gives a warning and 1.2.
        const float d = _f.Float(a, "duration", path + ".duration", last);
        if (d < last) _f.Warn(path + ".duration", "shorter than its last key; the last key's time is used");
        anim.duration = std::max(d, last);
      }
      // The name is copied into the map before the next line moves the animation away.
      _d._animationIndex.emplace(anim.name, static_cast<int>(_d._animations.size()));
      _d._animations.push_back(std::move(anim));
    }
  }

  // Keys: an array of objects with "time" (seconds, ascending) and an optional
  // "curve"; `value` reads the rest of each key.
  template <class Key, class ReadValue>
  void ReadKeys(const json& keys, const std::string& path, std::vector<Key>& out, ReadValue value) {
    // Appends the good keys to out and leaves it empty if the value is not an array.
    if (!keys.is_array()) {
      _f.Warn(path, "must be an array of keys; skipped");
      return;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      const json& k = keys[i];
      const std::string kpath = path + "[" + std::to_string(i) + "]";
      if (!k.is_object()) {
        _f.Warn(kpath, "a key must be an object; skipped");
        continue;
      }
      Key key;
      key.time = _f.Float(k, "time", kpath + ".time", 0.0f);
      // Compares with the last accepted key, so times 0, 0.5, 0.3, 0.8 keep all but 0.3. Equal
      // times are allowed. A key without a time reads as 0 and is dropped once a later key has
      // been stored.
      if (key.time < 0.0f || (!out.empty() && key.time < out.back().time)) {
        _f.Warn(kpath + ".time", "key times must not be negative or go back; key skipped");
        continue;
      }
      // Decided at compile time, so key types without a curve member can share this template.
      if constexpr (requires { key.curve; }) key.curve = _f.Curve(k, "curve", kpath + ".curve");
      value(k, kpath, key);
      out.push_back(std::move(key));
    }
  }

  SkeletonData& _d;
  JsonFields& _f;
};

// Returns null and sets error when the text cannot be used at all. Smaller problems go to warnings
// and still give a skeleton.
std::unique_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view sourceName,
                                                  std::string& error, std::vector<std::string>& warnings) {
  json root;
  if (!JsonFields::ParseText(text, sourceName, root, error)) return nullptr;
  if (!root.is_object()) {
    error = std::string(sourceName) + ": the top level must be an object";
    return nullptr;
  }
  auto data = std::make_unique<SkeletonData>();
  JsonFields fields(std::string(sourceName), warnings);
  SkeletonJsonReader(*data, fields).Read(root);
  // Checked after reading, because a \"bones\" list whose entries were all skipped is as useless
  // as a missing one. It also means that a returned skeleton has a root at position 0.
  if (data->bones().empty()) {
    error = std::string(sourceName) + ": bones: a skeleton needs at least one bone";
    return nullptr;
  }
  return data;
}
