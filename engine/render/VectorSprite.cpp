/*
 * Turns the JSON text of a vector sprite into a list of checked shapes and measures how far they
 * reach. Parse walks the "shapes" list and gives each entry its own ShapeReader; a shape with a
 * bad field is dropped with a warning while the others are kept. The accepted shapes go through
 * SetShapes, which also computes the reach used for culling and takes a new revision number for
 * caches. Only a document that yields no shape at all fails as a whole.
 */
#include "platform/runtime/render/VectorSprite.h"

#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Scenes are parsed on a loading thread; a sprite may be too.
std::atomic<uint64_t> gRevisions{0};

struct KindName {
  VectorShapeKind kind;
  const char* name;
};
// The names are matched exactly, including case, and the same table supplies the list shown in
// error messages, so a new kind needs its row here.
constexpr KindName kKinds[] = {
    {VectorShapeKind::Box, "Box"},           {VectorShapeKind::RoundedBox, "RoundedBox"},
    {VectorShapeKind::Circle, "Circle"},     {VectorShapeKind::Ellipse, "Ellipse"},
    {VectorShapeKind::Polygon, "Polygon"},   {VectorShapeKind::Capsule, "Capsule"},
    {VectorShapeKind::Polyline, "Polyline"},
};

std::string KindList() {
  std::string s;
  for (const KindName& k : kKinds) s += (s.empty() ? "" : ", ") + std::string(k.name);
  return s;
}

// Reads the fields of one shape object; the first problem stops it, with
// the field named in `field` and what is wrong in `why`.
class ShapeReader {
 public:
  // Keeps a reference to the JSON, which must outlive the reader. The read methods return false on
  // a problem after recording it through Fail. Unless noted, an absent key counts as success and
  // leaves `out` at the default it already holds.
  explicit ShapeReader(const json& j) : _j(j) {}
  std::string field, why;

  bool Has(const char* key) const { return _j.contains(key); }

  // `above` makes the minimum exclusive: with min 0, a radius of 0 is refused but an outlineWidth
  // of 0 is accepted.
  bool Number(const char* key, float& out, float min, bool above) {
    auto it = _j.find(key);
    if (it == _j.end()) return true;
    if (!it->is_number()) return Fail(key, "must be a number");
    float v = it->get<float>();
    // Tested after the conversion to float, so a number too large for a float is caught here as
    // infinite.
    if (!std::isfinite(v) || v < min || (above && v == min))
      return Fail(key, std::string("must be a number ") + (above ? "above " : "of at least ") + Short(min));
    out = v;
    return true;
  }
  bool AnyNumber(const char* key, float& out) {
    auto it = _j.find(key);
    if (it == _j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<float>())) return Fail(key, "must be a number");
    out = it->get<float>();
    return true;
  }
  bool Bool(const char* key, bool& out) {
    auto it = _j.find(key);
    if (it == _j.end()) return true;
    if (!it->is_boolean()) return Fail(key, "must be true or false");
    out = it->get<bool>();
    return true;
  }
  // Reports only true or false, because the caller knows which key or list index to name in the
  // message.
  bool Point(const json& j, Vector2& out) const {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
  }
  bool Vec(const char* key, Vector2& out) {
    auto it = _j.find(key);
    if (it == _j.end()) return true;
    if (!Point(*it, out)) return Fail(key, "must be [x, y]");
    return true;
  }
  bool Size(const char* key, Vector2& out) {
    if (!Vec(key, out)) return false;
    // Written as a negated "both above 0" and run even when the key is absent, so it then tests
    // the value already in `out`.
    if (!(out.x > 0 && out.y > 0)) return Fail(key, "must have a width and height above 0");
    return true;
  }
  // A single number scales both axes, so 2 means (2, 2). Negative values pass and mirror the
  // shape; 0 is refused because it would flatten it.
  bool Scale(const char* key, Vector2& out) {
    auto it = _j.find(key);
    if (it == _j.end()) return true;
    if (it->is_number())
      out = Vector2(it->get<float>());
    else if (!Point(*it, out))
      return Fail(key, "must be a number or [x, y]");
    if (!(std::isfinite(out.x) && std::isfinite(out.y)) || out.x == 0 || out.y == 0) return Fail(key, "must not be 0");
    return true;
  }
  // Here an absent key is a failure, since a shape made of points has nothing to draw without
  // them. A bad entry is named by its index, as in points[2].
  bool Points(const char* key, std::vector<Vector2>& out, size_t least) {
    auto it = _j.find(key);
    if (it == _j.end()) return Fail(key, "is missing");
    if (!it->is_array()) return Fail(key, "must be a list of [x, y]");
    out.clear();
    for (size_t i = 0; i < it->size(); ++i) {
      Vector2 p;
      if (!Point((*it)[i], p)) return Fail(std::string(key) + "[" + std::to_string(i) + "]", "must be [x, y]");
      out.push_back(p);
    }
    if (out.size() < least)
      return Fail(key, "has " + std::to_string(out.size()) + " points, needs at least " + std::to_string(least));
    return true;
  }
  bool Colour(const char* key, Color& out) { return ColourOf(_j, key, key, out); }
  // `key` is looked up in `j`, while `name` is what the message shows: "top" inside the gradient
  // object is reported as gradient.top.
  bool ColourOf(const json& j, const char* key, const std::string& name, Color& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string() || !Color::FromHex(it->get<std::string>().c_str(), out))
      return Fail(name, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return true;
  }
  bool Gradient(VectorShape& s) {
    auto it = _j.find("gradient");
    if (it == _j.end()) return true;
    if (!it->is_object() || !it->contains("top") || !it->contains("bottom"))
      return Fail("gradient", "must be {\"top\": colour, \"bottom\": colour}");
    // The presence of a gradient object is what turns the gradient on; the fill colour may still
    // be given but is then not used for painting.
    s.useGradient = true;
    return ColourOf(*it, "top", "gradient.top", s.gradientTop) &&
           ColourOf(*it, "bottom", "gradient.bottom", s.gradientBottom);
  }
  // Returns false so that a reader can record the problem and leave in one statement.
  bool Fail(std::string name, std::string problem) {
    field = std::move(name);
    why = std::move(problem);
    return false;
  }

 private:
  // std::to_string writes six decimals; the trailing zeros and then a bare point are cut, so
  // 0.500000 becomes 0.5 and 0.000000 becomes 0.
  static std::string Short(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  const json& _j;
};

