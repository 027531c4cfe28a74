// The parts of the registry's users that need the running engine: class names
// of live components and the calls of event lists.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/runtime/event.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

std::string Component::TypeName() const {
  const std::type_info& type = typeid(*this);
  if (const ClassInfo* info = TypeRegistry::Global().Find(std::type_index(type))) return info->name;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void EventList::Invoke() const {
  // Copies: a call or a listener may change this list (a panel rebinding its button).
  std::vector<PersistentCall> calls = _calls;
  std::vector<std::function<void()>> listeners = _listeners;
  const TypeRegistry& registry = TypeRegistry::Global();
  for (const PersistentCall& call : calls) {
    Object* target = call.target.get();
    if (!target) continue;
    std::string why;
    if (!registry.Call(target, call.method, call.argument, why))
      Debug::LogWarning("event call " + target->name() + "." + call.method + ": " + why);
  }
  for (auto& listener : listeners)
    if (listener) listener();
}
