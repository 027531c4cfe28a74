// Reading content JSON safely: a parse that refuses documents nested too deep
// for the code that walks them, a number check for float fields, and short,
// flat excerpts of bad values for messages (a value from a file may be a
// million brackets deep; a message never prints more than a line of it).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

// Deeper than any hand-made scene, prefab, asset or replay needs (an object
// tree of 64 levels takes about 130), far below what would exhaust a stack.
inline constexpr int kMaxContentJsonDepth = 512;

// Parses one JSON document. False with the reason (the parser's line and
// column, or the nesting limit) when it is not valid JSON or is nested deeper
// than `maxDepth` arrays and objects.
bool ParseContentJson(std::string_view text, nlohmann::json& out, std::string& why,
                      int maxDepth = kMaxContentJsonDepth);

// A number a float holds without becoming infinity (JSON's 1e39 does not).
bool FitsFloat(double d);

// At most about 60 bytes of `j` on one line: scalars as written (long strings
// cut), containers with their first scalar members and "..." for the rest.
std::string JsonExcerpt(const nlohmann::json& j);
