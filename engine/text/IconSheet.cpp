/*
 * Loads vector icons from JSON into a table indexed by icon number and replays their shapes into a
 * draw list. LoadFile reads the whole file and hands the text to LoadFromText, which empties the
 * table and then checks the entries one by one through ReadShape. An entry is stored once all its
 * shapes have been read, so a bad shape costs its whole icon but not its neighbours. A slot
 * without shapes counts as a gap, and loading, lookup and drawing all rely on that.
 */
#include "engine/text/IconSheet.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/DrawList.h"
#include "engine/render/Shapes.h"
#include "platform/runtime/log.h"

using nlohmann::json;

namespace {

// Bounds the table, which grows to the highest index used, so one entry with a huge index cannot
// force a huge allocation.
constexpr int kMaxIcons = 1024;

// Integers pass as well as floats. `out` is written after every check has passed, so a failure
// leaves it as it was.
bool ReadVec2(const json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

// Appends to `out` and stops at the first bad pair, leaving the earlier points in place; ReadShape
// then fails too and its caller drops the shape.
bool ReadPoints(const json& j, std::vector<Vector2>& out) {
  if (!j.is_array()) return false;
  for (const json& p : j) {
    Vector2 v;
    if (!ReadVec2(p, v)) return false;
    out.push_back(v);
  }
  return true;
}

// Fills `shape` from `j`; on failure returns false with the reason.
bool ReadShape(const json& j, IconSheet::Shape& shape, std::string& why) {
  if (!j.is_object()) {
    why = "a shape must be an object";
    return false;
  }
  std::string kind = j.value("shape", std::string());
  std::string color = j.value("color", std::string("#FFFFFF"));
  // Checked before the kind, so a shape with both wrong reports the colour. A missing colour means
  // white.
  if (!Color::FromHex(color.c_str(), shape.color)) {
    why = "colour '" + color + "' is not #RRGGBB or #RRGGBBAA";
    return false;
  }
  // The pointer returned refers into `j`; null means the key is missing and `why` has been set.
  auto need = [&](const char* key) -> const json* {
    auto it = j.find(key);
    if (it == j.end()) {
      why = kind + " needs '" + key + "'";
      return nullptr;
    }
    return &*it;
  };
  auto number = [&](const char* key, float& out) {
    const json* v = need(key);
    if (!v) return false;
    if (!v->is_number()) {
      why = std::string("'") + key + "' must be a number";
      return false;
    }
    out = v->get<float>();
    return true;
  };
  auto vec = [&](const char* key, Vector2& out) {
    const json* v = need(key);
    if (!v) return false;
    if (!ReadVec2(*v, out)) {
      why = std::string("'") + key + "' must be [x, y]";
      return false;
    }
    return true;
  };
  auto points = [&](size_t atLeast) {
    const json* v = need("points");
    if (!v) return false;
    if (!ReadPoints(*v, shape.points) || shape.points.size() < atLeast) {
      why = "'points' must be a list of at least " + std::to_string(atLeast) + " [x, y] pairs";
      return false;
    }
    return true;
  };
  if (kind == "circle") {
    shape.kind = IconSheet::ShapeKind::Circle;
    // The && chain stops at the first failure, so `why` names the first bad key. The radius goes
    // into size.x, where Draw looks for it.
    return vec("center", shape.center) && number("radius", shape.size.x);
  }
  if (kind == "ellipse") {
    shape.kind = IconSheet::ShapeKind::Ellipse;
    return vec("center", shape.center) && vec("radii", shape.size);
  }
  if (kind == "box") {
    shape.kind = IconSheet::ShapeKind::Box;
    shape.radius = j.value("radius", 0.0f);
    return vec("center", shape.center) && vec("size", shape.size);
  }
  if (kind == "polygon") {
    shape.kind = IconSheet::ShapeKind::Polygon;
    return points(3);
  }
  if (kind == "polyline") {
    shape.kind = IconSheet::ShapeKind::Polyline;
    std::string cap = j.value("cap", std::string("round"));
    if (cap != "round" && cap != "butt") {
      why = "cap '" + cap + "' is not round or butt";
      return false;
    }
    shape.roundCap = cap == "round";
    return points(2) && number("width", shape.width);
  }
  if (kind == "ring") {
    shape.kind = IconSheet::ShapeKind::Ring;
    return vec("center", shape.center) && number("radius", shape.size.x) && number("width", shape.width);
  }
  // A missing "shape" key ends up here too, with an empty kind.
  why = "unknown shape '" + kind + "' (circle, ellipse, box, polygon, polyline, ring)";
  return false;
}

}  // namespace

bool IconSheet::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("icon sheet '" + path + "': cannot open the file; inline icons are not drawn");
    // Drops icons from an earlier load, so a failed reload leaves an empty sheet, just as
    // unreadable JSON does.
    _icons.clear();
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadFromText(ss.str(), path);
}

