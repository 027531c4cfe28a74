/*
 * Forwards creation and method calls to whichever Android bridge is installed, and turns each
 * failure into a logged warning, so callers need no checks of their own.
 */
#include "platform/android_bridge.h"

#include "platform/runtime/log.h"

AndroidJavaObject AndroidJavaObject::Create(std::string_view className) {
  AndroidBridge* bridge = AndroidBridge::Current();
  if (!bridge) {
    Debug::LogWarning("android bridge: none installed; cannot create " + std::string(className));
    return {};
  }
  std::shared_ptr<AndroidNativeObject> native = bridge->New(className);
  if (!native) Debug::LogWarning("android bridge: no class " + std::string(className));
  // A class the bridge does not know still yields an object, but an empty one: Call on it only
  // warns.
  return AndroidJavaObject(std::move(native));
}

void AndroidJavaObject::Call(std::string_view method, std::vector<AndroidJavaObject> args) const {
  if (!_native) {
    Debug::LogWarning("android bridge: " + std::string(method) + " called on an empty object");
    return;
  }
  if (!_native->Call(method, args))
    Debug::LogWarning("android bridge: " + _native->ClassName() + " has no method " + std::string(method) + " taking " +
                      std::to_string(args.size()) + " argument(s)");
}
