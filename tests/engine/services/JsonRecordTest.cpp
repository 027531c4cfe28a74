// The JSON value parser and the record reader: members mapped by name, missing
// ones read as zero, members that cannot be read left as they were with a
// warning that names the key and the member, hostile documents refused
// without a crash.
#include <gtest/gtest.h>

#include "platform/remote_config.h"
#include "tests/engine/services/LogCapture.h"

namespace {
// Checks JSON handling at two levels: reading and writing a whole record through JsonUtility, and
// parsing and dumping loose values through JsonData. Sample is the record, and its Fields method
// is the one list of names and members that reading and writing share. The record tests keep a
// LogCapture alive around each call, because a member that cannot be read shows up as a warning,
// not as a failed result. Only text that is no record at all gives an empty result.
struct Sample {
  int count = 0;
  bool on = false;
  float seconds = 0;
  std::string label;

  // The visitor gets each member by reference and decides whether to fill it or write it out. The
  // order here is the order ToJson writes, and a member not listed would be neither read nor
  // written.
  template <class V> void Fields(V& v) {
    v("count", count);
    v("on", on);
    v("seconds", seconds);
    v("label", label);
  }
};
}  // namespace

TEST(JsonRecord, MembersMapByNameInAnyOrderAndMissingOnesReadAsZero) {
  LogCapture log;
  auto r = JsonUtility::FromJson<Sample>(R"({"seconds": 0.25, "extra": [1, 2], "count": 7})", "sample");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->count, 7);
  EXPECT_FALSE(r->on) << "missing member reads as false";
  EXPECT_FLOAT_EQ(r->seconds, 0.25f);
  EXPECT_EQ(r->label, "");
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << "unknown members are not a problem:\n" << log.Dump();
}

TEST(JsonRecord, WrongTypeIsTreatedAsMissingWithAWarningNamingKeyAndMember) {
  struct Case {
    const char* text;
    const char* member;
    Sample expected;
  };
  // The limits behind the numbers: 3000000000 is above the int maximum of 2147483647, and 1e300 is
  // above the float maximum of about 3.4e38. A null counts as unreadable, not as missing, so it
  // warns too.
  const Case cases[] = {
      {R"({"count": "30", "on": true})", "count", {0, true, 0, ""}},
      {R"({"count": 2.5})", "count", {0, false, 0, ""}},
      {R"({"count": 3000000000})", "count", {0, false, 0, ""}},
      {R"({"on": 1, "count": 4})", "on", {4, false, 0, ""}},
      {R"({"seconds": "1.0"})", "seconds", {0, false, 0, ""}},
      {R"({"seconds": 1e300})", "seconds", {0, false, 0, ""}},
      {R"({"label": null})", "label", {0, false, 0, ""}},
      {R"({"label": {"zh": "关卡"}})", "label", {0, false, 0, ""}},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that warnings from earlier cases are not counted again.
    LogCapture log;
    // No current record is passed, so a member left as it was shows zero, just like a missing one.
    // The next test tells the two apart.
    auto r = JsonUtility::FromJson<Sample>(c.text, "inter_ad_config");
    ASSERT_TRUE(r.has_value()) << c.text;
    EXPECT_EQ(r->count, c.expected.count) << c.text;
    EXPECT_EQ(r->on, c.expected.on) << c.text;
    EXPECT_EQ(r->seconds, c.expected.seconds) << c.text;
    EXPECT_EQ(r->label, c.expected.label) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"inter_ad_config\"", std::string("\"") + c.member + "\""}), 1)
        << c.text << "\n" << log.Dump();
  }
}

TEST(JsonRecord, AMemberThatCannotBeReadKeepsTheCurrentValueAMissingOneReadsAsZero) {
  LogCapture log;
  const Sample current{5, true, 0.5f, "关卡"};
  // Starting from nonzero values separates the outcomes: "count" is present but is text, so 5
  // stays; "on" and "label" are absent, so they are reset although the current record had values
  // for them.
  auto r = JsonUtility::FromJson<Sample>(R"({"count": "3", "seconds": 2})", "reward_config", current);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->count, 5) << "kept";
  EXPECT_FLOAT_EQ(r->seconds, 2.0f) << "read";
  EXPECT_FALSE(r->on) << "missing";
  EXPECT_EQ(r->label, "") << "missing";
  EXPECT_EQ(log.Count(LogLevel::Warning, {"\"reward_config\"", "\"count\"", "stays as it was"}), 1) << log.Dump();
}

