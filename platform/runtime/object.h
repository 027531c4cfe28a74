// Object: the base of game objects and components, and Ref<T>, the checked
// non-owning reference that every stored pointer between objects should be.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

class Object;

namespace detail {
// Every live Object owns one slot; its generation changes when the object dies,
// so a Ref taken before then reads as empty instead of dangling.
Object* ResolveSlot(uint32_t slot, uint32_t generation);
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  uint32_t slot() const { return _slot; }
  uint32_t generation() const { return _generation; }

  // Destroy at the end of the frame (a game object takes its children and
  // components with it). Safe to call twice and on null.
  static void Destroy(Object* obj);
  bool IsDestroyPending() const { return _destroyPending; }

 protected:
  virtual void RequestDestroy() = 0;
  bool _destroyPending = false;

 private:
  std::string _name;
  uint32_t _slot;
  uint32_t _generation;
};

// A non-owning reference that reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) {  // NOLINT: implicit on purpose, a Ref is stored where a pointer would be
    if (obj) {
      _slot = static_cast<const Object*>(obj)->slot();
      _gen = static_cast<const Object*>(obj)->generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const {
    if (_gen == 0) return nullptr;
    return static_cast<T*>(detail::ResolveSlot(_slot, _gen));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void Reset() { _slot = 0; _gen = 0; }

 private:
  uint32_t _slot = 0;
  uint32_t _gen = 0;  // 0 never names a live object
};
