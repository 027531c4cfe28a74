// The type registry: the one description of each class's fields and public
// operations. The scene loader, Instantiate, event lists, the validator, the
// state dump and tools all go through it, so whatever can be loaded can also
// be printed, copied and inspected.
//
// How a class registers. The class describes itself:
//
//   class Saw : public Behaviour {
//    public:
//     static void Reflect(ClassBuilder<Saw>& b) {
//       b.Field("speed", &Saw::_speed)                      // float, seconds...
//        .Field("pivot", &Saw::_pivot)                      // Ref<Transform>
//        .Field("mode", &Saw::_mode)                        // a registered enum
//        .Field("stops", &Saw::_stops)                      // std::vector<Vector3>
//        .Property("color", &Saw::color, &Saw::SetColor)    // through accessors
//        .Operation("Stop", &Saw::Stop)                     // callable from events
//        .Operation("SetSpeed", &Saw::SetSpeed);            // one argument
//     }
//     ...
//   };
//
// and the area's registration function, which the executable and the tests
// call at start-up (never from a static initialiser: objects of a static
// library that nothing references are dropped by the linker), lists it:
//
//   void RegisterLevelTypes(TypeRegistry& r) {
//     r.RegisterEnum<SawMode>("SawMode", {{0, "Spin"}, {1, "Swing"}});
//     r.RegisterStruct<SawStop>("SawStop");  // a plain struct with its own Reflect
//     r.RegisterComponent<Saw>("Saw");
//     r.AddAlias("Sawblade", "Saw");         // the old name in older files
//   }
//   TypeRegistry::Global().RegisterModule("level", RegisterLevelTypes);
//
// A subclass lists its base first: `b.Base<Collider2D>().Field(...)`. A class
// without a Reflect of its own has no fields (even if its base has some).
// Supported member types: bool, integers, float, double, std::string,
// Vector2, Vector3, Color, registered enums, Ref<T> (T a GameObject, the
// Transform or a component class), `const T*` for T deriving from Asset,
// EventList, plain structs with a static Reflect, and std::vector of any of
// these. A struct may not contain itself.
//
// Pointer convention of FieldInfo/OperationInfo: for classes derived from
// Object, `self` is the Object* (pass `static_cast<Object*>(obj)`); for plain
// structs it is the struct's own address.
#pragma once

#include <cassert>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/asset.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/value.h"

class TypeRegistry;
struct ClassInfo;
template <class C>
class ClassBuilder;

// The names of an enum's values. Data may give either the name or the number.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<int64_t, std::string>> values;

  const std::string* NameOf(int64_t number) const {
    for (auto& [n, s] : values)
      if (n == number) return &s;
    return nullptr;
  }
  bool NumberOf(std::string_view valueName, int64_t& out) const {
    for (auto& [n, s] : values)
      if (s == valueName) { out = n; return true; }
    return false;
  }
  bool Has(int64_t number) const { return NameOf(number) != nullptr; }
};

// What a field holds.
struct FieldType {
  ValueKind kind = ValueKind::None;
  // The referenced class (Object), the asset class (Asset), the enum (Int
  // with isEnum) or the struct (Struct); void otherwise.
  std::type_index cppType{typeid(void)};
  const TypeRegistry* registry = nullptr;
  bool isEnum = false;
  // Object references: the object a reference to `go` means for this field
  // (the object itself, its transform, or its first component of the type).
  Object* (*pick)(GameObject* go) = nullptr;
  std::shared_ptr<const FieldType> element;     // List
  std::shared_ptr<const ClassInfo> structInfo;  // Struct

  // The registered name of cppType ("Transform", "CharacterConfig", "SawMode").
  std::string TypeName() const;
  // The enum's names, or null for a plain integer (or an unregistered enum).
  const EnumInfo* enumInfo() const;
  // For messages: "a number", "a reference to Transform", "one of Spin, Swing".
  std::string Describe() const;
};

// A field of a class. set() returns false, with the reason, when the value
// does not fit; the field is then left as it was.
struct FieldInfo {
  std::string name;
  FieldType type;
  std::function<bool(void* self, const Value& value, std::string& why)> set;
  std::function<Value(const void* self)> get;
};

// A public operation that data (event lists, animation events) can call.
struct OperationInfo {
  std::string name;
  // The argument; kind None for an operation without one. One of Bool, Int
  // (possibly an enum), Float, String, Object, Asset.
  FieldType argument;
  // Calls the operation; false, with the reason, when `arg` does not fit
  // (an operation without argument ignores it).
  std::function<bool(void* self, const Value& arg, std::string& why)> call;
  // Whether `arg` would fit, without calling.
  std::function<bool(const Value& arg, std::string& why)> check;
};

