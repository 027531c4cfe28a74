/*
 * Converts between JSON and the engine's Value, guided by a FieldType. JsonToValue switches on the
 * expected kind and calls itself for list items, struct members and event arguments; a mismatch
 * returns false with the reason in `why`. Events are more lenient: ReadEvent drops a bad call,
 * leaves a note and keeps the rest. Scene objects and assets are reached only through callbacks in
 * the context, so a caller that leaves one unset forbids that kind of value. ValueToJson goes the
 * other way and has no failure result: what it cannot express becomes null.
 */
#include "engine/scene/JsonValue.h"

#include <cmath>

#include "engine/core/JsonText.h"

using nlohmann::json;

std::string JsonKindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    // Signed and unsigned share a name because the JSON library's split says nothing useful to a
    // content author.
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

namespace {

// Returns false so that a caller can report and fail in one statement.
bool Wrong(const json& j, const FieldType& t, std::string& why) {
  why = "expected " + t.Describe() + ", got " + JsonKindName(j);
  return false;
}

// Reads a vector or colour as an array of minCount to maxCount numbers, or as an object keyed by
// `names`. `out` and `names` must have room for maxCount entries. Components not given keep what
// the caller put in `out`, so callers fill in defaults first. On failure `out` may be partly
// written and must not be used.
bool ReadFloats(const json& j, int minCount, int maxCount, float* out, const char* const* names) {
  if (j.is_array()) {
    if (static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
      // The range is checked on the double, before the value is narrowed to float.
      if (!j[i].is_number() || !FitsFloat(j[i].get<double>())) return false;
      out[i] = j[i].get<float>();
    }
    return true;
  }
  if (j.is_object()) {
    int found = 0;
    for (auto& [key, value] : j.items()) {
      int index = -1;
      // Only the first maxCount names count, so a Vector2 read with kXyz refuses "z".
      for (int i = 0; i < maxCount; ++i)
        if (key == names[i]) index = i;
      if (index < 0 || !value.is_number() || !FitsFloat(value.get<double>())) return false;
      out[index] = value.get<float>();
      ++found;
    }
    // minCount does not apply to objects: one known key is enough, but {} fails.
    return found > 0;
  }
  return false;
}

const char* const kXyz[] = {"x", "y", "z"};
const char* const kRgba[] = {"r", "g", "b", "a"};

// The target of an event call: the named component, or the object itself
// when it has the operation, or its first component that has it.
Object* TargetWithOperation(Object* obj, const std::string& method, bool componentNamed, const TypeRegistry& reg,
                            const OperationInfo*& op) {
  // `op` is the real result: when it comes back null, nothing suitable was found and the returned
  // object serves only to name the target in the message.
  const ClassInfo* c = reg.FindFor(obj);
  op = c ? c->FindOperation(method) : nullptr;
  // A component the content named explicitly is final; its siblings are not searched.
  if (op || componentNamed) return obj;
  auto* go = dynamic_cast<GameObject*>(obj);
  if (!go) return obj;
  // The components' order decides when several have the operation.
  for (auto& comp : go->components()) {
    const ClassInfo* ci = reg.FindFor(comp.get());
    if (ci && (op = ci->FindOperation(method))) return comp.get();
  }
  return obj;
}

// Fails only when the value is not an array. Of three calls where the second names an unknown
// operation, the event gets the first and third, and the notes get a line starting "[1]: ".
bool ReadEvent(const json& j, const FieldType& t, const JsonReadContext& ctx, Value& out, std::string& why) {
  if (!j.is_array()) return Wrong(j, t, why);
  std::vector<Value> calls;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& call = j[i];
    std::string at = "[" + std::to_string(i) + "]: ";
    auto note = [&](const std::string& what) {
      if (ctx.notes) ctx.notes->push_back(at + what + "; call skipped");
    };
    if (!call.is_object()) { note("expected a call object, got " + JsonKindName(call)); continue; }
    // An unknown key, such as a misspelled "arg", is noted but does not by itself drop the call.
    for (auto& [key, value] : call.items())
      if (key != "target" && key != "component" && key != "method" && key != "arg" && ctx.notes)
        ctx.notes->push_back(at + "unknown key '" + key + "'");
    auto m = call.find("method");
    if (m == call.end() || !m->is_string()) { note("a call needs a \"method\" name"); continue; }
    std::string method = m->get<std::string>();
    auto tj = call.find("target");
    if (tj == call.end()) { note("a call needs a \"target\""); continue; }
    // The target starts as null and is filled in once the reference has resolved.
    Value v = Value::MakeStruct({{"target", Value::MakeObject(nullptr)}, {"method", Value::MakeString(method)}});
    if (tj->is_null()) {
      // An empty target is allowed: the call does nothing, as after its target is destroyed.
      if (auto a = call.find("arg"); a != call.end() && !a->is_null()) {
        // Without a target the argument's type is unknown; keep the simple kinds.
        if (a->is_boolean()) v.SetMember("arg", Value::MakeBool(a->get<bool>()));
        else if (a->is_number_integer()) v.SetMember("arg", Value::MakeInt(a->get<int64_t>()));
        else if (a->is_number()) v.SetMember("arg", Value::MakeFloat(a->get<double>()));
        else if (a->is_string()) v.SetMember("arg", Value::MakeString(a->get<std::string>()));
      }
      calls.push_back(std::move(v));
      continue;
    }
    // Both spellings become one reference object: target "door" with component "Door" gives
    // {"ref": "door", "component": "Door"}. A component beside the target replaces one inside it.
    json ref;
    if (tj->is_string()) ref = json{{"ref", *tj}};
    else if (tj->is_object()) ref = *tj;
    else { note("\"target\" must be an id or {\"ref\": id}"); continue; }
    auto comp = call.find("component");
    if (comp != call.end()) ref["component"] = *comp;
    if (!ctx.resolveRef) { note("event targets cannot be resolved here"); continue; }
    Object* obj = nullptr;
    std::string refWhy;
    // A resolver that succeeds but yields no object also counts as a failure here; an
    // intentionally empty target was handled above.
    if (!ctx.resolveRef(ref, obj, refWhy) || !obj) { note(refWhy); continue; }
    const OperationInfo* op = nullptr;
    obj = TargetWithOperation(obj, method, comp != call.end(), *ctx.registry, op);
    if (!op) {
      const ClassInfo* c = ctx.registry->FindFor(obj);
      note("'" + obj->name() + "'" + (c && c->name != "GameObject" ? " (" + c->name + ")" : std::string()) +
           " has no operation '" + method + "'");
      continue;
    }
    v.SetMember("target", Value::MakeObject(obj));
    auto a = call.find("arg");
    // An explicit null argument counts as no argument, in both checks below.
    bool hasArg = a != call.end() && !a->is_null();
    if (op->argument.kind == ValueKind::None) {
      if (hasArg) { note(method + " takes no argument"); continue; }
    } else {
      if (!hasArg) { note(method + " needs " + op->argument.Describe()); continue; }
      Value arg;
      std::string argWhy;
      // The argument is read by the operation's declared type, so it follows the same rules as a
      // field.
      if (!JsonToValue(*a, op->argument, ctx, arg, argWhy)) { note("arg: " + argWhy); continue; }
      v.SetMember("arg", std::move(arg));
    }
    calls.push_back(std::move(v));
  }
  out = Value::MakeEvent(std::move(calls));
  return true;
}

}  // namespace

