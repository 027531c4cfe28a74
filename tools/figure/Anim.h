// Anim: one animation of the figure, written as whole-body keys (Body) with an
// ease from each key to the next, plus slot keys and events. ToJson writes the
// skeleton file's form. Stretches between two keys where a hand or foot holds
// on to a point are baked into as many in-between keys as it takes for the
// runtime's interpolation to keep that hand or foot where it belongs.
#pragma once

#include <string>
#include <vector>

#include "JsonText.h"
#include "Rig.h"

namespace figure {

// Named eases of the skeleton format (the runtime's, from tweeny).
enum class Ease {
  Linear, Stepped,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  OutElastic, OutBounce, OutCirc, InCirc,
};
const char* EaseName(Ease e);
double ApplyEase(Ease e, double t);

class Anim {
 public:
  Anim(std::string name, double duration);

  const std::string& name() const { return _name; }
  double duration() const { return _duration; }

  // A whole-body key at `time`; `ease` carries it on to the next key.
  Anim& Key(double time, const Body& body, Ease ease = Ease::InOutSine);
  // Shows `attachment` in `slot` from `time` on; "" hides the slot.
  Anim& Show(const std::string& slot, double time, const std::string& attachment);
  // The slot's colour ("#RRGGBBAA") at `time`.
  Anim& Tint(const std::string& slot, double time, const std::string& color, Ease ease = Ease::Linear);
  Anim& Event(double time, const std::string& name, int value);

  // The last body keyed (for poses that build on the one before).
  const Body& last() const;

  // Throws std::runtime_error naming the animation when a key is out of order,
  // a reach cannot be made or a key lies beyond the duration.
  Json ToJson() const;

 private:
  struct BodyKey {
    double time;
    Body body;
    Ease ease;
  };
  struct SlotKey {
    std::string slot;
    double time;
    bool isColor;
    std::string value;  // attachment name or colour
    Ease ease;
  };
  struct EventKey {
    double time;
    std::string name;
    int value;
  };
  std::string _name;
  double _duration;
  std::vector<BodyKey> _keys;
  std::vector<SlotKey> _slots;
  std::vector<EventKey> _events;
};

}  // namespace figure
