// Reading skeleton files: the shipped test figure, and broken files that must
// report where they are wrong and keep everything else.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SkeletonTestSupport.h"

using skeltest::ParseOrFail;

// The file is read straight from the content folder and handed to Parse, without the asset
// database, so a failure here lies in the file or in the reader.
TEST(SkeletonData, TestFigureLoadsCleanlyWithIdleAndRun) {
  std::ifstream in(std::string(ZK_SOURCE_CONTENT_DIR) + "/skeletons/testfigure.json");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::vector<std::string> warnings;
  auto data = SkeletonData::Parse(text.str(), "testfigure.json", error, warnings);
  ASSERT_TRUE(data) << error;
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  ASSERT_NE(data->FindAnimation("Idle1"), nullptr);
  ASSERT_NE(data->FindAnimation("Run"), nullptr);
  EXPECT_FLOAT_EQ(data->FindAnimation("Run")->duration, 0.6f);
  EXPECT_NE(data->defaultSkin(), nullptr);
  EXPECT_NE(data->FindSkin("Skin2"), nullptr);
  EXPECT_FLOAT_EQ(data->GetMix("Idle1", "Run"), 0.15f);
  // "Run" to "Run" has no pair of its own, so the lookup falls back to the default.
  EXPECT_FLOAT_EQ(data->GetMix("Run", "Run"), 0.1f);  // the default mix

  // Every setup attachment exists, so the figure draws whole.
  Skeleton figure(*data);
  // No animation has been applied, so each slot still shows the attachment named in its setup pose
  // and worn from the default skin.
  for (size_t i = 0; i < figure.slots().size(); ++i)
    EXPECT_NE(figure.GetAttachment(static_cast<int>(i)), nullptr) << figure.slots()[i].data->name;
}

TEST(SkeletonData, FolderNamesAreOrdinaryAnimationNames) {
  auto data = ParseOrFail(skeltest::kArmJson);
  // The slash is part of the name. The lookup takes the whole string and does not split it into
  // folders.
  const Animation* walk = data->FindAnimation("Menu Movement/Walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_FLOAT_EQ(walk->duration, 0.4f);
}

TEST(SkeletonData, DurationIsTheLastKeyUnlessGivenLonger) {
  auto data = ParseOrFail(skeltest::kArmJson);
  EXPECT_FLOAT_EQ(data->FindAnimation("Spin")->duration, 1.0f);
  EXPECT_FLOAT_EQ(data->FindAnimation("Hide")->duration, 1.0f);  // keys at 0, duration given
}

// These faults leave nothing usable, so Parse returns null and puts the reason in error instead of
// adding a warning.
TEST(SkeletonData, NotJsonOrNoBonesFailsWithTheFileName) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"{ \"bones\": [ { \"name\": \"root\" } ", "not valid JSON"},
      {"[1, 2]", "top level must be an object"},
      {"{ \"bones\": [] }", "at least one bone"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_EQ(SkeletonData::Parse(c.text, "broken.json", error, warnings), nullptr) << c.text;
    // The name is the one passed to Parse. No such file is opened.
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

// One text holds a fault of each kind next to parts that are sound. Each fault must give a warning
// that starts with the file name and the path to the bad value, and the sound parts must still
// load.
TEST(SkeletonData, BrokenPartsAreReportedWithTheirPathAndSkipped) {
  const char* json = R"({
    "bones": [ { "name": "root" }, { "name": "arm", "parent": "nobody", "x": "far" }, { "rotation": 4 } ],
    "slots": [ { "name": "arm", "bone": "arm", "color": "purple" }, { "name": "ghost", "bone": "missing" } ],
    "skins": { "default": { "arm": { "a": { "type": "spline" }, "b": { "type": "line", "points": [0, 0, 1, 0] } } } },
    "animations": {
      "Bad": { "bones": { "arm": { "rotate": [ { "time": 1, "value": 1 }, { "time": 0.5, "value": 2 } ],
                                   "twist": [] } },
               "events": [ { "time": 0.1, "name": "unknown" } ] }
    }
  })";
  std::vector<std::string> warnings;
  // Handing over a list tells ParseOrFail that warnings are expected. Without it they would fail
  // the test.
  auto data = ParseOrFail(json, &warnings);
  ASSERT_TRUE(data);
  const char* expected[] = {
      "arm.json: bones[1].parent",  // hangs on the root instead
      "arm.json: bones[1].x",       // a string where a number belongs
      "arm.json: bones[2].name",    // no name: skipped
      "arm.json: slots[0].color",
      "arm.json: slots[1].bone",
      "arm.json: skins.default.arm.a.type",
      "arm.json: animations.Bad.bones.arm.rotate[1].time",  // goes back in time
      "arm.json: animations.Bad.bones.arm.twist",
      "arm.json: animations.Bad.events[0].name",
  };
  for (const char* e : expected) {
    bool found = false;
    // rfind with position 0 can match only at the start, so this asks whether the warning begins
    // with the path. The order of the warnings and the rest of their wording are left open.
    for (const auto& w : warnings) found = found || w.rfind(e, 0) == 0;
    EXPECT_TRUE(found) << "no warning starting with " << e;
  }
  // What was readable is kept.
  ASSERT_NE(data->FindBone("arm"), nullptr);
  // Index 0 is the root, which takes in a bone whose parent is not found.
  EXPECT_EQ(data->FindBone("arm")->parent, 0);
  // The unreadable x is replaced by 0 while the bone itself is kept.
  EXPECT_FLOAT_EQ(data->FindBone("arm")->x, 0.0f);
  ASSERT_NE(data->FindSlot("arm"), nullptr);
  EXPECT_EQ(data->FindSlot("arm")->color, Color::White());
  EXPECT_EQ(data->FindSlot("ghost"), nullptr);
  // One bad attachment does not take its neighbour along: "b" is there and "a" is not.
  EXPECT_NE(data->defaultSkin()->Find(data->FindSlot("arm")->index, "b"), nullptr);
  EXPECT_EQ(data->defaultSkin()->Find(data->FindSlot("arm")->index, "a"), nullptr);
  ASSERT_NE(data->FindAnimation("Bad"), nullptr);
  // "arm" is the only bone this animation moves, so its keys are in the first entry. The key at
  // time 1 stays, and the one at 0.5 that follows it is dropped.
  EXPECT_EQ(data->FindAnimation("Bad")->bones.at(0).rotate.size(), 1u);
}
