/*
 * Resolves classes, operations and fields by name through the global TypeRegistry, so callers need
 * no header of the class they reach. Find yields a component, and Call or Get looks up its class
 * entry again; a miss ends in null, false or an empty Value.
 */
#include "game/player/RegisteredCall.h"

#include <string>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

Component* RegisteredCall::Find(const GameObject* go, std::string_view className) {
  if (!go) return nullptr;
  const ClassInfo* wanted = TypeRegistry::Global().Find(className);
  // Leave before the loop: a null `wanted` would equal a null FindFor result and match an
  // unregistered component.
  if (!wanted) return nullptr;
  for (const auto& c : go->components()) {
    if (c->IsDestroyPending()) continue;
    if (TypeRegistry::Global().FindFor(c.get()) == wanted) return c.get();
  }
  return nullptr;
}

bool RegisteredCall::Call(Component* component, std::string_view operation, const Value& arg) {
  if (!component) return false;
  const ClassInfo* info = TypeRegistry::Global().FindFor(component);
  const OperationInfo* op = info ? info->FindOperation(operation) : nullptr;
  if (!op) return false;
  std::string why;
  if (op->call(static_cast<Object*>(component), arg, why)) return true;
  // Only a refused call is logged; a missing component, class entry or operation returns false
  // silently.
  Debug::LogWarning("cannot call " + info->name + "." + std::string(operation) + " on '" +
                    component->gameObject()->name() + "': " + why);
  return false;
}

Value RegisteredCall::Get(const Component* component, std::string_view field) {
  if (!component) return {};
  const ClassInfo* info = TypeRegistry::Global().FindFor(component);
  const FieldInfo* f = info ? info->FindField(field) : nullptr;
  if (!f) return {};
  return f->get(static_cast<const Object*>(component));
}