enum class ClassKind { Object, Component, Asset, Struct };

struct ClassInfo {
  std::string name;
  std::type_index type{typeid(void)};
  ClassKind kind = ClassKind::Struct;
  // Empty for classes data may not create (abstract bases, Transform).
  std::function<std::unique_ptr<Component>()> makeComponent;
  std::function<std::unique_ptr<Asset>()> makeAsset;
  // Inherited fields and operations come first (Base<B>()).
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<std::string> bases;  // names of the classes Base<B>() took fields from

  const FieldInfo* FindField(std::string_view fieldName) const {
    for (auto& f : fields)
      if (f.name == fieldName) return &f;
    return nullptr;
  }
  const OperationInfo* FindOperation(std::string_view opName) const {
    for (auto& o : operations)
      if (o.name == opName) return &o;
    return nullptr;
  }
};

namespace reflect {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct IsAssetPtr : std::false_type {};
template <class T> struct IsAssetPtr<const T*> : std::bool_constant<std::is_base_of_v<Asset, T>> { using Target = T; };
template <class T> concept Reflectable = requires(ClassBuilder<T>& b) { T::Reflect(b); };
template <class> inline constexpr bool kUnsupported = false;

// The member types of a method pointer.
template <class M> struct MethodTraits;
#define ZK_METHOD_TRAITS(QUALS)                                                   \
  template <class R, class B> struct MethodTraits<R (B::*)() QUALS> {             \
    using Class = B; using Arg = void;                                            \
  };                                                                              \
  template <class R, class B, class A> struct MethodTraits<R (B::*)(A) QUALS> {   \
    using Class = B; using Arg = A;                                               \
  };
ZK_METHOD_TRAITS()
ZK_METHOD_TRAITS(const)
ZK_METHOD_TRAITS(noexcept)
ZK_METHOD_TRAITS(const noexcept)
#undef ZK_METHOD_TRAITS

// Operation arguments that are object pointers are carried as Ref<T>.
template <class A> struct ArgStorage { using Type = A; };
template <class T> requires(std::is_base_of_v<Object, T>) struct ArgStorage<T*> { using Type = Ref<T>; };

template <class T>
Object* Pick(GameObject* go) {
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) return go;
  else if constexpr (std::is_same_v<T, Transform>) return go->transform();
  else if constexpr (std::is_base_of_v<Component, T>) return go->GetComponent<T>();
  else return nullptr;
}

template <class T> FieldType MakeType(TypeRegistry& r);
template <class T> std::string RegisteredName(const TypeRegistry& r);
template <class T> Value ToValue(const T& v, const FieldType& t);
template <class T> bool FromValue(const Value& v, T& out, const FieldType& t, std::string& why);
bool CheckEventCalls(const Value& v, const FieldType& t, std::vector<PersistentCall>& out, std::string& why);
}  // namespace reflect

// Fills in one class's description; handed to the class's static Reflect.
template <class C>
class ClassBuilder {
 public:
  ClassBuilder(TypeRegistry& registry, ClassInfo& info) : _registry(registry), _info(info) {}

  // A data member of C (or of a base of C), read and written directly.
  template <class B, class T>
  ClassBuilder& Field(std::string name, T B::*member) {
    static_assert(std::is_base_of_v<B, C>, "the member must belong to the class or a base");
    FieldInfo f;
    f.name = std::move(name);
    f.type = reflect::MakeType<T>(_registry);
    auto type = std::make_shared<const FieldType>(f.type);
    f.set = [member, type](void* self, const Value& v, std::string& why) {
      C* c = Self(self);
      if (!c) { why = "not an object of this class"; return false; }
      T tmp = c->*member;  // structs keep the members the value leaves out
      if (!reflect::FromValue<T>(v, tmp, *type, why)) return false;
      c->*member = std::move(tmp);
      return true;
    };
    f.get = [member, type](const void* self) -> Value {
      const C* c = Self(self);
      return c ? reflect::ToValue<T>(c->*member, *type) : Value{};
    };
    return Add(std::move(f));
  }

  // A field behind accessors: `getter` is called on a const C& and returns the
  // value (or a const reference to it); `setter` is called on a C& with it.
  // Loading goes through the setter, so data gets the same checks as code.
  template <class G, class S>
  ClassBuilder& Property(std::string name, G getter, S setter) {
    using T = std::decay_t<std::invoke_result_t<G, const C&>>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = reflect::MakeType<T>(_registry);
    auto type = std::make_shared<const FieldType>(f.type);
    f.set = [getter, setter, type](void* self, const Value& v, std::string& why) {
      C* c = Self(self);
      if (!c) { why = "not an object of this class"; return false; }
      T tmp = std::invoke(getter, std::as_const(*c));
      if (!reflect::FromValue<T>(v, tmp, *type, why)) return false;
      std::invoke(setter, *c, std::move(tmp));
      return true;
    };
    f.get = [getter, type](const void* self) -> Value {
      const C* c = Self(self);
      return c ? reflect::ToValue<T>(std::invoke(getter, *c), *type) : Value{};
    };
    return Add(std::move(f));
  }