// Keys each shape may have; anything else is most likely a typo.
constexpr const char* kShapeKeys[] = {"shape",        "position", "rotation", "scale",   "size",        "radius",
                                      "cornerRadius", "points",   "from",     "to",      "width",       "roundCaps",
                                      "closed",       "fill",     "gradient", "outline", "outlineWidth"};
// One list serves all kinds, so a key that belongs to another kind, such as radius on a Box,
// counts as known.
bool KnownKey(const std::string& k) {
  for (const char* key : kShapeKeys)
    if (k == key) return true;
  return false;
}

// Fills `s` in two steps, first the fields common to all kinds, then those of its own kind. On
// false `s` may be half filled and must be discarded, and `r` holds the first problem met.
bool ReadShape(const json& j, VectorShape& s, ShapeReader& r) {
  if (!j.is_object()) return r.Fail("", "must be an object with a \"shape\"");
  auto kind = j.find("shape");
  if (kind == j.end() || !kind->is_string()) return r.Fail("shape", "is missing (one of " + KindList() + ")");
  bool found = false;
  for (const KindName& k : kKinds)
    if (kind->get<std::string>() == k.name) {
      s.kind = k.kind;
      found = true;
    }
  if (!found) return r.Fail("shape", "'" + kind->get<std::string>() + "' is not one of " + KindList());

  if (!r.Vec("position", s.position) || !r.AnyNumber("rotation", s.rotation) || !r.Scale("scale", s.scale) ||
      !r.Colour("fill", s.fill) || !r.Gradient(s) || !r.Colour("outline", s.outline) ||
      !r.Number("outlineWidth", s.outlineWidth, 0, false))
    return false;
  switch (s.kind) {
    case VectorShapeKind::Box:
    case VectorShapeKind::Ellipse:
      return r.Size("size", s.size);
    case VectorShapeKind::RoundedBox:
      return r.Size("size", s.size) && r.Number("cornerRadius", s.cornerRadius, 0, false);
    case VectorShapeKind::Circle:
      return r.Number("radius", s.radius, 0, true);
    case VectorShapeKind::Polygon:
      return r.Points("points", s.points, 3);
    case VectorShapeKind::Capsule:
      // Vec accepts an absent key, so the two required ends are tested first. With both absent,
      // "from" is the one reported.
      if (!r.Has("from") || !r.Has("to")) return r.Fail(r.Has("from") ? "to" : "from", "is missing");
      return r.Vec("from", s.from) && r.Vec("to", s.to) && r.Number("radius", s.radius, 0, true);
    case VectorShapeKind::Polyline:
      // A line is drawn in one colour without an outline, so these fields are refused rather than
      // ignored. An explicit outlineWidth of 0 still passes.
      if (r.Has("gradient")) return r.Fail("gradient", "a Polyline has one colour, \"fill\"");
      if (s.outlineWidth > 0) return r.Fail("outlineWidth", "a Polyline has no outline");
      return r.Points("points", s.points, 2) && r.Number("width", s.width, 0, true) &&
             r.Bool("roundCaps", s.roundCaps) && r.Bool("closed", s.closed);
  }
  return true;
}

