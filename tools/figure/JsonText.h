// JsonText: writes the generator's JSON the way people read it. Short arrays
// and objects (a key, a point list, an attachment) stay on one line; longer
// ones open up one entry per line. Numbers are written with at most four
// decimals, so the same figure always gives the same bytes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace figure {

using Json = nlohmann::ordered_json;

// The whole document, ending with a newline.
std::string FormatJson(const Json& value);

// `value` rounded to `decimals` places (a tidy number for the files).
double Round(double value, int decimals = 3);

}  // namespace figure