bool IconSheet::LoadFromText(std::string_view text, const std::string& sourceName) {
  _icons.clear();
  // The false turns off parse exceptions; bad JSON comes back as a discarded value, which is
  // tested first below.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("icons") || !root["icons"].is_array()) {
    Debug::LogError("icon sheet '" + sourceName + "': not a JSON object with a list \"icons\"; inline icons are not drawn");
    return false;
  }
  bool ok = true;
  const json& icons = root["icons"];
  for (size_t n = 0; n < icons.size(); ++n) {
    const json& ji = icons[n];
    std::string where = "icon sheet '" + sourceName + "', icons[" + std::to_string(n) + "]";
    if (!ji.is_object() || !ji.contains("index") || !ji["index"].is_number_integer()) {
      Debug::LogError(where + ": needs an integer \"index\"; skipped");
      ok = false;
      continue;
    }
    int index = ji["index"].get<int>();
    if (index < 0 || index >= kMaxIcons) {
      Debug::LogError(where + ": index " + std::to_string(index) + " is outside 0 to " +
                      std::to_string(kMaxIcons - 1) + "; skipped");
      ok = false;
      continue;
    }
    // Shapes mark a slot as taken. An entry skipped for errors does not take its slot, so a later
    // entry with the same index can still fill it.
    if (index < count() && !_icons[index].shapes.empty()) {
      Debug::LogError(where + ": index " + std::to_string(index) + " is used twice; keeping the first");
      ok = false;
      continue;
    }
    Icon icon;
    icon.name = ji.value("name", std::string());
    where += " (" + (icon.name.empty() ? std::to_string(index) : icon.name) + ")";
    // A missing list becomes an empty one and is refused in the same way, since an icon without
    // shapes would look like a gap.
    const json shapes = ji.value("shapes", json::array());
    bool iconOk = shapes.is_array() && !shapes.empty();
    if (!iconOk) Debug::LogError(where + ": needs a non-empty list \"shapes\"; skipped");
    for (size_t s = 0; iconOk && s < shapes.size(); ++s) {
      Shape shape;
      std::string why;
      if (!ReadShape(shapes[s], shape, why)) {
        Debug::LogError(where + ", shapes[" + std::to_string(s) + "]: " + why + "; icon skipped");
        iconOk = false;
        break;
      }
      icon.shapes.push_back(std::move(shape));
    }
    if (!iconOk) {
      ok = false;
      continue;
    }
    // Indices 0 and 5 alone give a table of six slots, with 1 to 4 left as gaps.
    if (index >= count()) _icons.resize(index + 1);
    _icons[index] = std::move(icon);
  }
  return ok;
}

int IconSheet::IndexOf(std::string_view name) const {
  // The lowest index wins when names repeat. The shapes test keeps gaps, whose names are empty,
  // from matching an empty `name`.
  for (int i = 0; i < count(); ++i)
    if (!_icons[i].shapes.empty() && _icons[i].name == name) return i;
  return -1;
}

void IconSheet::Draw(DrawList& list, int index, const Affine2& unitToSpace, const Color& tint) const {
  const Icon* icon = Get(index);
  if (!icon || !list.hasCommand()) return;
  // Saved so that the caller's transform and tint can be put back after the shapes. The transform
  // is replaced by `unitToSpace`, while the tint is multiplied into the one already set.
  const Affine2 saved = list.transform();
  const Color savedTint = list.tint();
  list.SetTransform(unitToSpace);
  list.SetTint(savedTint * tint);
  for (const Shape& s : icon->shapes) {
    switch (s.kind) {
      case ShapeKind::Circle: Shapes::FillCircle(list, s.center, s.size.x, Paint(s.color)); break;
      case ShapeKind::Ellipse: Shapes::FillEllipse(list, s.center, s.size, Paint(s.color)); break;
      case ShapeKind::Box:
        if (s.radius > 0) Shapes::FillRoundedBox(list, s.center, s.size, s.radius, Paint(s.color));
        else Shapes::FillBox(list, s.center, s.size, Paint(s.color));
        break;
      case ShapeKind::Polygon: Shapes::FillPolygon(list, s.points, Paint(s.color)); break;
      case ShapeKind::Polyline:
        Shapes::Polyline(list, s.points, s.width, s.color, s.roundCap ? LineCap::Round : LineCap::Butt);
        break;
      case ShapeKind::Ring: Shapes::StrokeCircle(list, s.center, s.size.x, s.width, s.color); break;
    }
  }
  list.SetTransform(saved);
  list.SetTint(savedTint);
}
