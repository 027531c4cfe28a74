// Calendar arithmetic and the culture date text the store keeps dates in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <limits>

#include "platform/runtime/datetime.h"

namespace {

// An unknown name is recorded as a non-fatal failure and the invariant culture is returned, so the
// caller still gets a valid reference and the remaining cases run.
const Culture& Named(const char* name) {
  const Culture* c = Culture::Find(name);
  EXPECT_NE(c, nullptr) << name;
  return c ? *c : Culture::Invariant();
}

// Builds the text from the single fields instead of calling ToString, so a failure message stays
// readable when the formatter under test is what broke. The text takes 19 characters plus the
// terminator for a four-digit year.
std::string Describe(const DateTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                t.Second());
  return text;
}

// Keeps the process-wide culture as the test found it.
class CultureTest : public testing::Test {
 protected:
  // Stores the name as a string of its own, so the value outlives the later SetCurrent calls.
  void SetUp() override { _saved = Culture::Current().Name(); }
  // gtest runs TearDown after a failed ASSERT in the test body too, so an early exit cannot leave
  // zh-CN current for later tests.
  void TearDown() override { Culture::SetCurrent(_saved); }
  std::string _saved;
};

// One moment with its exact text in three cultures. Each text is used in both directions, so it
// must be the written form and not merely one the parser accepts.
struct TextCase {
  DateTime value;
  const char* enUs;
  const char* zhCn;
  const char* invariant;
};

TEST(CultureDateText, WritesTheGeneralPatternAndReadsItBack) {
  // The rows sit where the patterns differ. In en-US both midnight and noon print hour 12 and only
  // AM or PM tells them apart: 0:30 becomes 12:30:00 AM and 13:01 becomes 1:01:00 PM. zh-CN leaves
  // month, day and hour unpadded, while invariant pads them to two digits. Minutes, seconds and
  // the four-digit year are padded in the three of them, as year 1 shows with 0001.
  const std::vector<TextCase> cases = {
      {DateTime(2026, 12, 31, 23, 59, 59), "12/31/2026 11:59:59 PM", "2026/12/31 23:59:59", "12/31/2026 23:59:59"},
      {DateTime(2027, 1, 1), "1/1/2027 12:00:00 AM", "2027/1/1 0:00:00", "01/01/2027 00:00:00"},
      {DateTime(2026, 6, 15, 12, 0, 0), "6/15/2026 12:00:00 PM", "2026/6/15 12:00:00", "06/15/2026 12:00:00"},
      {DateTime(2026, 3, 7, 9, 5, 3), "3/7/2026 9:05:03 AM", "2026/3/7 9:05:03", "03/07/2026 09:05:03"},
      {DateTime(2026, 3, 7, 12, 30, 0), "3/7/2026 12:30:00 PM", "2026/3/7 12:30:00", "03/07/2026 12:30:00"},
      {DateTime(2026, 3, 7, 0, 30, 0), "3/7/2026 12:30:00 AM", "2026/3/7 0:30:00", "03/07/2026 00:30:00"},
      {DateTime(2024, 2, 29, 13, 1, 0), "2/29/2024 1:01:00 PM", "2024/2/29 13:01:00", "02/29/2024 13:01:00"},
      {DateTime::MinValue(), "1/1/0001 12:00:00 AM", "0001/1/1 0:00:00", "01/01/0001 00:00:00"},
      {DateTime::MaxValue(), "12/31/9999 11:59:59 PM", "9999/12/31 23:59:59", "12/31/9999 23:59:59"},
  };
  for (const TextCase& c : cases) {
    // Only the first element spells out std::pair. It fixes the element type of the list, and the
    // bare braces after it convert to that type.
    for (const auto& [culture, expected] : {std::pair{"en-US", c.enUs}, {"zh-CN", c.zhCn}, {"invariant", c.invariant}}) {
      EXPECT_EQ(c.value.ToString(Named(culture)), expected) << culture;
      DateTime parsed;
      EXPECT_TRUE(DateTime::TryParse(expected, Named(culture), parsed)) << culture << " " << expected;
      EXPECT_EQ(parsed, c.value) << culture << " " << expected << " read as " << Describe(parsed);
    }
  }
}

