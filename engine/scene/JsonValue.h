// Conversion between JSON (scene, prefab and asset files) and registry Values,
// directed by the type of the field being read or written.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/runtime/registry.h"

struct JsonReadContext {
  const TypeRegistry* registry = &TypeRegistry::Global();
  // Resolves {"ref": "id", "component": "Type", "path": "Child/Leaf"} to an
  // object; false with the reason when nothing answers to it. Unset: data
  // may not reference objects here (assets).
  std::function<bool(const nlohmann::json& ref, Object*& out, std::string& why)> resolveRef;
  // Loads an asset by content path; null with the reason when it cannot.
  std::function<const Asset*(const std::string& path, std::string& why)> loadAsset;
  // Problems that drop part of a value (one call of an event list) and keep
  // the rest; the caller reports them. May be null.
  std::vector<std::string>* notes = nullptr;
};

// Reads `j` as a value of `type`. False, with the reason, when it does not fit.
bool JsonToValue(const nlohmann::json& j, const FieldType& type, const JsonReadContext& ctx, Value& out,
                 std::string& why);

struct JsonWriteContext {
  const TypeRegistry* registry = &TypeRegistry::Global();
  // {"ref": id} or {"ref": id, "component": "Type"} for an object, or null
  // when the object cannot be named in the output.
  std::function<nlohmann::json(const Object* obj)> refFor;
};

// Writes a value of `type` the way JsonToValue reads it back.
nlohmann::json ValueToJson(const Value& v, const FieldType& type, const JsonWriteContext& ctx);

// "a string", "an array"...: what a JSON value is, for messages.
std::string JsonKindName(const nlohmann::json& j);
