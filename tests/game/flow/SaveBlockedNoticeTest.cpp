// The menu's "progress cannot be saved" strip over a real store: a data folder
// whose prefs.db can be read but not written (its -wal is a folder, which
// stops root as well) shows it; the first change that reaches the file again
// takes it away. A store that saves never shows it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/store/SqlitePrefsStore.h"
#include "game/flow/SaveBlockedNotice.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {
namespace fs = std::filesystem;

class SaveBlockedNoticeTest : public FlowTest {
 protected:
  SaveBlockedNoticeTest() {
    std::string pattern = (fs::temp_directory_path() / "zk-savenotice-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder = pattern;
  }
  ~SaveBlockedNoticeTest() override {
    PlayerPrefs::SetStore(nullptr);  // closes the file before the folder goes
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void SetUp() override {
    FlowTest::SetUp();
    ASSERT_FALSE(folder.empty());
    s = BuildFirstScene(Catalogue(4));
  }
  // The notice on the menu, the menu shown.
  void ShowMenu() {
    root = InstantiatePrefab("SaveNotice", {0, 0, 0}, s.menu->transform());
    ASSERT_NE(root, nullptr) << log.Dump();
    s.menu->SetActive(true);
    Run(0.05);
  }
  bool StripShown() const { return root->transform()->Find("Strip")->gameObject()->activeSelf(); }

  std::string folder;
  FlowScene s;
  GameObject* root = nullptr;
};
}  // namespace

TEST_F(SaveBlockedNoticeTest, ShownWhileSavingIsBlockedAndGoneOnceAWriteSucceeds) {
  SqlitePrefsStore::Open(folder)->Set("total-coin", int32_t{340});
  const fs::path wal = fs::path(folder) / "prefs.db-wal";
  fs::create_directory(wal);
  PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback(folder));
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin"), 340) << "played on the saved values";
  ASSERT_FALSE(PlayerPrefs::Saving());
  ShowMenu();
  EXPECT_TRUE(StripShown()) << log.Dump();
  EXPECT_EQ(root->transform()->Find("Strip/Label")->gameObject()->GetComponent<Text>()->text(), "进度无法保存");

  PlayerPrefs::SetInt("total-coin", 350);  // still blocked
  Run(0.05);
  EXPECT_TRUE(StripShown());

  fs::remove(wal);
  PlayerPrefs::SetInt("total-coin", 360);
  ASSERT_TRUE(PlayerPrefs::Saving());
  Run(0.05);
  EXPECT_FALSE(StripShown()) << "a write reached the file";
  PlayerPrefs::SetStore(nullptr);
  EXPECT_EQ(SqlitePrefsStore::Open(folder)->Get("total-coin"), PrefValue(int32_t{360}));
}

TEST_F(SaveBlockedNoticeTest, NeverShownWhileSavingAndShownForARunKeptInMemoryOnly) {
  PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback(folder));
  ShowMenu();
  EXPECT_FALSE(StripShown());
  Object::Destroy(root);
  Run(0.02);

  // A data folder that is a plain file: no store can be made, the run is in memory.
  const fs::path plain = fs::path(folder) / "plain";
  { std::ofstream(plain) << "x"; }
  PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback((plain / "data").string()));
  ASSERT_FALSE(PlayerPrefs::Saving());
  ShowMenu();
  EXPECT_TRUE(StripShown());
}
