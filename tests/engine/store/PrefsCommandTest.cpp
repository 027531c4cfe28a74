// `zandrik prefs` against a real store folder.
#include <gtest/gtest.h>

#include <sstream>

#include "StoreTestSupport.h"
#include "app/PrefsCommand.h"
#include "engine/store/SqlitePrefsStore.h"

namespace {

// What one run of the command leaves behind. The tests expect status 0 for success, 1 when a key
// is missing or the store fails, and 2 for bad usage or a bad value.
struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the command inside the test process with both streams captured. The type argument plays the
// part of --type; left empty, a set infers the type from the value.
CommandRun Prefs(const std::string& dir, const std::vector<std::string>& args, const std::string& type = "") {
  std::ostringstream out, err;
  const int status = RunPrefsCommand(dir, args, type, out, err);
  return {status, out.str(), err.str()};
}

// stored fixes the type as well as the value: int32_t 42 and the string "42" print alike but are
// different entries.
struct SetCase {
  const char* value;
  const char* type;
  PrefValue stored;
  const char* printed;
};

TEST(PrefsCommand, SetInfersOrTakesTheTypeAndGetPrintsTheValue) {
  ScratchDir dir;
  // Inference goes by the whole text: 42 is an int, a point or exponent makes a float, and the
  // rest stay strings, so 12abc, nan and a lone minus are kept as typed. Floats print with a
  // decimal, so 1e3 comes back as 1000.0.
  const std::vector<SetCase> cases = {
      {"42", "", int32_t{42}, "42"},
      {"-7", "", int32_t{-7}, "-7"},
      {"2147483647", "", int32_t{2147483647}, "2147483647"},
      {"0.5", "", 0.5f, "0.5"},
      {"1e3", "", 1000.0f, "1000.0"},
      {"-.25", "", -0.25f, "-0.25"},
      {"hello world", "", std::string("hello world"), "hello world"},
      {"12abc", "", std::string("12abc"), "12abc"},
      {"nan", "", std::string("nan"), "nan"},
      {"-", "", std::string("-"), "-"},
      {"", "", std::string(), ""},
      {"12/31/2026 11:59:59 PM", "", std::string("12/31/2026 11:59:59 PM"), "12/31/2026 11:59:59 PM"},
      {"关卡 1", "", std::string("关卡 1"), "关卡 1"},
      {"42", "string", std::string("42"), "42"},
      {"2", "float", 2.0f, "2.0"},
      {"-2147483648", "int", int32_t{-2147483648}, "-2147483648"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const SetCase& c = cases[i];
    // A key for each case keeps all the entries alive for the typed check after the loop.
    const std::string key = "key-" + std::to_string(i);
    const CommandRun set = Prefs(dir.Path(), {"set", key, c.value}, c.type);
    EXPECT_EQ(set.status, 0) << c.value << ": " << set.err;
    const CommandRun get = Prefs(dir.Path(), {"get", key});
    EXPECT_EQ(get.status, 0) << c.value << ": " << get.err;
    EXPECT_EQ(get.out, std::string(c.printed) + "\n") << c.value;
  }
  // Printed text cannot show which type was saved, so the entries are read once more straight from
  // the store.
  auto store = SqlitePrefsStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(store->Get("key-" + std::to_string(i)), cases[i].stored) << cases[i].value << " as " << cases[i].type;
}

TEST(PrefsCommand, ListPrintsEveryEntrySortedAndEscaped) {
  ScratchDir dir;
  {
    auto store = SqlitePrefsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    // The keys go in as volume, level, day, the reverse of the sorted order expected below.
    store->Set("volume-music", 0.25f);
    store->Set("level", int32_t{3});
    // A real tab, backslash and newline: unescaped, they would break the format of one
    // tab-separated line per entry.
    store->Set("day-received", std::string("a\tb\\c\nd"));
  }
  const CommandRun list = Prefs(dir.Path(), {"list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "day-received\tstring\ta\\tb\\\\c\\nd\n"
            "level\tint\t3\n"
            "volume-music\tfloat\t0.25\n");
  // The temporary folder lives until the end of this full expression, so it is still there while
  // the command runs.
  EXPECT_EQ(Prefs(ScratchDir().Path(), {"list"}).out, "");
}

TEST(PrefsCommand, RejectsBadUsageAndBadValuesWithoutTouchingTheStore) {
  ScratchDir dir;
  struct Bad {
    std::vector<std::string> args;
    const char* type;
    int status;
    const char* message;
  };
  // An integer too large for 32 bits is refused even with no type given; it does not turn into a
  // float or a string. The last case is well formed but finds no key, hence status 1, which also
  // shows that the earlier sets of "level" stored nothing.
  const std::vector<Bad> cases = {
      {{"set", "level", "abc"}, "int", 2, "\"abc\" is not an integer"},
      {{"set", "level", "1.5"}, "int", 2, "\"1.5\" is not an integer"},
      {{"set", "level", "99999999999"}, "", 2, "outside the 32-bit integer range"},
      {{"set", "level", "99999999999"}, "int", 2, "outside the 32-bit integer range"},
      {{"set", "volume", "1e50"}, "float", 2, "outside the range of a 32-bit float"},
      {{"set", "volume", "loud"}, "float", 2, "\"loud\" is not a number"},
      {{"set", "volume", "1"}, "bool", 2, "unknown type \"bool\""},
      {{"set", "volume"}, "", 2, "wrong number of operands for set"},
      {{"get"}, "", 2, "wrong number of operands for get"},
      {{"list", "extra"}, "", 2, "wrong number of operands for list"},
      {{"list"}, "int", 2, "--type applies to set only"},
      {{"frobnicate"}, "", 2, "unknown command \"frobnicate\""},
      {{}, "", 2, "usage: zandrik prefs"},
      {{"get", "level"}, "", 1, "no key \"level\" in "},
  };
  // The cases share one folder, so anything a rejected command wrote would show up in the final
  // list.
  for (const Bad& c : cases) {
    const CommandRun run = Prefs(dir.Path(), c.args, c.type);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.message;
  }
  EXPECT_EQ(Prefs(dir.Path(), {"list"}).out, "");
}

TEST(PrefsCommand, ReportsAStoreThatCannotBeOpened) {
  ScratchDir dir;
  // A regular file where the folder should be: no database can be created beneath it.
  WriteFile(dir.File("plain-file"), "x");
  LogCapture log;
  const CommandRun run = Prefs(dir.File("plain-file"), {"set", "level", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot open the store in " + dir.File("plain-file")), std::string::npos) << run.err;
}

// A -wal that is a folder keeps the store from writing, not from reading.
TEST(PrefsCommand, ReadsAStoreThatCannotBeWrittenAndSaysWhySetFails) {
  ScratchDir dir;
  // The value has to be saved first. When the last connection closes, SQLite folds the -wal file
  // into the database and removes it, which leaves the name free for the folder.
  ASSERT_EQ(Prefs(dir.Path(), {"set", "level", "4"}).status, 0);
  std::filesystem::create_directory(dir.File("prefs.db-wal"));
  LogCapture log;
  const CommandRun get = Prefs(dir.Path(), {"get", "level"});
  EXPECT_EQ(get.status, 0) << get.err;
  EXPECT_EQ(get.out, "4\n");
  EXPECT_EQ(Prefs(dir.Path(), {"list"}).out, "level\tint\t4\n");
  const CommandRun set = Prefs(dir.Path(), {"set", "level", "5"});
  EXPECT_EQ(set.status, 1);
  // The message has to name the path that blocks writing, not just the database.
  EXPECT_NE(set.err.find(dir.File("prefs.db-wal")), std::string::npos) << set.err;
  std::filesystem::remove(dir.File("prefs.db-wal"));
  // With the folder gone the old value is still there: the 5 that failed was not saved late.
  EXPECT_EQ(Prefs(dir.Path(), {"get", "level"}).out, "4\n");
}

}  // namespace