bool JsonToValue(const json& j, const FieldType& t, const JsonReadContext& ctx, Value& out, std::string& why) {
  switch (t.kind) {
    case ValueKind::None:
      why = "this field has no type";
      return false;
    case ValueKind::Bool:
      if (!j.is_boolean()) return Wrong(j, t, why);
      out = Value::MakeBool(j.get<bool>());
      return true;
    case ValueKind::Int:
      if (t.isEnum && j.is_string()) {
        out = Value::MakeString(j.get<std::string>());  // the setter checks the name
        return true;
      }
      // True for signed and unsigned numbers alike, hence the extra check: 9223372036854775808 is
      // one above INT64_MAX and would not survive the conversion.
      if (j.is_number_integer()) {
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
          why = JsonExcerpt(j) + " is out of range";
          return false;
        }
        out = Value::MakeInt(j.get<int64_t>());
        return true;
      }
      if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole floats are accepted: 3.0 becomes 3, while 2.5 is refused. The limit stays below
        // 2^63 (about 9.22e18), so the cast cannot overflow.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e18) {
          out = Value::MakeInt(static_cast<int64_t>(d));
          return true;
        }
      }
      return Wrong(j, t, why);
    case ValueKind::Float:
      if (!j.is_number()) return Wrong(j, t, why);
      out = Value::MakeFloat(j.get<double>());
      return true;
    case ValueKind::String:
      if (!j.is_string()) return Wrong(j, t, why);
      out = Value::MakeString(j.get<std::string>());
      return true;
    case ValueKind::Vector2: {
      // Zeros stand in for keys left out: {"x": 4} gives (4, 0).
      float f[2] = {0, 0};
      if (!ReadFloats(j, 2, 2, f, kXyz)) {
        why = "expected [x, y], got " + JsonExcerpt(j);
        return false;
      }
      out = Value::MakeVector2({f[0], f[1]});
      return true;
    }
    case ValueKind::Vector3: {
      float f[3] = {0, 0, 0};
      // Two numbers are enough: [1, 2] gives (1, 2, 0).
      if (!ReadFloats(j, 2, 3, f, kXyz)) {
        why = "expected [x, y, z], got " + JsonExcerpt(j);
        return false;
      }
      out = Value::MakeVector3({f[0], f[1], f[2]});
      return true;
    }
    case ValueKind::Color: {
      if (j.is_string()) {
        Color c;
        if (!Color::FromHex(j.get_ref<const std::string&>().c_str(), c)) {
          why = "'" + j.get<std::string>() + "' is not a colour (#RRGGBB or #RRGGBBAA)";
          return false;
        }
        out = Value::MakeColor(c);
        return true;
      }
      // Defaults of 1 make a colour without alpha opaque: [1, 0, 0] gives (1, 0, 0, 1). In the
      // object form an omitted channel is 1 as well, so {"r": 0} gives (0, 1, 1, 1).
      float f[4] = {1, 1, 1, 1};
      if (!ReadFloats(j, 3, 4, f, kRgba)) {
        why = "expected a colour \"#RRGGBB\" or [r, g, b, a] from 0 to 1, got " + JsonExcerpt(j);
        return false;
      }
      out = Value::MakeColor(Color(f[0], f[1], f[2], f[3]));
      return true;
    }
    case ValueKind::Object: {
      // Null is a valid value that means no object, so it passes even where references are not
      // allowed.
      if (j.is_null()) {
        out = Value::MakeObject(nullptr);
        return true;
      }
      if (!j.is_object() || !j.contains("ref")) {
        why = "expected {\"ref\": \"id\"} or null, got " + JsonKindName(j);
        return false;
      }
      if (!ctx.resolveRef) {
        why = "references to scene objects are not allowed here";
        return false;
      }
      Object* obj = nullptr;
      if (!ctx.resolveRef(j, obj, why)) return false;
      out = Value::MakeObject(obj);
      return true;
    }
    case ValueKind::Asset: {
      if (j.is_null()) {
        out = Value::MakeAsset(nullptr);
        return true;
      }
      if (!j.is_string()) {
        why = "expected the content path of " + t.Describe() + ", got " + JsonKindName(j);
        return false;
      }
      if (!ctx.loadAsset) {
        why = "assets cannot be loaded here";
        return false;
      }
      // A null asset is a failure, with the reason left to the loader; an empty field is written
      // as JSON null instead.
      const Asset* a = ctx.loadAsset(j.get<std::string>(), why);
      if (!a) return false;
      out = Value::MakeAsset(a);
      return true;
    }
    case ValueKind::List: {
      if (!j.is_array()) return Wrong(j, t, why);
      std::vector<Value> items;
      items.reserve(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        Value item;
        if (!JsonToValue(j[i], *t.element, ctx, item, why)) {
          // Each level puts its own position in front as the error travels out, giving for example
          // "points: [2]: expected ...". One bad item fails the whole list.
          why = "[" + std::to_string(i) + "]: " + why;
          return false;
        }
        items.push_back(std::move(item));
      }
      out = Value::MakeList(std::move(items));
      return true;
    }
    case ValueKind::Struct: {
      if (!j.is_object()) return Wrong(j, t, why);
      std::vector<ValueMember> members;
      // Only the members present in the JSON enter the struct; absent ones are not filled in here,
      // and one unknown key fails it all.
      for (auto& [key, value] : j.items()) {
        const FieldInfo* f = t.structInfo->FindField(key);
        if (!f) {
          why = "no field '" + key + "' in " + t.TypeName();
          return false;
        }
        Value member;
        if (!JsonToValue(value, f->type, ctx, member, why)) {
          why = key + ": " + why;
          return false;
        }
        members.emplace_back(key, std::move(member));
      }
      out = Value::MakeStruct(std::move(members));
      return true;
    }
    case ValueKind::Event:
      return ReadEvent(j, t, ctx, out, why);
  }
  return false;
}