  // A method without argument or with one (bool, integer, float, double,
  // std::string, a registered enum, a pointer to an Object class, an asset);
  // its result, if any, is dropped.
  template <class M>
  ClassBuilder& Operation(std::string name, M method) {
    using Traits = reflect::MethodTraits<M>;
    static_assert(std::is_base_of_v<typename Traits::Class, C>, "the method must belong to the class or a base");
    OperationInfo op;
    op.name = std::move(name);
    if constexpr (std::is_void_v<typename Traits::Arg>) {
      op.call = [method](void* self, const Value&, std::string& why) {
        C* c = Self(self);
        if (!c) { why = "not an object of this class"; return false; }
        std::invoke(method, *c);
        return true;
      };
      op.check = [](const Value& arg, std::string& why) {
        if (arg.isNone()) return true;
        why = "takes no argument";
        return false;
      };
    } else {
      using A = std::decay_t<typename Traits::Arg>;
      using Stored = typename reflect::ArgStorage<A>::Type;
      op.argument = reflect::MakeType<Stored>(_registry);
      auto type = std::make_shared<const FieldType>(op.argument);
      op.call = [method, type](void* self, const Value& arg, std::string& why) {
        C* c = Self(self);
        if (!c) { why = "not an object of this class"; return false; }
        Stored tmp{};
        if (!reflect::FromValue<Stored>(arg, tmp, *type, why)) return false;
        if constexpr (reflect::IsRef<Stored>::value && !reflect::IsRef<A>::value) std::invoke(method, *c, tmp.get());
        else std::invoke(method, *c, std::move(tmp));
        return true;
      };
      op.check = [type](const Value& arg, std::string& why) {
        Stored tmp{};
        return reflect::FromValue<Stored>(arg, tmp, *type, why);
      };
    }
    for (auto& o : _info.operations)
      if (o.name == op.name) return Duplicate("operation", o.name);
    _info.operations.push_back(std::move(op));
    return *this;
  }

  // Takes every field and operation of the base class B (which needs a
  // static Reflect of its own); call it first.
  template <class B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>, "Base<B>() needs a proper base class");
    static_assert(reflect::Reflectable<B>, "the base class needs a static Reflect(ClassBuilder<B>&)");
    ClassInfo base;
    base.kind = _info.kind;
    ClassBuilder<B> b(_registry, base);
    B::Reflect(b);
    for (auto& f : base.fields) {
      if constexpr (!std::is_base_of_v<Object, C>) {
        // A struct's base may sit at another address: adjust the pointer.
        auto set = f.set;
        auto get = f.get;
        f.set = [set](void* self, const Value& v, std::string& why) {
          return set(static_cast<B*>(static_cast<C*>(self)), v, why);
        };
        f.get = [get](const void* self) { return get(static_cast<const B*>(static_cast<const C*>(self))); };
      }
      Add(std::move(f));
    }
    for (auto& o : base.operations) {
      if constexpr (!std::is_base_of_v<Object, C>) {
        auto call = o.call;
        o.call = [call](void* self, const Value& arg, std::string& why) {
          return call(static_cast<B*>(static_cast<C*>(self)), arg, why);
        };
      }
      _info.operations.push_back(std::move(o));
    }
    _info.bases.push_back(reflect::RegisteredName<B>(_registry));
    for (auto& n : base.bases) _info.bases.push_back(n);
    return *this;
  }

  TypeRegistry& registry() { return _registry; }
  ClassInfo& info() { return _info; }

 private:
  static C* Self(void* p) {
    if constexpr (std::is_base_of_v<Object, C>) return dynamic_cast<C*>(static_cast<Object*>(p));
    else return static_cast<C*>(p);
  }
  static const C* Self(const void* p) {
    if constexpr (std::is_base_of_v<Object, C>) return dynamic_cast<const C*>(static_cast<const Object*>(p));
    else return static_cast<const C*>(p);
  }
  ClassBuilder& Add(FieldInfo f) {
    if (_info.FindField(f.name)) return Duplicate("field", f.name);
    _info.fields.push_back(std::move(f));
    return *this;
  }
  ClassBuilder& Duplicate(const char* what, const std::string& name) {
    Debug::LogError("TypeRegistry: " + std::string(what) + " '" + name + "' of '" + _info.name +
                    "' is described twice; keeping the first");
    assert(false && "a field or operation is described twice");
    return *this;
  }

  TypeRegistry& _registry;
  ClassInfo& _info;
};

