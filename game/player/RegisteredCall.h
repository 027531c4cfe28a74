// RegisteredCall: reaches a component of another area by its registered class
// name and calls its registered operations or reads its registered fields.
// The runner and its sensors use it for level objects they only name (lifts,
// the prison gate, switches, try-skin stands): the call does nothing while the
// class is not built or the object does not carry it.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

class Component;
class GameObject;

class RegisteredCall {
 public:
  RegisteredCall() = delete;

  // The first live component of `go` registered as `className`, or null.
  static Component* Find(const GameObject* go, std::string_view className);
  // Calls the registered operation `operation` of `component` with `arg`
  // (none for an operation without argument). False when there is no such
  // component or operation, or the argument does not fit (logged).
  static bool Call(Component* component, std::string_view operation, const Value& arg = {});
  // The registered field or property `field` of `component`; a None value
  // when there is none.
  static Value Get(const Component* component, std::string_view field);
};
