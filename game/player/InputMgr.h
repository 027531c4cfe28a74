// InputMgr: the static relay between on-screen controls and the runner. The
// controls call its operations; each forwards to the static callback of the
// same name when one is set. The runner created last sets ActUpMove and
// ActJump; nothing sets ActAttack. The callbacks outlive the scene that set
// them, so each may be tied to an owner: once that owner is destroyed the
// callback reads as unset and calling it does nothing.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

// Anything callable without arguments that is not itself the callback type
// (so copies stay copies) nor null.
template <class F, class Callback>
concept ControlHandler = std::invocable<F&> && !std::same_as<std::remove_cvref_t<F>, Callback> &&
                         !std::same_as<std::remove_cvref_t<F>, std::nullptr_t>;

class InputMgr : public Behaviour {
 public:
  // A control handler without arguments, optionally owned by an object.
  // Owned: it lives only as long as its owner (a null owner never calls).
  // Unowned: a plain callback, as safe as whatever it captures.
  class Callback {
   public:
    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT: `ActJump = nullptr` clears
    template <ControlHandler<Callback> F>
    Callback(F&& fn) : _fn(std::forward<F>(fn)) {}  // NOLINT: implicit so `ActJump = [..] {..}` reads naturally
    template <ControlHandler<Callback> F>
    Callback(const Object* owner, F&& fn)
        : _fn(std::forward<F>(fn)), _owner(const_cast<Object*>(owner)), _owned(true) {}

    // `method` of `owner`, dropped with the owner.
    template <class T>
    static Callback Bind(T* owner, void (T::*method)()) {
      Ref<T> target(owner);
      return Callback(owner, [target, method] {
        if (T* t = target.get()) (t->*method)();
      });
    }

    // Set, and its owner (if it has one) still alive.
    explicit operator bool() const { return _fn && (!_owned || _owner); }
    // Does nothing when unset or when the owner is gone. A handler may
    // replace its own callback while it runs (it runs on a copy).
    void operator()() const {
      if (!*this) return;
      const std::function<void()> fn = _fn;
      fn();
    }
    // The owner, or null (unowned, or destroyed).
    Object* owner() const { return _owner.get(); }

   private:
    std::function<void()> _fn;
    Ref<Object> _owner;
    bool _owned = false;
  };

  static Callback ActMoveLeft;
  static Callback ActMoveRight;
  static Callback ActUpMove;
  static Callback ActAttack;
  static Callback ActJump;

  // Clears every callback (a fresh start of the app, tests).
  static void ClearAll();

  static void Reflect(ClassBuilder<InputMgr>& b);

  // For binding to on-screen controls: each calls its callback if it is set.
  void OnMoveLeft() { ActMoveLeft(); }
  void OnMoveRight() { ActMoveRight(); }
  void OnUpMove() { ActUpMove(); }
  void OnAttack() { ActAttack(); }
  void OnJump() { ActJump(); }
};

inline InputMgr::Callback InputMgr::ActMoveLeft;
inline InputMgr::Callback InputMgr::ActMoveRight;
inline InputMgr::Callback InputMgr::ActUpMove;
inline InputMgr::Callback InputMgr::ActAttack;
inline InputMgr::Callback InputMgr::ActJump;