// The shape's corners (or the box around its curves) in its own coordinates.
std::vector<Vector2> Outline(const VectorShape& s) {
  auto box = [](Vector2 h) { return std::vector<Vector2>{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}; };
  switch (s.kind) {
    case VectorShapeKind::Box:
    case VectorShapeKind::RoundedBox:
    case VectorShapeKind::Ellipse:
      return box(s.size * 0.5f);
    case VectorShapeKind::Circle:
      return box(Vector2(s.radius));
    case VectorShapeKind::Polygon:
    case VectorShapeKind::Polyline:
      return s.points;
    case VectorShapeKind::Capsule: {
      Vector2 r(s.radius);
      // The corners of the squares around the two end circles; the stadium lies within their hull,
      // whatever direction the segment has.
      return {s.from - r,
              s.from + r,
              s.to - r,
              s.to + r,
              {s.from.x - r.x, s.from.y + r.y},
              {s.from.x + r.x, s.from.y - r.y},
              {s.to.x - r.x, s.to.y + r.y},
              {s.to.x + r.x, s.to.y - r.y}};
    }
  }
  return {};
}

}  // namespace

// Reach is the largest distance from the origin on each axis over all padded outlines, in unit
// space. Example: a 1 by 1 box at (0.2, 0) with outline width 0.1 has pad 0.2, so its reach is
// (0.9, 0.7).
void VectorSprite::SetShapes(std::vector<VectorShape> shapes) {
  _shapes = std::move(shapes);
  // fetch_add returns the old value, so numbering starts at 1 and no two calls share a number,
  // even across sprites and threads. Relaxed order is enough because only uniqueness matters.
  _revision = gRevisions.fetch_add(1, std::memory_order_relaxed) + 1;
  // Starts at half the unit box, so small shapes never make the reach smaller than the sprite's
  // nominal size.
  _reach = {0.5f, 0.5f};
  for (const VectorShape& s : _shapes) {
    const float a = s.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
    // Strokes reach half their width past the outline, and a mitred corner
    // up to four times that (the mitre limit of the shapes).
    const float pad = (s.kind == VectorShapeKind::Polyline ? s.width * 0.5f : s.outlineWidth * 2.0f);
    for (Vector2 p : Outline(s)) {
      for (Vector2 d : {Vector2(-pad, -pad), Vector2(pad, -pad), Vector2(pad, pad), Vector2(-pad, pad)}) {
        // The pad is added before the scale because strokes are scaled along with their shape.
        // Scale, rotate, move must stay the order AppendVectorSprite uses, or culling would
        // measure a different place than is drawn.
        Vector2 q = (p + d) * s.scale;
        q = Vector2(cs * q.x - sn * q.y, sn * q.x + cs * q.y) + s.position;
        _reach = glm::max(_reach, glm::abs(q));
      }
    }
  }
}

// Returns null with `error` set when nothing can be drawn. Smaller problems go to `warnings`, and
// the sprite is still returned.
std::unique_ptr<VectorSprite> VectorSprite::Parse(std::string_view text, const std::string& path, std::string& error,
                                                  std::vector<std::string>& warnings) {
  // The last argument turns exceptions off; bad text comes back as a discarded value instead.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  for (auto& [key, value] : doc.items())
    if (key != "type" && key != "name" && key != "shapes")
      warnings.push_back(path + ": unknown key '" + key + "' (expected \"type\", \"name\", \"shapes\")");
  auto list = doc.find("shapes");
  if (list == doc.end() || !list->is_array()) {
    error = "\"shapes\" must be a list of shapes";
    return nullptr;
  }
  auto sprite = std::make_unique<VectorSprite>();
  if (auto n = doc.find("name"); n != doc.end() && n->is_string()) sprite->SetName(n->get<std::string>());
  std::vector<VectorShape> shapes;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& j = (*list)[i];
    const std::string where = path + ": shapes[" + std::to_string(i) + "]";
    VectorShape s;
    ShapeReader r(j);
    if (!ReadShape(j, s, r)) {
      // Reads like "sprites/a.json: shapes[2].radius: must be a number above 0; shape left out".
      // The field is empty when the entry is not an object.
      warnings.push_back(where + (r.field.empty() ? "" : "." + r.field) + ": " + r.why + "; shape left out");
      continue;
    }
    // An unknown key only warns; the shape is kept.
    for (auto& [key, value] : j.items())
      if (!KnownKey(key)) warnings.push_back(where + ": unknown key '" + key + "'");
    shapes.push_back(std::move(s));
  }
  sprite->SetShapes(std::move(shapes));
  // Tested after reading, so it covers both an empty list and one whose shapes were all refused.
  if (sprite->_shapes.empty()) {
    error = list->empty() ? "\"shapes\" is empty: nothing to draw" : "no shape could be read";
    return nullptr;
  }
  return sprite;
}