struct StepCase {
  const char* what;
  DateTime from;
  // A member pointer lets one table drive AddDays, AddHours, AddMinutes and AddSeconds, so they
  // must share this signature.
  DateTime (DateTime::*add)(int64_t) const;
  int64_t amount;
  DateTime expected;
};

TEST(DateTimeArithmetic, RollsOverMonthsYearsAndLeapDaysAndSurvivesTheText) {
  // Year 2000 has a 29 February because it divides by 400, and 2100 has none because it divides by
  // 100 only. Adding 365 days to 1 January 2024 stops at 31 December, as that year has 366 days,
  // while 2026 rolls into 2027. Steps beyond either end stop at MinValue or MaxValue. The int64_t
  // extremes check that this holds even where converting the amount to seconds would overflow: the
  // largest value times 86400 does not fit in 64 bits.
  const std::vector<StepCase> cases = {
      {"31 December plus one day", DateTime(2026, 12, 31), &DateTime::AddDays, 1, DateTime(2027, 1, 1)},
      {"last second of the year", DateTime(2026, 12, 31, 23, 59, 59), &DateTime::AddSeconds, 1, DateTime(2027, 1, 1)},
      {"1 January minus a minute", DateTime(2027, 1, 1), &DateTime::AddMinutes, -1, DateTime(2026, 12, 31, 23, 59)},
      {"28 February, leap year", DateTime(2024, 2, 28), &DateTime::AddDays, 1, DateTime(2024, 2, 29)},
      {"29 February, leap year", DateTime(2024, 2, 29), &DateTime::AddDays, 1, DateTime(2024, 3, 1)},
      {"28 February, common year", DateTime(2026, 2, 28), &DateTime::AddDays, 1, DateTime(2026, 3, 1)},
      {"28 February, year 2000", DateTime(2000, 2, 28), &DateTime::AddDays, 1, DateTime(2000, 2, 29)},
      {"28 February, year 2100", DateTime(2100, 2, 28), &DateTime::AddDays, 1, DateTime(2100, 3, 1)},
      {"1 March back a day, leap year", DateTime(2024, 3, 1), &DateTime::AddDays, -1, DateTime(2024, 2, 29)},
      {"1 March back a day, common year", DateTime(2026, 3, 1), &DateTime::AddDays, -1, DateTime(2026, 2, 28)},
      {"hours across a month end", DateTime(2026, 1, 31, 22), &DateTime::AddHours, 3, DateTime(2026, 2, 1, 1)},
      {"a leap year of days", DateTime(2024, 1, 1), &DateTime::AddDays, 365, DateTime(2024, 12, 31)},
      {"a common year of days", DateTime(2026, 1, 1), &DateTime::AddDays, 365, DateTime(2027, 1, 1)},
      {"past the last moment", DateTime::MaxValue(), &DateTime::AddSeconds, 1, DateTime::MaxValue()},
      {"before the first moment", DateTime::MinValue(), &DateTime::AddDays, -1, DateTime::MinValue()},
      {"a huge step", DateTime(2026, 1, 1), &DateTime::AddDays, std::numeric_limits<int64_t>::max(), DateTime::MaxValue()},
      {"a huge step back", DateTime(2026, 1, 1), &DateTime::AddHours, std::numeric_limits<int64_t>::min(),
       DateTime::MinValue()},
  };
  for (const StepCase& c : cases) {
    const DateTime got = (c.from.*c.add)(c.amount);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << Describe(got);
    // Sends the result through each culture's text and back, which also covers the clamped first
    // and last moments.
    for (const char* culture : {"en-US", "zh-CN", "invariant"}) {
      DateTime parsed;
      EXPECT_TRUE(DateTime::TryParse(got.ToString(Named(culture)), Named(culture), parsed)) << c.what << " " << culture;
      EXPECT_EQ(parsed, got) << c.what << " " << culture << " " << got.ToString(Named(culture));
    }
  }
}