TEST(JsonRecord, WholeNumbersWrittenWithAFractionStillReadAsIntegers) {
  LogCapture log;
  // 23.0 has no fractional part and fits an int, unlike the 2.5 refused above.
  auto r = JsonUtility::FromJson<Sample>(R"({"count": 23.0, "seconds": 1})", "k");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->count, 23);
  EXPECT_FLOAT_EQ(r->seconds, 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0);
}

TEST(JsonRecord, TextThatIsNoRecordYieldsNothing) {
  struct Case {
    std::string text;
    bool warns;
  };
  const Case cases[] = {
      {"", false},  // a key with no value at all: quiet
      {"  \n", false},
      {"{\"count\": ", true},
      {"[1, 2]", true},
      {"42", true},
      {"{} trailing", true},
      {std::string(100000, '['), true},  // too deep: refused, not a stack overflow
  };
  for (const Case& c : cases) {
    LogCapture log;
    // The text is cut to 20 characters in the message, since one case is 100000 brackets long.
    EXPECT_FALSE(JsonUtility::FromJson<Sample>(c.text, "loading_config").has_value()) << c.text.substr(0, 20);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"loading_config\""}), c.warns ? 1 : 0) << c.text.substr(0, 20) << "\n"
                                                                                     << log.Dump();
  }
}

TEST(JsonRecord, WriterAndReaderAreSymmetric) {
  Sample s{5, true, 0.5f, "关卡 3"};
  const std::string text = JsonUtility::ToJson(s);
  // 0.5 is exact in binary, so comparing the text does not depend on how floats are rounded.
  EXPECT_EQ(text, R"({"count":5,"on":true,"seconds":0.5,"label":"关卡 3"})") << "declaration order, compact";
  auto back = JsonUtility::FromJson<Sample>(text, "k");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->count, 5);
  EXPECT_TRUE(back->on);
  EXPECT_FLOAT_EQ(back->seconds, 0.5f);
  EXPECT_EQ(back->label, "关卡 3");
}

TEST(JsonData, ParsesInDocumentOrderAndReportsWhereItFailed) {
  auto d = JsonData::Parse(R"({"b": 1, "a": [true, null, -2, 18446744073709551615, "x"], "b": 2})");
  ASSERT_TRUE(d.has_value());
  // Both "b" entries stay in the list, hence three members; it is Find that picks the later one.
  ASSERT_EQ(d->members().size(), 3u);
  EXPECT_EQ(d->members()[0].first, "b");
  EXPECT_EQ(d->members()[1].first, "a");
  EXPECT_EQ(d->Find("b")->AsInteger(), 2) << "the last of duplicate names counts";
  const auto& items = d->Find("a")->items();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].kind(), JsonData::Kind::Bool);
  EXPECT_TRUE(items[1].isNull());
  EXPECT_EQ(items[2].AsInteger(), -2);
  // 18446744073709551615 is 2^64 - 1, above the signed 64-bit maximum, so it is kept as a Number
  // instead of being refused.
  EXPECT_EQ(items[3].kind(), JsonData::Kind::Number) << "beyond 64-bit integers";

  std::string error;
  EXPECT_FALSE(JsonData::Parse("{\n  \"a\": tru }", &error).has_value());
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  // One bracket too many must be refused for its depth, not for the missing closing brackets. The
  // last check shows that exactly kMaxDepth levels are still accepted.
  EXPECT_FALSE(JsonData::Parse(std::string(JsonData::kMaxDepth + 1, '['), &error).has_value());
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  EXPECT_TRUE(JsonData::Parse(std::string(JsonData::kMaxDepth, '[') + std::string(JsonData::kMaxDepth, ']')));
}

TEST(JsonData, DumpNeverThrowsOnBrokenTextOrNumbers) {
  JsonData o = JsonData::MakeObject();
  o.Set("cut", JsonData::MakeString(std::string("\xE5\x85", 2)));  // half of a Chinese character
  o.Set("nan", JsonData::MakeNumber(std::nan("")));
  o.Set("quote", JsonData::MakeString("a\"b\n"));
  const std::string text = o.Dump();
  auto back = JsonData::Parse(text);
  ASSERT_TRUE(back.has_value()) << text;
  // JSON has no way to write NaN, so the dump puts null in its place.
  EXPECT_TRUE(back->Find("nan")->isNull());
  EXPECT_EQ(back->Find("quote")->AsString(), "a\"b\n");
  // Only the kind is checked; what replaces the broken bytes is left open.
  EXPECT_EQ(back->Find("cut")->kind(), JsonData::Kind::String);
}
