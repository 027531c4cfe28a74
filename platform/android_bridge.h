// The runtime's bridge to the Android application layer: the app's current
// activity and instances of the app's own native classes, called by method
// name. The game uses it for plugins that live outside its code (the Wi-Fi
// settings plugin). No call returns a result. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AndroidJavaObject;

// A live native object on the other side of the bridge.
class AndroidNativeObject {
 public:
  virtual ~AndroidNativeObject() = default;
  virtual const std::string& ClassName() const = 0;
  // False when the class has no such method (or takes other arguments).
  virtual bool Call(std::string_view method, const std::vector<AndroidJavaObject>& args) = 0;
};

// A handle to a native object; empty when it could not be made. Calls through
// an empty handle do nothing (with a warning).
class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  explicit AndroidJavaObject(std::shared_ptr<AndroidNativeObject> native) : _native(std::move(native)) {}
  // An instance of `className` made with its no-argument constructor, through
  // the installed bridge. Empty (logged) when there is no bridge or no such class.
  static AndroidJavaObject Create(std::string_view className);

  bool valid() const { return _native != nullptr; }
  AndroidNativeObject* native() const { return _native.get(); }

  // Calls an instance method; an unknown method is logged.
  void Call(std::string_view method, std::vector<AndroidJavaObject> args = {}) const;

 private:
  std::shared_ptr<AndroidNativeObject> _native;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  static AndroidBridge* Current() { return _current; }

  // The activity the game runs in.
  virtual AndroidJavaObject CurrentActivity() = 0;
  // A new instance of a class of the app, or null for an unknown class.
  virtual std::shared_ptr<AndroidNativeObject> New(std::string_view className) = 0;

  // The activity through the installed bridge; empty without one.
  static AndroidJavaObject CurrentActivityOrEmpty() {
    return _current ? _current->CurrentActivity() : AndroidJavaObject();
  }

 protected:
  static void SetCurrent(AndroidBridge* bridge) { _current = bridge; }

 private:
  static inline AndroidBridge* _current = nullptr;
};
