// The debug log: text from outside is made one printable line, and no message
// can drive the terminal with control characters of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/log.h"

TEST(Log, PrintableMakesOneSafeLineOfAnyText) {
  struct Case {
    std::string text, printable;
  };
  const std::vector<Case> cases = {
      {"plain 关卡 1", "plain 关卡 1"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"back\\slash", "back\\\\slash"},
      {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x85 next line", "c1 \\u0085 next line"},
      {"line\xe2\x80\xa8sep\xe2\x80\xa9", "line\\u2028sep\\u2029"},
      {"cut \xc2", "cut \xc2"},  // a broken sequence at the end is left as it is
  };
  for (const Case& c : cases) EXPECT_EQ(Debug::Printable(c.text), c.printable) << c.printable;
}

TEST(Log, MessagesKeepTheirLinesButNoOtherControlCharacters) {
  std::vector<std::string> seen;
  Debug::SetQuiet(true);
  const int sink = Debug::AddSink([&seen](LogLevel, std::string_view line) { seen.emplace_back(line); });
  Debug::LogError("FetchComplete was unsuccessful\nLastFetchStatus: Failure");
  Debug::LogWarning("title\x1b]0;owned\x07 \r over");
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "FetchComplete was unsuccessful\nLastFetchStatus: Failure");
  EXPECT_EQ(seen[1], "title\\x1b]0;owned\\x07 \\x0d over");
}