TEST(DateTimeArithmetic, DifferencesAndOrder) {
  // 29 February lies between these dates, so the gap is two days. The same dates in 2026 are one
  // day apart.
  EXPECT_EQ(DateTime(2024, 3, 1).TotalSecondsSince(DateTime(2024, 2, 28)), 2 * 86400);
  EXPECT_EQ(DateTime(2026, 3, 1).TotalSecondsSince(DateTime(2026, 2, 28)), 86400);
  // The sign follows the receiver: it is negative when the argument is the later moment.
  EXPECT_EQ(DateTime(2026, 1, 1).TotalSecondsSince(DateTime(2026, 1, 1, 0, 0, 30)), -30);
  EXPECT_EQ(DateTime(2027, 1, 1).TotalSecondsSince(DateTime(2026, 1, 1)), 365 * 86400);
  EXPECT_LT(DateTime(2026, 12, 31, 23, 59, 59), DateTime(2027, 1, 1));
  // The earlier moment has the larger day and hour, so a comparison that did not rank the month
  // first would fail here.
  EXPECT_GT(DateTime(2026, 2, 1), DateTime(2026, 1, 31, 23));
  EXPECT_EQ(DateTime(2026, 5, 17, 18, 30, 45).Date(), DateTime(2026, 5, 17));
}

// IsValid reports bad fields, while the constructor accepts them and moves each to the nearest
// allowed value.
TEST(DateTimeFields, OutOfRangeFieldsAreClampedAndReported) {
  EXPECT_FALSE(DateTime::IsValid(2026, 2, 29));
  EXPECT_TRUE(DateTime::IsValid(2024, 2, 29));
  EXPECT_FALSE(DateTime::IsValid(2026, 13, 1));
  EXPECT_FALSE(DateTime::IsValid(2026, 1, 1, 24));
  EXPECT_FALSE(DateTime::IsValid(0, 1, 1));
  // The day limit depends on the year and month, so day 30 becomes 28 here and would become 29 in
  // 2024.
  EXPECT_EQ(DateTime(2026, 2, 30), DateTime(2026, 2, 28));
  // Fields are clamped, not carried over: month 14 becomes 12, day 40 becomes 31, hour 25 becomes
  // 23, and 61 becomes 59 twice. Nothing spills into 2027.
  EXPECT_EQ(DateTime(2026, 14, 40, 25, 61, 61), DateTime(2026, 12, 31, 23, 59, 59));
  EXPECT_EQ(DateTime(2026, 0, 0, -1, -1, -1), DateTime(2026, 1, 1));
}

TEST(DateTimeClock, TodayIsTheMidnightBeforeNow) {
  // Today is read before Now. If midnight passes between the two calls the difference stays
  // positive, whereas the reverse order could make it negative.
  const DateTime today = DateTime::Today();
  const DateTime now = DateTime::Now();
  EXPECT_EQ(today, today.Date());
  EXPECT_GE(now.TotalSecondsSince(today), 0);
  // The bound includes 86400 for that same case: Today taken just before midnight and Now at
  // 00:00:00 of the next day are exactly one day apart.
  EXPECT_LE(now.TotalSecondsSince(today), 86400);
  EXPECT_GE(now.Year(), 2024);
}

TEST(CultureDateText, ReadsTheOtherFormsOfTheSameCulture) {
  struct Accepted {
    const char* culture;
    const char* text;
    DateTime expected;
  };
  // Parsing is looser than writing. The time may be missing, which gives midnight, and so may the
  // seconds, which gives zero. Leading zeros, outer blanks, a lower-case designator and no blank
  // before it are accepted. en-US also takes a 24-hour time without a designator, and invariant
  // takes one although it writes 24-hour text, so 3:04:05 PM reads as 15:04:05.
  const std::vector<Accepted> cases = {
      {"en-US", "12/31/2026", DateTime(2026, 12, 31)},
      {"en-US", "12/31/2026 23:59:59", DateTime(2026, 12, 31, 23, 59, 59)},
      {"en-US", "12/31/2026 11:59 pm", DateTime(2026, 12, 31, 23, 59)},
      {"en-US", "  01/02/2026 03:04:05 AM  ", DateTime(2026, 1, 2, 3, 4, 5)},
      {"en-US", "1/2/2026 3:04:05AM", DateTime(2026, 1, 2, 3, 4, 5)},
      {"zh-CN", "2026/12/31", DateTime(2026, 12, 31)},
      {"zh-CN", "2026/01/02 03:04", DateTime(2026, 1, 2, 3, 4)},
      {"invariant", "1/2/2026 3:04:05 PM", DateTime(2026, 1, 2, 15, 4, 5)},
  };
  for (const Accepted& c : cases) {
    DateTime parsed;
    EXPECT_TRUE(DateTime::TryParse(c.text, Named(c.culture), parsed)) << c.culture << " \"" << c.text << "\"";
    EXPECT_EQ(parsed, c.expected) << c.culture << " \"" << c.text << "\" read as " << Describe(parsed);
  }
}