// The value's own kind picks the form. The type only adds names: enum names, and the field types
// of list items and struct members.
json ValueToJson(const Value& v, const FieldType& t, const JsonWriteContext& ctx) {
  switch (v.kind) {
    case ValueKind::None: return nullptr;
    case ValueKind::Bool: return v.boolean;
    case ValueKind::Int:
      // An integer without a matching enum name is written as a number, which JsonToValue also
      // accepts.
      if (const EnumInfo* e = t.enumInfo())
        if (const std::string* name = e->NameOf(v.integer)) return *name;
      return v.integer;
    case ValueKind::Float: return v.number;
    case ValueKind::String: return v.text;
    case ValueKind::Vector2: return json::array({v.vector.x, v.vector.y});
    case ValueKind::Vector3: return json::array({v.vector.x, v.vector.y, v.vector.z});
    case ValueKind::Color: return json::array({v.color.r, v.color.g, v.color.b, v.color.a});
    case ValueKind::Object: return v.object && ctx.refFor ? ctx.refFor(v.object) : json(nullptr);
    case ValueKind::Asset:
      // An asset without a path has nothing a reader could load it by, so it is written as null.
      if (!v.asset || v.asset->path().empty()) return nullptr;
      return v.asset->path();
    case ValueKind::List: {
      json a = json::array();
      FieldType none;
      // Without an element type the items are still written, by their own kinds.
      for (const Value& item : v.items) a.push_back(ValueToJson(item, t.element ? *t.element : none, ctx));
      return a;
    }
    case ValueKind::Struct: {
      json o = json::object();
      for (auto& [name, member] : v.members) {
        const FieldInfo* f = t.structInfo ? t.structInfo->FindField(name) : nullptr;
        o[name] = ValueToJson(member, f ? f->type : FieldType{}, ctx);
      }
      return o;
    }
    case ValueKind::Event: {
      json a = json::array();
      for (const Value& call : v.items) {
        json c = json::object();
        const Value* target = call.Member("target");
        const Value* method = call.Member("method");
        const Value* arg = call.Member("arg");
        Object* obj = target ? target->object : nullptr;
        json ref = obj && ctx.refFor ? ctx.refFor(obj) : json(nullptr);
        // Splits the reference into the "target" and "component" keys that ReadEvent joins again.
        // A reference with a "path" is kept whole as the target, since the id alone would lose the
        // path.
        if (ref.is_object()) {
          c["target"] = ref["ref"];
          if (ref.contains("component")) c["component"] = ref["component"];
          if (ref.contains("path")) c["target"] = ref;
        } else {
          c["target"] = nullptr;
        }
        c["method"] = method ? method->text : std::string();
        if (arg && !arg->isNone()) {
          // The operation's argument type is looked up on the target so that an enum argument is
          // written by name. With no target, or an unknown operation, the argument is written by
          // its own kind.
          const ClassInfo* ci = obj ? ctx.registry->FindFor(obj) : nullptr;
          const OperationInfo* op = ci && method ? ci->FindOperation(method->text) : nullptr;
          c["arg"] = ValueToJson(*arg, op ? op->argument : FieldType{}, ctx);
        }
        a.push_back(std::move(c));
      }
      return a;
    }
  }
  return nullptr;
}