// The process-wide description of classes. Registering a name or a C++ type
// twice is a programming error: it asserts in debug builds and is ignored,
// with a log line, in release builds. Read from any thread once start-up
// registration is over; register only from the main thread.
class TypeRegistry {
 public:
  // Knows Object, GameObject, Component, Behaviour and Transform from the start.
  TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // The registry the loader, Instantiate, event lists and TypeName() use.
  static TypeRegistry& Global();

  // A component class data can create by `name`. C's static Reflect, if it
  // has one, describes its fields. Abstract classes are described but not
  // created. Returns null when the name or class is already registered.
  template <class C> const ClassInfo* RegisterComponent(std::string name);
  // A base class data never creates (named so references and messages can say it).
  template <class C> const ClassInfo* RegisterAbstract(std::string name);
  // A JSON asset class: `{"type": name, "fields": {...}}` files make one.
  template <class C> const ClassInfo* RegisterAsset(std::string name);
  // A plain struct used as a field (its description is also taken from its
  // Reflect wherever it is used; registering names it for data and tools).
  template <class S> const ClassInfo* RegisterStruct(std::string name);
  template <class E> const EnumInfo* RegisterEnum(std::string name, std::vector<std::pair<int64_t, std::string>> values);
  // Files may still use `oldName` for the class registered as `name`.
  bool AddAlias(std::string oldName, std::string name);

  // Runs `registerTypes` the first time a module of this name is asked for;
  // later calls do nothing and return false. Lets every test and the
  // executable ask for what they need without double registration.
  bool RegisterModule(std::string_view module, void (*registerTypes)(TypeRegistry&));
  bool HasModule(std::string_view module) const { return _modules.count(module) > 0; }

  // Asset loaders by extension (".skel") or JSON type (see Assets::RegisterLoader).
  bool RegisterAssetLoader(std::string key, AssetLoader loader);
  const AssetLoader* FindAssetLoader(std::string_view key) const {
    auto it = _loaders.find(key);
    return it == _loaders.end() ? nullptr : &it->second;
  }

  // Look-ups; names follow aliases. Null when unknown.
  const ClassInfo* Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
  }
  const ClassInfo* Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
  }
  template <class T> const ClassInfo* Find() const { return Find(std::type_index(typeid(T))); }
  // The class of a live object's dynamic type.
  const ClassInfo* FindFor(const Object* obj) const { return obj ? Find(std::type_index(typeid(*obj))) : nullptr; }
  const EnumInfo* FindEnum(std::string_view name) const {
    auto it = _enumsByName.find(name);
    return it == _enumsByName.end() ? nullptr : it->second;
  }
  const EnumInfo* FindEnum(std::type_index type) const {
    auto it = _enumsByType.find(type);
    return it == _enumsByType.end() ? nullptr : it->second;
  }
  // Registered name of a class or enum; the compiler's name when unregistered.
  std::string NameOf(std::type_index type) const {
    if (const ClassInfo* c = Find(type)) return c->name;
    if (const EnumInfo* e = FindEnum(type)) return e->name;
    return type.name();
  }
  // Every registered class, by name.
  std::vector<const ClassInfo*> Classes() const {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : _byName)
      if (n == c->name) out.push_back(c);
    return out;
  }

  // Fields and operations of live objects, for tools and tests.
  bool SetField(Object* obj, std::string_view field, const Value& value, std::string& why) const {
    const ClassInfo* c = FindFor(obj);
    const FieldInfo* f = c ? c->FindField(field) : nullptr;
    if (!f) { why = "no field '" + std::string(field) + "'"; return false; }
    return f->set(static_cast<void*>(obj), value, why);
  }
  // None when the object has no such field.
  Value GetField(const Object* obj, std::string_view field) const {
    const ClassInfo* c = FindFor(obj);
    const FieldInfo* f = c ? c->FindField(field) : nullptr;
    return f ? f->get(static_cast<const void*>(obj)) : Value{};
  }
  bool Call(Object* obj, std::string_view operation, const Value& arg, std::string& why) const {
    const ClassInfo* c = FindFor(obj);
    const OperationInfo* o = c ? c->FindOperation(operation) : nullptr;
    if (!o) { why = "no operation '" + std::string(operation) + "'"; return false; }
    return o->call(static_cast<void*>(obj), arg, why);
  }

 private:
  ClassInfo* AddClass(std::string name, std::type_index type, ClassKind kind);
  bool Reject(const std::string& message) {
    Debug::LogError("TypeRegistry: " + message);
    assert(false && "duplicate registration");
    return false;
  }
  template <class C> void Describe(ClassInfo& info) {
    if constexpr (reflect::Reflectable<C>) {
      ClassBuilder<C> b(*this, info);
      C::Reflect(b);
    }
  }
  void RegisterBuiltIns();

  std::vector<std::unique_ptr<ClassInfo>> _classes;
  std::map<std::string, ClassInfo*, std::less<>> _byName;  // names and aliases
  std::unordered_map<std::type_index, ClassInfo*> _byType;
  std::vector<std::unique_ptr<EnumInfo>> _enums;
  std::map<std::string, EnumInfo*, std::less<>> _enumsByName;
  std::unordered_map<std::type_index, EnumInfo*> _enumsByType;
  std::set<std::string, std::less<>> _modules;
  std::map<std::string, AssetLoader, std::less<>> _loaders;
};

