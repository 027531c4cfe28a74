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
  std::vector<std::pair<std::string, Value>> members;  // Struct, in declaration order

  static Value MakeBool(bool b) { Value v; v.kind = ValueKind::Bool; v.boolean = b; return v; }
  static Value MakeInt(int64_t i) { Value v; v.kind = ValueKind::Int; v.integer = i; return v; }
  static Value MakeFloat(double f) { Value v; v.kind = ValueKind::Float; v.number = f; return v; }
  static Value MakeString(std::string s) { Value v; v.kind = ValueKind::String; v.text = std::move(s); return v; }
  static Value MakeVector2(Vector2 p) { Value v; v.kind = ValueKind::Vector2; v.vector = {p.x, p.y, 0.0f}; return v; }
  static Value MakeVector3(Vector3 p) { Value v; v.kind = ValueKind::Vector3; v.vector = p; return v; }
  static Value MakeColor(Color c) { Value v; v.kind = ValueKind::Color; v.color = c; return v; }
  static Value MakeObject(Object* o) { Value v; v.kind = ValueKind::Object; v.object = o; return v; }
  static Value MakeAsset(const Asset* a) { Value v; v.kind = ValueKind::Asset; v.asset = a; return v; }
  static Value MakeList(std::vector<Value> items) { Value v; v.kind = ValueKind::List; v.items = std::move(items); return v; }
  static Value MakeStruct(std::vector<std::pair<std::string, Value>> members) {
    Value v; v.kind = ValueKind::Struct; v.members = std::move(members); return v;
  }
  static Value MakeEvent(std::vector<Value> calls) { Value v; v.kind = ValueKind::Event; v.items = std::move(calls); return v; }

  bool isNone() const { return kind == ValueKind::None; }
  bool isNumber() const { return kind == ValueKind::Int || kind == ValueKind::Float; }
  double AsNumber() const { return kind == ValueKind::Int ? static_cast<double>(integer) : number; }

  // A member of a Struct, or null.
  const Value* Member(std::string_view name) const {
    for (auto& [n, v] : members)
      if (n == name) return &v;
    return nullptr;
  }
  void SetMember(std::string name, Value value) {
    for (auto& [n, v] : members)
      if (n == name) { v = std::move(value); return; }
    members.emplace_back(std::move(name), std::move(value));
  }

  // Same kind and same content (floats compared exactly).
  bool operator==(const Value& o) const {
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
};