TEST(CultureDateText, RejectsMalformedTextAndLeavesTheResultAlone) {
  struct Rejected {
    const char* culture;
    const char* text;
  };
  // Field order and the slash belong to the culture, and the year needs exactly four digits. With
  // a designator the hour must be 1 to 12, so 13 PM and 0 AM fail; without one it stops at 23.
  // Minutes need two digits, a lone hour or a trailing colon is no time, and leftover text fails
  // the whole parse. Days are checked against the month, and bad values are refused here, not
  // clamped as in the constructor.
  const std::vector<Rejected> cases = {
      {"en-US", ""},
      {"en-US", "   "},
      {"en-US", "garbage"},
      {"en-US", "2026/12/31 23:59:59"},  // another culture's text
      {"zh-CN", "12/31/2026 11:59:59 PM"},
      {"zh-CN", "2026/12/31 11:59:59 PM"},  // no designators in zh-CN
      {"en-US", "13/1/2026 1:00:00 PM"},
      {"en-US", "2/29/2026 1:00:00 PM"},
      {"en-US", "4/31/2026"},
      {"en-US", "0/1/2026"},
      {"en-US", "12/31/26 11:59:59 PM"},
      {"en-US", "12/31/02026 11:59:59 PM"},
      {"en-US", "12-31-2026 11:59:59 PM"},
      {"en-US", "12/31/2026 13:00:00 PM"},
      {"en-US", "12/31/2026 0:00:00 AM"},
      {"en-US", "12/31/2026 24:00:00"},
      {"en-US", "12/31/2026 11:60:00 PM"},
      {"en-US", "12/31/2026 11:59:60 PM"},
      {"en-US", "12/31/2026 11:5:00 PM"},
      {"en-US", "12/31/2026 11:59:59 XM"},
      {"en-US", "12/31/2026 11:59:59 PM extra"},
      {"en-US", "12/31/202611:59:59 PM"},
      {"en-US", "12/31/2026 11"},
      {"en-US", "12/31/2026 11:59:"},
      {"zh-CN", "2026/12/31 23:59:59 ok"},
      {"zh-CN", "2026/2/30"},
      {"zh-CN", "0000/1/1"},
      {"zh-CN", "2026年12月31日"},
      {"invariant", "12/31/2026T23:59:59"},
  };
  // No field equals a default such as 0 or 1 January, so a parser that cleared or partly filled
  // the result before failing would show.
  const DateTime untouched(2001, 2, 3, 4, 5, 6);
  for (const Rejected& c : cases) {
    DateTime out = untouched;
    EXPECT_FALSE(DateTime::TryParse(c.text, Named(c.culture), out)) << c.culture << " \"" << c.text << "\"";
    EXPECT_EQ(out, untouched) << c.culture << " \"" << c.text << "\"";
  }
}