namespace detail {
// The process-wide registry (see TypeRegistry::Global). It only describes
// classes, so there is nothing for a test to reset.
inline TypeRegistry gTypeRegistry;
}  // namespace detail

inline TypeRegistry& TypeRegistry::Global() { return detail::gTypeRegistry; }

// ---- implementation ---------------------------------------------------------

inline std::string FieldType::TypeName() const {
  if (cppType == std::type_index(typeid(void))) return ValueKindName(kind);
  return registry ? registry->NameOf(cppType) : cppType.name();
}

inline const EnumInfo* FieldType::enumInfo() const {
  return isEnum && registry ? registry->FindEnum(cppType) : nullptr;
}

inline std::string FieldType::Describe() const {
  switch (kind) {
    case ValueKind::Int:
      if (const EnumInfo* e = enumInfo()) {
        std::string s = "one of";
        for (size_t i = 0; i < e->values.size(); ++i) s += (i ? ", " : " ") + e->values[i].second;
        return s;
      }
      return "an integer";
    case ValueKind::Object: return "a reference to " + TypeName();
    case ValueKind::Asset: return "a " + TypeName() + " asset";
    case ValueKind::List: return "a list of " + (element ? element->Describe() : std::string("?"));
    case ValueKind::Struct: return "a " + TypeName() + " record";
    default: return ValueKindName(kind);
  }
}

inline ClassInfo* TypeRegistry::AddClass(std::string name, std::type_index type, ClassKind kind) {
  if (name.empty()) { Reject("a class is registered without a name"); return nullptr; }
  if (_byName.count(name) || _enumsByName.count(name)) {
    Reject("'" + name + "' is registered twice; keeping the first");
    return nullptr;
  }
  if (_byType.count(type)) {
    Reject("the class registered as '" + _byType[type]->name + "' is registered again as '" + name + "'; ignored");
    return nullptr;
  }
  auto info = std::make_unique<ClassInfo>();
  info->name = name;
  info->type = type;
  info->kind = kind;
  ClassInfo* raw = info.get();
  _classes.push_back(std::move(info));
  _byName.emplace(std::move(name), raw);
  _byType.emplace(type, raw);
  return raw;
}

template <class C>
const ClassInfo* TypeRegistry::RegisterComponent(std::string name) {
  static_assert(std::is_base_of_v<Component, C>, "RegisterComponent needs a Component class");
  ClassInfo* info = AddClass(std::move(name), typeid(C), ClassKind::Component);
  if (!info) return nullptr;
  if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
    info->makeComponent = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
  Describe<C>(*info);
  return info;
}

template <class C>
const ClassInfo* TypeRegistry::RegisterAbstract(std::string name) {
  static_assert(std::is_base_of_v<Object, C>, "RegisterAbstract needs an Object class");
  ClassKind kind = std::is_base_of_v<Component, C> ? ClassKind::Component
                   : std::is_base_of_v<Asset, C>   ? ClassKind::Asset
                                                   : ClassKind::Object;
  ClassInfo* info = AddClass(std::move(name), typeid(C), kind);
  if (!info) return nullptr;
  Describe<C>(*info);
  return info;
}

template <class C>
const ClassInfo* TypeRegistry::RegisterAsset(std::string name) {
  static_assert(std::is_base_of_v<Asset, C>, "RegisterAsset needs an Asset class");
  ClassInfo* info = AddClass(std::move(name), typeid(C), ClassKind::Asset);
  if (!info) return nullptr;
  if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
    info->makeAsset = [] { return std::unique_ptr<Asset>(std::make_unique<C>()); };
  Describe<C>(*info);
  return info;
}

