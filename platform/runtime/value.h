// Value: a dynamic field value, the common currency of the type registry, the
// scene loader, Instantiate, the state dump and tools. Not for hot paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/math.h"

class Object;
class Asset;

enum class ValueKind { None, Bool, Int, Float, String, Vector2, Vector3, Color, Object, Asset, List, Struct, Event };

inline const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "nothing";
    case ValueKind::Bool: return "a boolean";
    case ValueKind::Int: return "an integer";
    case ValueKind::Float: return "a number";
    case ValueKind::String: return "a string";
    case ValueKind::Vector2: return "a 2D vector";
    case ValueKind::Vector3: return "a 3D vector";
    case ValueKind::Color: return "a colour";
    case ValueKind::Object: return "an object reference";
    case ValueKind::Asset: return "an asset";
    case ValueKind::List: return "a list";
    case ValueKind::Struct: return "a record";
    case ValueKind::Event: return "an event list";
  }
  return "?";
}

// One plain struct with a slot per kind; only the slot of `kind` means anything.
// An Event is a list of Struct items with members "target" (Object), "method"
// (String) and, when the call has one, "arg".
struct ValueMember;

struct Value {
  ValueKind kind = ValueKind::None;
  bool boolean = false;
  int64_t integer = 0;
  double number = 0;
  std::string text;
  Vector3 vector{0.0f, 0.0f, 0.0f};  // Vector2 uses x and y
  Color color;
  Object* object = nullptr;       // may be null: an empty reference
  const Asset* asset = nullptr;   // may be null: no asset
  std::vector<Value> items;       // List and Event
  std::vector<ValueMember> members;  // Struct, in declaration order

  static Value MakeBool(bool b);
  static Value MakeInt(int64_t i);
  static Value MakeFloat(double f);
  static Value MakeString(std::string s);
  static Value MakeVector2(Vector2 p);
  static Value MakeVector3(Vector3 p);
  static Value MakeColor(Color c);
  static Value MakeObject(Object* o);
  static Value MakeAsset(const Asset* a);
  static Value MakeList(std::vector<Value> items);
  static Value MakeStruct(std::vector<ValueMember> members);
  static Value MakeEvent(std::vector<Value> calls);

  bool isNone() const { return kind == ValueKind::None; }
  bool isNumber() const { return kind == ValueKind::Int || kind == ValueKind::Float; }
  double AsNumber() const { return kind == ValueKind::Int ? static_cast<double>(integer) : number; }

  // A member of a Struct, or null.
  const Value* Member(std::string_view name) const;
  void SetMember(std::string name, Value value);

  // Same kind and same content (floats compared exactly).
  bool operator==(const Value& o) const;
};

// One member of a Struct value. A struct of its own rather than std::pair: a
// pair holding the type it is a member of trips clang's checks on the pair.
struct ValueMember {
  std::string first;  // the name
  Value second;
  ValueMember() = default;
  ValueMember(std::string name, Value value) : first(std::move(name)), second(std::move(value)) {}
  bool operator==(const ValueMember& o) const { return first == o.first && second == o.second; }
};

// Defined once ValueMember is complete.
inline Value Value::MakeBool(bool b) { Value v; v.kind = ValueKind::Bool; v.boolean = b; return v; }
inline Value Value::MakeInt(int64_t i) { Value v; v.kind = ValueKind::Int; v.integer = i; return v; }
inline Value Value::MakeFloat(double f) { Value v; v.kind = ValueKind::Float; v.number = f; return v; }
inline Value Value::MakeString(std::string s) { Value v; v.kind = ValueKind::String; v.text = std::move(s); return v; }
inline Value Value::MakeVector2(Vector2 p) { Value v; v.kind = ValueKind::Vector2; v.vector = {p.x, p.y, 0.0f}; return v; }
inline Value Value::MakeVector3(Vector3 p) { Value v; v.kind = ValueKind::Vector3; v.vector = p; return v; }
inline Value Value::MakeColor(Color c) { Value v; v.kind = ValueKind::Color; v.color = c; return v; }
inline Value Value::MakeObject(Object* o) { Value v; v.kind = ValueKind::Object; v.object = o; return v; }
inline Value Value::MakeAsset(const Asset* a) { Value v; v.kind = ValueKind::Asset; v.asset = a; return v; }
inline Value Value::MakeList(std::vector<Value> items) { Value v; v.kind = ValueKind::List; v.items = std::move(items); return v; }
inline Value Value::MakeStruct(std::vector<ValueMember> members) {
  Value v; v.kind = ValueKind::Struct; v.members = std::move(members); return v;
}
inline Value Value::MakeEvent(std::vector<Value> calls) { Value v; v.kind = ValueKind::Event; v.items = std::move(calls); return v; }
inline const Value* Value::Member(std::string_view name) const {
  for (auto& [n, v] : members)
    if (n == name) return &v;
  return nullptr;
}
inline bool Value::operator==(const Value& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case ValueKind::None: return true;
    case ValueKind::Bool: return boolean == o.boolean;
    case ValueKind::Int: return integer == o.integer;
    case ValueKind::Float: return number == o.number;
    case ValueKind::String: return text == o.text;
    case ValueKind::Vector2: return vector.x == o.vector.x && vector.y == o.vector.y;
    case ValueKind::Vector3: return vector == o.vector;
    case ValueKind::Color: return color == o.color;
    case ValueKind::Object: return object == o.object;
    case ValueKind::Asset: return asset == o.asset;
    case ValueKind::List:
    case ValueKind::Event: return items == o.items;
    case ValueKind::Struct: return members == o.members;
  }
  return false;
}
inline void Value::SetMember(std::string name, Value value) {
  for (auto& [n, v] : members)
    if (n == name) { v = std::move(value); return; }
  members.emplace_back(std::move(name), std::move(value));
}