TEST_F(CultureTest, CurrentCultureDrivesToStringAndTryParse) {
  const DateTime moment(2026, 12, 31, 23, 59, 59);
  ASSERT_TRUE(Culture::SetCurrent("zh-CN"));
  EXPECT_EQ(moment.ToString(), "2026/12/31 23:59:59");
  DateTime parsed;
  EXPECT_TRUE(DateTime::TryParse("2026/12/31 23:59:59", parsed));
  EXPECT_EQ(parsed, moment);
  // The overload without a culture uses the current one, so en-US text fails while zh-CN is set.
  EXPECT_FALSE(DateTime::TryParse("12/31/2026 11:59:59 PM", parsed));

  // Lookup ignores case and takes an underscore for the hyphen, yet Name returns the canonical
  // spelling.
  ASSERT_TRUE(Culture::SetCurrent("en_us"));
  EXPECT_EQ(Culture::Current().Name(), "en-US");
  EXPECT_EQ(moment.ToString(), "12/31/2026 11:59:59 PM");

  // A failed SetCurrent leaves the earlier culture in place.
  EXPECT_FALSE(Culture::SetCurrent("fr-FR"));
  EXPECT_EQ(Culture::Current().Name(), "en-US");
  // Compares addresses: the spellings must lead to the same Culture object, not to equal copies.
  EXPECT_EQ(Culture::Find("ZH-cn"), Culture::Find("zh-CN"));
  EXPECT_EQ(Culture::Find("Invariant"), &Culture::Invariant());
}

TEST(CultureFromLocale, MapsPosixLocaleValues) {
  // The encoding after the dot and the modifier after the at sign are ignored. Language and region
  // must both match, so zh_TW and a bare zh fall back to en-US, as do C, POSIX and the empty
  // string.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"zh_CN.UTF-8", "zh-CN"}, {"zh_CN", "zh-CN"},         {"zh_CN.GB18030", "zh-CN"}, {"zh_CN@euro", "zh-CN"},
      {"en_US.UTF-8", "en-US"}, {"en_US", "en-US"},         {"C", "en-US"},            {"POSIX", "en-US"},
      {"", "en-US"},            {"zh_TW.UTF-8", "en-US"},   {"de_DE.UTF-8", "en-US"},  {"zh", "en-US"},
  };
  for (const auto& [locale, culture] : cases) EXPECT_EQ(Culture::NameFromLocale(locale), culture) << locale;
}

// Puts the three locale variables back as they were.
class CultureEnvironment : public testing::Test {
 protected:
  // Copies each value, because a later setenv may invalidate the pointer from getenv. An unset
  // variable is kept as nullopt, distinct from one set to the empty string.
  void SetUp() override {
    for (const char* var : kVars) {
      const char* v = getenv(var);
      _saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  // Relies on _saved having the same order as kVars. Unset variables are removed again instead of
  // being set to an empty value.
  void TearDown() override {
    for (size_t i = 0; i < std::size(kVars); ++i) {
      if (_saved[i]) {
        setenv(kVars[i], _saved[i]->c_str(), 1);
      } else {
        unsetenv(kVars[i]);
      }
    }
  }
  // A null argument unsets the variable, while "" sets it to an empty value. The tests need both
  // states.
  static void Set(const char* lcAll, const char* lcTime, const char* lang) {
    for (const auto& [var, value] : {std::pair{"LC_ALL", lcAll}, {"LC_TIME", lcTime}, {"LANG", lang}}) {
      if (value) {
        setenv(var, value, 1);
      } else {
        unsetenv(var);
      }
    }
  }
  static constexpr const char* kVars[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::vector<std::optional<std::string>> _saved;
};

// The order of precedence is LC_ALL, LC_TIME, LANG.
TEST_F(CultureEnvironment, TheFirstSetVariableDecides) {
  Set(nullptr, nullptr, "zh_CN.UTF-8");
  EXPECT_EQ(Culture::NameFromEnvironment(), "zh-CN");
  Set(nullptr, "en_US.UTF-8", "zh_CN.UTF-8");
  EXPECT_EQ(Culture::NameFromEnvironment(), "en-US");
  // An empty LC_ALL counts as not set, so LC_TIME decides.
  Set("", "zh_CN.UTF-8", "en_US.UTF-8");
  EXPECT_EQ(Culture::NameFromEnvironment(), "zh-CN");
  Set("en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8");
  EXPECT_EQ(Culture::NameFromEnvironment(), "en-US");
  Set(nullptr, nullptr, nullptr);
  EXPECT_EQ(Culture::NameFromEnvironment(), "en-US");
}

}  // namespace
