#include "platform/runtime/object.h"

#include <cassert>
#include <vector>

#include "engine/core/World.h"

namespace {
// The slot table behind Ref<T>. A slot's generation is odd while an object
// lives in it and even once it is free, so a stale Ref never matches a new
// occupant. Single-threaded like the rest of the object model.
struct SlotTable {
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> free;

  uint32_t Acquire(Object* obj, uint32_t& generation) {
    uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back({});
    }
    Slot& s = slots[index];
    s.object = obj;
    s.generation += 1;  // even -> odd
    if (s.generation == 0) s.generation = 1;
    generation = s.generation;
    return index;
  }
  void Release(uint32_t index) {
    Slot& s = slots[index];
    s.object = nullptr;
    s.generation += 1;  // odd -> even
    free.push_back(index);
  }
};
SlotTable& Slots() {
  static SlotTable table;  // handles must stay checkable across worlds
  return table;
}
}  // namespace

namespace detail {
Object* ResolveSlot(uint32_t slot, uint32_t generation) {
  SlotTable& t = Slots();
  if (slot >= t.slots.size()) return nullptr;
  const auto& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

Object::Object() { _slot = Slots().Acquire(this, _generation); }

Object::~Object() { Slots().Release(_slot); }

void Object::Destroy(Object* obj) {
  if (!obj || obj->_destroyPending) return;
  obj->RequestDestroy();
}
