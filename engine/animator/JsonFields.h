// JsonFields: typed reads of JSON members with defaults for the animation
// formats (skeletons, animators). A missing member gives the default quietly;
// a member of the wrong type gives the default and a warning naming the file
// and the member's path ("panel.json: clips.show.curves[1].keys[0].time: ...").
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/keycurve.h"
#include "platform/runtime/math.h"

class JsonFields {
 public:
  JsonFields(std::string sourceName, std::vector<std::string>& warnings)
      : _source(std::move(sourceName)), _warnings(warnings) {}

  // Parses `text`; false with "file: line L, column C: reason" in `error`.
  static bool ParseText(std::string_view text, std::string_view sourceName, nlohmann::json& out, std::string& error);

  void Warn(const std::string& path, const std::string& message);

  float Float(const nlohmann::json& obj, const char* key, const std::string& path, float def);
  int Int(const nlohmann::json& obj, const char* key, const std::string& path, int def);
  bool Bool(const nlohmann::json& obj, const char* key, const std::string& path, bool def);
  std::string String(const nlohmann::json& obj, const char* key, const std::string& path, std::string def);
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels 0..1.
  Color ColorField(const nlohmann::json& obj, const char* key, const std::string& path, Color def);
  bool ReadColor(const nlohmann::json& value, const std::string& path, Color& out);
  // [x0, y0, x1, y1, ...] or [[x0, y0], [x1, y1], ...].
  std::vector<Vector2> Points(const nlohmann::json& obj, const char* key, const std::string& path);
  // A curve name ("linear", "stepped", "OutQuad"...) or [x1, y1, x2, y2] for a
  // Bezier; linear when missing or unreadable.
  KeyCurve Curve(const nlohmann::json& obj, const char* key, const std::string& path);
  // The member when it is an array / object; null when missing (quietly) or
  // of another type (with a warning).
  const nlohmann::json* Array(const nlohmann::json& obj, const char* key, const std::string& path);
  const nlohmann::json* Object(const nlohmann::json& obj, const char* key, const std::string& path);

  const std::string& source() const { return _source; }

 private:
  const nlohmann::json* Member(const nlohmann::json& obj, const char* key);

  std::string _source;
  std::vector<std::string>& _warnings;
};
