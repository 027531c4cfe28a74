// A small skeleton for the tests: one arm on a root, two slots, a red skin and
// a handful of one-purpose animations; plus a log catcher.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/skeleton.h"

namespace skeltest {

// Many expected numbers in the tests come from here. In the setup pose the arm lies along x from 1
// to 2 with the hand at its end, and "Spin" turns it by 90 degrees in one second. The default mix
// of 0 makes changes cut, except from "Spin" to "Wave". The slot order also counts, since tests
// ask for the arm as slot 0 and the hand as slot 1.
inline const char* kArmJson = R"({
  "type": "SkeletonData",
  "name": "arm",
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 1, "length": 1 },
    { "name": "hand", "parent": "arm", "x": 1 }
  ],
  "slots": [
    { "name": "arm", "bone": "arm", "color": "#00FF00", "attachment": "stick" },
    { "name": "hand", "bone": "hand", "attachment": "dot" }
  ],
  "skins": {
    "default": {
      "arm": { "stick": { "type": "line", "points": [0, 0, 1, 0], "width": 0.2 },
               "other": { "type": "line", "points": [0, 0, 0.5, 0], "width": 0.2 } },
      "hand": { "dot": { "type": "circle", "radius": 0.1 } }
    },
    "red": {
      "arm": { "stick": { "type": "line", "points": [0, 0, 1, 0], "width": 0.2, "color": "#FF0000" } }
    },
    "hat": {
      "hand": { "dot": { "type": "polygon", "points": [0, 0, 0.2, 0, 0.1, 0.2] } }
    }
  },
  "events": { "hit": { "int": 7, "string": "bang" } },
  "mix": { "default": 0, "pairs": [ { "from": "Spin", "to": "Wave", "duration": 0.2 } ] },
  "animations": {
    "Spin": { "bones": { "arm": { "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] } } },
    "Wave": {
      "bones": { "arm": { "rotate": [ { "time": 0, "value": -90 }, { "time": 0.5, "value": -90 } ] } },
      "events": [ { "time": 0.25, "name": "hit" } ]
    },
    "Eased": { "bones": { "arm": { "rotate": [ { "time": 0, "value": 0, "curve": "InQuad" }, { "time": 1, "value": 100 } ] } } },
    "Stepped": { "bones": { "arm": { "rotate": [ { "time": 0, "value": 0, "curve": "stepped" }, { "time": 1, "value": 100 } ] } } },
    "Slide": { "bones": { "hand": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 0, "y": 2 } ],
                                    "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 3, "y": 1 } ] } } },
    "Blush": { "duration": 1, "slots": { "arm": { "color": [ { "time": 0, "color": "#FF0000" } ],
                                                  "attachment": [ { "time": 0.5, "name": "other" } ] } } },
    "Hide": { "duration": 1, "slots": { "hand": { "attachment": [ { "time": 0, "name": null } ] } } },
    "Menu Movement/Walk": { "duration": 0.4, "bones": { "arm": { "rotate": [ { "time": 0, "value": 10 } ] } } }
  }
})";

// Parses the text under the name "arm.json", which is why expected warnings begin with it. A
// failed parse is reported with EXPECT, because the ASSERT macros cannot be used in a function
// that returns a value, and null is returned.
inline std::unique_ptr<SkeletonData> ParseOrFail(const char* json, std::vector<std::string>* warningsOut = nullptr) {
  std::string error;
  std::vector<std::string> warnings;
  auto data = SkeletonData::Parse(json, "arm.json", error, warnings);
  EXPECT_TRUE(data) << error;
  // A caller that passes a list gets the warnings and judges them itself. For all others a single
  // warning fails the test.
  if (warningsOut) *warningsOut = warnings;
  else EXPECT_TRUE(warnings.empty()) << warnings.front();
  return data;
}

// Collects warnings for the life of the test and keeps them off stderr.
class LogCatcher {
 public:
  LogCatcher() {
    Debug::SetQuiet(true);
    // The sink holds a pointer to this object, so it must not stay registered longer than the
    // object lives. The returned id is what the destructor needs to remove it.
    _id = Debug::AddSink([this](LogLevel level, std::string_view text) {
      // Everything except Info is kept. The text arrives as a view and is copied into a string of
      // its own, so it can still be read after the log call has returned.
      if (level != LogLevel::Info) lines.emplace_back(text);
    });
  }
  ~LogCatcher() {
    Debug::RemoveSink(_id);
    Debug::SetQuiet(false);
  }
  bool Contains(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Open to the tests, so that they can also check that nothing was logged and show the first line
  // when something was.
  std::vector<std::string> lines;

 private:
  int _id = 0;
};

}  // namespace skeltest