template <class S>
const ClassInfo* TypeRegistry::RegisterStruct(std::string name) {
  static_assert(!std::is_base_of_v<Object, S>, "RegisterStruct is for plain structs");
  ClassInfo* info = AddClass(std::move(name), typeid(S), ClassKind::Struct);
  if (!info) return nullptr;
  Describe<S>(*info);
  return info;
}

template <class E>
const EnumInfo* TypeRegistry::RegisterEnum(std::string name, std::vector<std::pair<int64_t, std::string>> values) {
  static_assert(std::is_enum_v<E>, "RegisterEnum needs an enum");
  if (_byName.count(name) || _enumsByName.count(name)) {
    Reject("'" + name + "' is registered twice; keeping the first");
    return nullptr;
  }
  if (_enumsByType.count(typeid(E))) {
    Reject("the enum registered as '" + _enumsByType[typeid(E)]->name + "' is registered again as '" + name +
           "'; ignored");
    return nullptr;
  }
  auto info = std::make_unique<EnumInfo>();
  info->name = name;
  info->values = std::move(values);
  EnumInfo* raw = info.get();
  _enums.push_back(std::move(info));
  _enumsByName.emplace(std::move(name), raw);
  _enumsByType.emplace(std::type_index(typeid(E)), raw);
  return raw;
}

inline bool TypeRegistry::AddAlias(std::string oldName, std::string name) {
  auto it = _byName.find(name);
  if (it == _byName.end()) return Reject("alias '" + oldName + "' names the unknown class '" + name + "'");
  if (_byName.count(oldName)) return Reject("alias '" + oldName + "' is already a name; ignored");
  _byName.emplace(std::move(oldName), it->second);
  return true;
}

inline bool TypeRegistry::RegisterModule(std::string_view module, void (*registerTypes)(TypeRegistry&)) {
  if (_modules.count(module)) return false;
  _modules.emplace(module);
  registerTypes(*this);
  return true;
}

inline bool TypeRegistry::RegisterAssetLoader(std::string key, AssetLoader loader) {
  if (_loaders.count(key)) return Reject("an asset loader for '" + key + "' is registered twice; keeping the first");
  _loaders.emplace(std::move(key), std::move(loader));
  return true;
}

inline TypeRegistry::TypeRegistry() { RegisterBuiltIns(); }

inline void TypeRegistry::RegisterBuiltIns() {
  AddClass("Object", typeid(Object), ClassKind::Object);
  AddClass("Component", typeid(Component), ClassKind::Component);
  AddClass("Behaviour", typeid(Behaviour), ClassKind::Component);
  if (ClassInfo* go = AddClass("GameObject", typeid(GameObject), ClassKind::Object)) {
    ClassBuilder<GameObject> b(*this, *go);
    b.Property("name", &GameObject::name, &GameObject::SetName)
        .Property("tag", &GameObject::tag, &GameObject::SetTag)
        .Property("layer", &GameObject::layer, &GameObject::SetLayer)
        .Property("active", &GameObject::activeSelf, &GameObject::SetActive)
        .Operation("SetActive", &GameObject::SetActive);
  }
  // The transform comes with its object; data describes it in the object's
  // "transform" block, so it has no factory.
  if (ClassInfo* t = AddClass("Transform", typeid(Transform), ClassKind::Component)) {
    ClassBuilder<Transform> b(*this, *t);
    b.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
  }
}

namespace reflect {

template <class T>
std::string RegisteredName(const TypeRegistry& r) {
  return r.NameOf(typeid(T));
}

template <class T>
FieldType MakeType(TypeRegistry& r) {
  FieldType t;
  t.registry = &r;
  if constexpr (std::is_same_v<T, bool>) {
    t.kind = ValueKind::Bool;
  } else if constexpr (std::is_enum_v<T>) {
    t.kind = ValueKind::Int;
    t.isEnum = true;
    t.cppType = typeid(T);
  } else if constexpr (std::is_integral_v<T>) {
    t.kind = ValueKind::Int;
  } else if constexpr (std::is_floating_point_v<T>) {
    t.kind = ValueKind::Float;
  } else if constexpr (std::is_same_v<T, std::string>) {
    t.kind = ValueKind::String;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    t.kind = ValueKind::Vector2;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    t.kind = ValueKind::Vector3;
  } else if constexpr (std::is_same_v<T, Color>) {
    t.kind = ValueKind::Color;
  } else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Target;
    static_assert(std::is_base_of_v<Object, U>, "Ref<T> fields need an Object class");
    t.kind = ValueKind::Object;
    t.cppType = typeid(U);
    t.pick = &Pick<U>;
  } else if constexpr (IsAssetPtr<T>::value) {
    using U = typename IsAssetPtr<T>::Target;
    t.kind = ValueKind::Asset;
    t.cppType = typeid(U);
  } else if constexpr (std::is_same_v<T, EventList>) {
    t.kind = ValueKind::Event;
  } else if constexpr (IsVector<T>::value) {
    t.kind = ValueKind::List;
    t.element = std::make_shared<const FieldType>(MakeType<typename IsVector<T>::Element>(r));
  } else if constexpr (Reflectable<T>) {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "struct fields need a default constructor and copying");
    t.kind = ValueKind::Struct;
    t.cppType = typeid(T);
    auto info = std::make_shared<ClassInfo>();
    info->name = r.NameOf(typeid(T));
    info->type = typeid(T);
    ClassBuilder<T> b(r, *info);
    T::Reflect(b);
    t.structInfo = std::move(info);
  } else {
    static_assert(kUnsupported<T>, "this member type cannot be a registered field");
  }
  return t;
}

