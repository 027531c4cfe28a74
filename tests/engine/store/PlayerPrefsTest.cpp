// PlayerPrefs over each backend: what a read returns for every kind of write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "StoreTestSupport.h"
#include "engine/store/SqlitePrefsStore.h"
#include "platform/runtime/prefs.h"

namespace {

// Sqlite and SqliteReopened open the same kind of store. They differ only in whether
// ReopenIfPersistent replaces it halfway through a test.
enum class Backend { Memory, Sqlite, SqliteReopened };

// Supplies the suffix of each test's name. gtest requires these to be unique, non-empty and free
// of punctuation.
std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  switch (info.param) {
    case Backend::Memory: return "Memory";
    case Backend::Sqlite: return "Sqlite";
    case Backend::SqliteReopened: return "SqliteReopened";
  }
  return "";
}

// gtest builds a new fixture for each test, so each has its own _dir. PlayerPrefs holds the store
// statically, and the fixture keeps no reference to it.
class PlayerPrefsTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { Install(); }
  // Runs before _dir is destroyed, so PlayerPrefs lets go of the store while its directory member
  // still exists.
  void TearDown() override { PlayerPrefs::SetStore(nullptr); }

  std::shared_ptr<PrefsStore> OpenStore() {
    if (GetParam() == Backend::Memory) return MakeMemoryPrefsStore();
    return SqlitePrefsStore::Open(_dir.Path());
  }
  // What was written is read back from a new connection to the file, when the
  // backend has one: the values must come from disk, not from the old cache.
  void ReopenIfPersistent() {
    // A new memory store would start empty, so only the file backend can take this step.
    if (GetParam() != Backend::SqliteReopened) return;
    // Drops the old store first. Install opens the new one before handing it over, so without this
    // line both would be open at once.
    PlayerPrefs::SetStore(nullptr);
    Install();
  }
  // ASSERT_NE needs a function returning void, so the check is here and not in OpenStore. A
  // failure during SetUp makes gtest skip the test body.
  void Install() {
    std::shared_ptr<PrefsStore> store = OpenStore();
    ASSERT_NE(store, nullptr) << "cannot open a store in " << _dir.Path();
    PlayerPrefs::SetStore(std::move(store));
  }

  ScratchDir _dir;
};

// The default must hold the type named by `as`, otherwise std::get throws std::bad_variant_access.
PrefValue Read(std::string_view key, PrefType as, const PrefValue& defaultValue) {
  switch (as) {
    case PrefType::Int: return PlayerPrefs::GetInt(key, std::get<int32_t>(defaultValue));
    case PrefType::Float: return PlayerPrefs::GetFloat(key, std::get<float>(defaultValue));
    case PrefType::String: return PlayerPrefs::GetString(key, std::get<std::string>(defaultValue));
  }
  return {};
}