template <class T>
Value ToValue(const T& v, const FieldType& t) {
  if constexpr (std::is_same_v<T, bool>) {
    return Value::MakeBool(v);
  } else if constexpr (std::is_enum_v<T>) {
    return Value::MakeInt(static_cast<int64_t>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return Value::MakeInt(static_cast<int64_t>(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    return Value::MakeFloat(static_cast<double>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Value::MakeString(v);
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return Value::MakeVector2(v);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return Value::MakeVector3(v);
  } else if constexpr (std::is_same_v<T, Color>) {
    return Value::MakeColor(v);
  } else if constexpr (IsRef<T>::value) {
    return Value::MakeObject(v.get());
  } else if constexpr (IsAssetPtr<T>::value) {
    return Value::MakeAsset(v);
  } else if constexpr (std::is_same_v<T, EventList>) {
    std::vector<Value> calls;
    for (const PersistentCall& c : v.persistentCalls()) {
      Value call = Value::MakeStruct({{"target", Value::MakeObject(c.target.get())},
                                      {"method", Value::MakeString(c.method)}});
      if (!c.argument.isNone()) call.SetMember("arg", c.argument);
      calls.push_back(std::move(call));
    }
    return Value::MakeEvent(std::move(calls));
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    std::vector<Value> items;
    items.reserve(v.size());
    for (const auto& e : v) items.push_back(ToValue<E>(static_cast<const E&>(e), *t.element));
    return Value::MakeList(std::move(items));
  } else {
    std::vector<ValueMember> members;
    for (const FieldInfo& f : t.structInfo->fields) members.emplace_back(f.name, f.get(&v));
    return Value::MakeStruct(std::move(members));
  }
}

inline bool WrongKind(const Value& v, const FieldType& t, std::string& why) {
  why = std::string("expected ") + t.Describe() + ", got " + ValueKindName(v.kind);
  return false;
}

template <class T>
bool FromValue(const Value& v, T& out, const FieldType& t, std::string& why) {
  if constexpr (std::is_same_v<T, bool>) {
    if (v.kind != ValueKind::Bool) return WrongKind(v, t, why);
    out = v.boolean;
  } else if constexpr (std::is_enum_v<T>) {
    const EnumInfo* e = t.enumInfo();
    int64_t n = 0;
    if (v.kind == ValueKind::String) {
      if (!e || !e->NumberOf(v.text, n)) {
        why = "'" + v.text + "' is not " + t.Describe();
        return false;
      }
    } else if (v.kind == ValueKind::Int) {
      n = v.integer;
      if (e && !e->Has(n)) {
        why = std::to_string(n) + " is not " + t.Describe();
        return false;
      }
    } else {
      return WrongKind(v, t, why);
    }
    out = static_cast<T>(n);
  } else if constexpr (std::is_integral_v<T>) {
    int64_t n = 0;
    if (v.kind == ValueKind::Int) n = v.integer;
    else if (v.kind == ValueKind::Float && std::isfinite(v.number) && std::floor(v.number) == v.number &&
             std::fabs(v.number) < 9.0e18)
      n = static_cast<int64_t>(v.number);
    else return WrongKind(v, t, why);
    bool inRange = true;
    if constexpr (std::is_unsigned_v<T>) inRange = n >= 0;
    if constexpr (sizeof(T) < sizeof(int64_t))
      inRange = inRange && n >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                n <= static_cast<int64_t>(std::numeric_limits<T>::max());
    if (!inRange) {
      why = std::to_string(n) + " is out of range";
      return false;
    }
    out = static_cast<T>(n);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.isNumber()) return WrongKind(v, t, why);
    // Past a float's range the number would become infinity in a position or a time.
    if (!std::isfinite(v.AsNumber()) || std::fabs(v.AsNumber()) > static_cast<double>(std::numeric_limits<T>::max())) {
      why = "the number is out of range";
      return false;
    }
    out = static_cast<T>(v.AsNumber());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (v.kind != ValueKind::String) return WrongKind(v, t, why);
    out = v.text;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    if (v.kind != ValueKind::Vector2 && v.kind != ValueKind::Vector3) return WrongKind(v, t, why);
    out = Vector2(v.vector.x, v.vector.y);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    if (v.kind != ValueKind::Vector2 && v.kind != ValueKind::Vector3) return WrongKind(v, t, why);
    out = v.kind == ValueKind::Vector2 ? Vector3(v.vector.x, v.vector.y, 0.0f) : v.vector;
  } else if constexpr (std::is_same_v<T, Color>) {
    if (v.kind != ValueKind::Color) return WrongKind(v, t, why);
    out = v.color;
  } else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Target;
    if (v.kind == ValueKind::None || (v.kind == ValueKind::Object && !v.object)) {
      out = nullptr;
      return true;
    }
    if (v.kind != ValueKind::Object) return WrongKind(v, t, why);
    U* u = dynamic_cast<U*>(v.object);
    if (!u) {
      // A reference to an object means the part of it the field wants.
      GameObject* go = dynamic_cast<GameObject*>(v.object);
      if (!go)
        if (auto* c = dynamic_cast<Component*>(v.object)) go = c->gameObject();
      u = dynamic_cast<U*>(Pick<U>(go));
      if (!u) {
        why = "'" + v.object->name() + "' has no " + t.TypeName();
        return false;
      }
    }
    out = u;
  } else if constexpr (IsAssetPtr<T>::value) {
    using U = typename IsAssetPtr<T>::Target;
    if (v.kind == ValueKind::None || (v.kind == ValueKind::Asset && !v.asset)) {
      out = nullptr;
      return true;
    }
    if (v.kind != ValueKind::Asset) return WrongKind(v, t, why);
    const U* u = dynamic_cast<const U*>(v.asset);
    if (!u) {
      const ClassInfo* c = t.registry ? t.registry->Find(std::type_index(typeid(*v.asset))) : nullptr;
      why = "'" + v.asset->path() + "' is a " + (c ? c->name : std::string("different asset")) + ", not a " +
            t.TypeName();
      return false;
    }
    out = u;
  } else if constexpr (std::is_same_v<T, EventList>) {
    std::vector<PersistentCall> calls;
    if (!CheckEventCalls(v, t, calls, why)) return false;
    out.SetPersistentCalls(std::move(calls));
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    if (v.kind != ValueKind::List) return WrongKind(v, t, why);
    T items;
    items.reserve(v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i) {
      E e{};
      if (!FromValue<E>(v.items[i], e, *t.element, why)) {
        why = "[" + std::to_string(i) + "]: " + why;
        return false;
      }
      items.push_back(std::move(e));
    }
    out = std::move(items);
  } else {
    if (v.kind != ValueKind::Struct) return WrongKind(v, t, why);
    T tmp = out;
    for (auto& [name, member] : v.members) {
      const FieldInfo* f = t.structInfo->FindField(name);
      if (!f) {
        why = "no field '" + name + "' in " + t.TypeName();
        return false;
      }
      if (!f->set(&tmp, member, why)) {
        why = name + ": " + why;
        return false;
      }
    }
    out = std::move(tmp);
  }
  return true;
}

inline bool CheckEventCalls(const Value& v, const FieldType& t, std::vector<PersistentCall>& out, std::string& why) {
  if (v.kind != ValueKind::Event && v.kind != ValueKind::List) return WrongKind(v, t, why);
  for (size_t i = 0; i < v.items.size(); ++i) {
    const Value& call = v.items[i];
    std::string at = "[" + std::to_string(i) + "]: ";
    const Value* target = call.Member("target");
    const Value* method = call.Member("method");
    const Value* arg = call.Member("arg");
    if (call.kind != ValueKind::Struct || !method || method->kind != ValueKind::String) {
      why = at + "a call needs a target and a method";
      return false;
    }
    Object* obj = target && target->kind == ValueKind::Object ? target->object : nullptr;
    Value argument = arg ? *arg : Value{};
    if (obj && t.registry) {
      const ClassInfo* c = t.registry->FindFor(obj);
      const OperationInfo* op = c ? c->FindOperation(method->text) : nullptr;
      if (!op) {
        why = at + "'" + (c ? c->name : obj->name()) + "' has no operation '" + method->text + "'";
        return false;
      }
      std::string argWhy;
      if (!op->check(argument, argWhy)) {
        why = at + method->text + ": " + argWhy;
        return false;
      }
    }
    out.push_back({obj, method->text, std::move(argument)});
  }
  return true;
}

}  // namespace reflect