// The variant holds one alternative at a time, so one of the three branches runs and the stored
// type picks the setter.
void Write(std::string_view key, const PrefValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) PlayerPrefs::SetInt(key, *i);
  if (const auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
  if (const auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
}

struct ReadCase {
  const char* what;
  // nullopt means the key is never written, which differs from writing zero or an empty string.
  std::optional<PrefValue> written;
  PrefType readAs;
  PrefValue defaultValue;
  PrefValue expected;
};

TEST_P(PlayerPrefsTest, ReadsTheWrittenValueOrTheDefault) {
  // Reads do not convert between types: int 5 read as float gives the default 1.5, and the string
  // "42" read as int gives 0. A stored empty string is a value and wins over the default "d". The
  // extremes and the smallest denormal must come back exactly.
  const std::vector<ReadCase> cases = {
      {"absent int, default 0", std::nullopt, PrefType::Int, int32_t{0}, int32_t{0}},
      {"absent int, default 100", std::nullopt, PrefType::Int, int32_t{100}, int32_t{100}},
      {"absent float", std::nullopt, PrefType::Float, 1.0f, 1.0f},
      {"absent string", std::nullopt, PrefType::String, std::string(), std::string()},
      {"int", int32_t{5}, PrefType::Int, int32_t{0}, int32_t{5}},
      {"int minimum", std::numeric_limits<int32_t>::min(), PrefType::Int, int32_t{0}, std::numeric_limits<int32_t>::min()},
      {"int maximum", std::numeric_limits<int32_t>::max(), PrefType::Int, int32_t{0}, std::numeric_limits<int32_t>::max()},
      {"int read as float", int32_t{5}, PrefType::Float, 1.5f, 1.5f},
      {"int read as string", int32_t{5}, PrefType::String, std::string("x"), std::string("x")},
      {"float", 0.1f, PrefType::Float, 1.0f, 0.1f},
      {"float maximum", std::numeric_limits<float>::max(), PrefType::Float, 0.0f, std::numeric_limits<float>::max()},
      {"float smallest denormal", std::numeric_limits<float>::denorm_min(), PrefType::Float, 0.0f,
       std::numeric_limits<float>::denorm_min()},
      {"float infinity", -std::numeric_limits<float>::infinity(), PrefType::Float, 0.0f,
       -std::numeric_limits<float>::infinity()},
      {"float read as int", 2.0f, PrefType::Int, int32_t{7}, int32_t{7}},
      {"string of digits read as int", std::string("42"), PrefType::Int, int32_t{0}, int32_t{0}},
      {"string read as float", std::string("0.5"), PrefType::Float, 1.0f, 1.0f},
      {"Chinese string", std::string("关卡 12"), PrefType::String, std::string(), std::string("关卡 12")},
      {"empty string over default", std::string(), PrefType::String, std::string("d"), std::string()},
  };
  // The row index makes each key unique, so all rows are written first and a single reopen serves
  // the whole table.
  for (size_t i = 0; i < cases.size(); ++i)
    if (cases[i].written) Write("key-" + std::to_string(i), *cases[i].written);
  ReopenIfPersistent();
  for (size_t i = 0; i < cases.size(); ++i) {
    const ReadCase& c = cases[i];
    // Variant equality also compares the held type, so `expected` must have the type of `readAs`.
    EXPECT_EQ(Read("key-" + std::to_string(i), c.readAs, c.defaultValue), c.expected) << c.what;
    // HasKey ignores the type: it is true even where the typed read fell back to the default.
    EXPECT_EQ(PlayerPrefs::HasKey("key-" + std::to_string(i)), c.written.has_value()) << c.what;
  }
}

TEST_P(PlayerPrefsTest, DefaultArgumentsAreZeroAndEmpty) {
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume-music"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("day-received"), "");
}

// NaN is unequal to itself, so it cannot be a row of the table above. SQLite turns a bound NaN
// into NULL, which makes it a special case for that backend. The default 1.0f shows up if the
// value is lost.
TEST_P(PlayerPrefsTest, NaNIsKept) {
  PlayerPrefs::SetFloat("volume-sound", std::numeric_limits<float>::quiet_NaN());
  ReopenIfPersistent();
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("volume-sound", 1.0f)));
}

TEST_P(PlayerPrefsTest, RewritingChangesTheTypeAndDeletesAreKept) {
  PlayerPrefs::SetInt("hero-selected", 3);
  // A key holds one value of one type, so the string replaces the int and the later GetInt returns
  // its default of -1.
  PlayerPrefs::SetString("hero-selected", "Fox");
  PlayerPrefs::SetInt("level", 4);
  PlayerPrefs::SetInt("level", 5);
  PlayerPrefs::SetInt("total-coin", 250);
  PlayerPrefs::DeleteKey("total-coin");
  // Deleting an absent key must have no effect on the others.
  PlayerPrefs::DeleteKey("never-written");
  ReopenIfPersistent();
  EXPECT_EQ(PlayerPrefs::GetInt("hero-selected", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("hero-selected"), "Fox");
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("total-coin"));
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 100), 100);

  PlayerPrefs::DeleteAll();
  // Reopens a second time, so the emptied state is also read from the file.
  ReopenIfPersistent();
  EXPECT_FALSE(PlayerPrefs::HasKey("hero-selected"));
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
  EXPECT_TRUE(PlayerPrefs::Store().List().empty());
}

TEST_P(PlayerPrefsTest, KeysAreTakenLiterally) {
  // The keys hold an SQL quote, non-ASCII text, nothing at all, a zero byte and pattern
  // characters. The length 10 is needed because the string constructor would otherwise stop at the
  // zero byte: 3 + 1 + 6 characters.
  const std::vector<std::string> keys = {"x'); DROP TABLE prefs; --", "hero-opened-GreenLantern", "宠物-7", "",
                                         std::string("nul\0inside", 10), "%_*"};
  // Values start at 1, since 0 is what GetInt returns for a missing key.
  for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetInt(keys[i], int32_t(i) + 1);
  ReopenIfPersistent();
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt(keys[i]), int32_t(i) + 1) << keys[i];
  // Would be found if a key were cut at its zero byte.
  EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
  const std::vector<PrefEntry> all = PlayerPrefs::Store().List();
  ASSERT_EQ(all.size(), keys.size());
  // List returns entries in ascending key order whatever the backend, although the keys were
  // written unsorted.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; }));
}

// Runs each TEST_P above once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, PlayerPrefsTest,
                         testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened), BackendName);

TEST(PlayerPrefsWithoutStore, UsesMemory) {
  // Clears whatever an earlier test left, so the write below goes to the memory fallback.
  PlayerPrefs::SetStore(nullptr);
  PlayerPrefs::SetInt("level", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
  // Setting null again discards that fallback and its values, so the key is gone.
  PlayerPrefs::SetStore(nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
}

}  // namespace
