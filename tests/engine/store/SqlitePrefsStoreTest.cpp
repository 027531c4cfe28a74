// The file store: durability across a killed process, recovery from a damaged
// file, the in-memory fallback and rows the game cannot read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <set>

#include "StoreTestSupport.h"
#include "engine/store/SqlitePrefsStore.h"

namespace fs = std::filesystem;

namespace {

// Runs SQL on a file directly, the way another tool (or damage) would.
void ExecSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // An ASSERT in a helper returns from the helper only; the calling test carries on with the
  // failure recorded.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  // SQLite allocated the message, so SQLite must free it; on success the pointer is still null and
  // this does nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// prefs.db.corrupt-YYYYMMDD-HHMMSS
bool IsStampedName(const std::string& name) {
  const std::string prefix = "prefs.db.corrupt-";
  // The prefix has 17 characters and the stamp 15 (8 digits, a dash, 6 digits), so a match is 32
  // long. The length is tested first, which keeps the index of the dash within the name.
  if (name.size() != prefix.size() + 15 || !name.starts_with(prefix) || name[prefix.size() + 8] != '-') return false;
  // Checks the shape only, not whether the digits make a real date. The cast is needed because
  // isdigit is undefined for negative char values.
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (i != prefix.size() + 8 && !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The names of the files moved aside; withJournals adds their -wal and -shm.
std::vector<std::string> CorruptCopies(const ScratchDir& dir, bool withJournals = false) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("prefs.db.corrupt-") && (withJournals || !journal)) names.push_back(name);
  }
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SqlitePrefsStore, CreatesItsFileInWalModeAndReopens) {
  ScratchDir dir;
  // Neither level exists yet, so Open has to create both folders.
  const std::string data = dir.File("nested/data");
  {
    auto store = SqlitePrefsStore::Open(data);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), data + "/prefs.db");
    EXPECT_TRUE(store->Set("level", int32_t{3}));
    EXPECT_TRUE(store->Set("volume-music", 0.75f));
    EXPECT_TRUE(store->Set("day-received", std::string("12/30/2026 12:00:00 AM")));
  }
  // WAL mode is recorded in the database file itself, so a plain connection that never asked for
  // it reports it too.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data + "/prefs.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* mode = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
  // sqlite3_close refuses to close a connection that still has an unfinalized statement.
  sqlite3_finalize(mode);
  sqlite3_close(db);

  auto again = SqlitePrefsStore::Open(data);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Get("level"), PrefValue(int32_t{3}));
  EXPECT_EQ(again->Get("volume-music"), PrefValue(0.75f));
  EXPECT_EQ(again->Get("day-received"), PrefValue(std::string("12/30/2026 12:00:00 AM")));
}

// A child process writes keys and reports each write that returned; it is killed
// mid-stream. Every reported write must be in the file afterwards.
TEST(SqlitePrefsStore, ReturnedWritesSurviveSigkill) {
  ScratchDir dir;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The child shares the folder path and the pipe with the parent, but its store is its own; the
  // parent opens one only after the child is dead.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    Debug::SetQuiet(true);
    auto store = SqlitePrefsStore::Open(dir.Path());
    // _exit skips destructors and exit handlers, so the child neither cleans up the parent's
    // folder nor runs the test framework's ending. The codes 3, 4 and 5 tell the failures apart in
    // the status message below.
    if (!store) _exit(3);
    for (int32_t i = 0; i < 100000; ++i) {
      // The value follows from the index, key 5 holding 36 for example, so the parent can check it
      // with nothing but the index sent through the pipe.
      if (!store->Set("kill-" + std::to_string(i), PrefValue(i * 7 + 1))) _exit(4);
      // The index is sent only after Set has returned true. Sending it earlier would report writes
      // that the store had not promised yet.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(5);
    }
    pause();  // never exit cleanly: closing would checkpoint and hide a lost write
    _exit(0);
  }
  // The parent must drop its copy of the write end, or the second read loop would never see the
  // end of the pipe after the child dies.
  close(pipeFds[1]);
  std::vector<int32_t> confirmed;
  int32_t index = 0;
  while (confirmed.size() < 40 && read(pipeFds[0], &index, sizeof index) == sizeof index) confirmed.push_back(index);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  // Writes confirmed between our last read and the kill are in the pipe still.
  while (read(pipeFds[0], &index, sizeof index) == sizeof index) confirmed.push_back(index);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Death by SIGKILL shows that the child was still running and had not left early through one of
  // its error codes.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
  ASSERT_GE(confirmed.size(), 40u);

  // Opening after the kill makes SQLite recover what the -wal file holds. Data already handed to
  // the kernel outlives the process, so this covers a killed process and not a power cut.
  auto store = SqlitePrefsStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  for (int32_t i : confirmed) EXPECT_EQ(store->Get("kill-" + std::to_string(i)), PrefValue(i * 7 + 1)) << i;
}

// One way to spoil the store's place on disk. make runs before the store is opened; what becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct Damage {
  const char* what;
  std::function<void(const ScratchDir&)> make;
};

class SqlitePrefsStoreRecovery : public testing::TestWithParam<Damage> {};

// Whatever the damage, Open must succeed with an empty store, keep the old item under a stamped
// name, warn once, and leave a file that works on the next open.
TEST_P(SqlitePrefsStoreRecovery, MovesTheFileAsideAndStartsFresh) {
  ScratchDir dir;
  GetParam().make(dir);
  // One case puts a folder at this path, which has no bytes to compare.
  const bool wasFile = fs::is_regular_file(dir.File("prefs.db"));
  const std::string before = wasFile ? ReadFile(dir.File("prefs.db")) : "";

  LogCapture log;
  auto store = SqlitePrefsStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->List().empty());

  const std::vector<std::string> moved = CorruptCopies(dir);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(IsStampedName(moved[0])) << moved[0];
  if (wasFile) {
    EXPECT_EQ(ReadFile(dir.File(moved[0])), before) << "the damaged file is kept as it was";
  }
  const std::vector<std::string> warnings = log.Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // The space after the path matters: the stamped name begins with the same path but goes on with
  // a dot, so it cannot satisfy this check in place of the original name.
  EXPECT_NE(warnings[0].find(dir.File("prefs.db") + " "), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(dir.File(moved[0])), std::string::npos) << warnings[0];
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());

  EXPECT_TRUE(store->Set("level", int32_t{1}));
  store.reset();
  auto reopened = SqlitePrefsStore::Open(dir.Path());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Get("level"), PrefValue(int32_t{1}));
  // Still one copy, so the second open accepted the fresh file and did not move it aside.
  EXPECT_EQ(CorruptCopies(dir).size(), 1u);
}

// The cases range from bytes that are no database, through valid databases with the wrong tables,
// to a real store with broken pages. In the header case the explicit length 16 keeps the zero byte
// that ends the SQLite signature, and 16 + 4080 fills one page of 4096 bytes.
INSTANTIATE_TEST_SUITE_P(
    Damages, SqlitePrefsStoreRecovery,
    testing::Values(
        Damage{"Garbage",
               [](const ScratchDir& d) { WriteFile(d.File("prefs.db"), "these are not the bytes of a database\n"); }},
        Damage{"EmptyHeaderThenGarbage",
               [](const ScratchDir& d) { WriteFile(d.File("prefs.db"), std::string("SQLite format 3\0", 16) + std::string(4080, 'x')); }},
        Damage{"OtherSchema",
               [](const ScratchDir& d) { ExecSql(d.File("prefs.db"), "CREATE TABLE scores (name TEXT, points INT)"); }},
        Damage{"PrefsTableWithOtherColumns",
               [](const ScratchDir& d) { ExecSql(d.File("prefs.db"), "CREATE TABLE prefs (name TEXT, v)"); }},
        Damage{"DamagedPages",
               [](const ScratchDir& d) {
                 {
                   // The inner scope closes the store, which moves the rows from the -wal file
                   // into prefs.db before its bytes are edited.
                   auto store = SqlitePrefsStore::Open(d.Path());
                   for (int i = 0; i < 300; ++i) store->Set("key-" + std::to_string(i), std::string(100, 'a' + i % 26));
                 }
                 std::string bytes = ReadFile(d.File("prefs.db"));
                 // 300 values of 100 bytes take at least 30000 bytes, well over the 12288 demanded
                 // here, so there are several pages to spoil.
                 ASSERT_GT(bytes.size(), 3 * 4096u);
                 // Starting at 4096 spares the first page, so the file still looks like a
                 // database. In each later page the first 64 bytes are overwritten, where SQLite
                 // keeps the page's own header; the file's size does not change.
                 for (size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, std::string(64, '\xA5'));
                 WriteFile(d.File("prefs.db"), bytes);
               }},
        Damage{"FolderInItsPlace", [](const ScratchDir& d) { fs::create_directory(d.File("prefs.db")); }}),
    [](const testing::TestParamInfo<Damage>& p) { return std::string(p.param.what); });

TEST(SqlitePrefsStore, MovesTheJournalFilesAsideTooAndNeverOverwritesAnEarlierCopy) {
  ScratchDir dir;
  LogCapture log;
  // Both rounds can fall within the same second and so want the same stamp; the second must then
  // find another name.
  for (int round = 0; round < 2; ++round) {
    WriteFile(dir.File("prefs.db"), "garbage " + std::to_string(round));
    WriteFile(dir.File("prefs.db-wal"), "wal garbage " + std::to_string(round));
    auto store = SqlitePrefsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->List().empty());
    // Closes the store before the next round writes garbage over its file.
    store.reset();
  }
  std::set<std::string> contents;
  for (const std::string& name : CorruptCopies(dir, true)) {
    // The content of a -shm file is SQLite's own working data and cannot be predicted, so it is
    // left out.
    if (!name.ends_with("-shm")) contents.insert(ReadFile(dir.File(name)));
  }
  // Comparing contents avoids relying on the stamped names: all four texts are present only if no
  // copy replaced another.
  EXPECT_EQ(contents, (std::set<std::string>{"garbage 0", "garbage 1", "wal garbage 0", "wal garbage 1"}));
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
}

TEST(SqlitePrefsStore, FallsBackToMemoryWhenNoFileCanBeMade) {
  ScratchDir dir;
  WriteFile(dir.File("plain-file"), "x");
  // A path below a regular file cannot be created by any user, root included, so this needs no
  // permission tricks.
  const std::string impossible = dir.File("plain-file/data");
  LogCapture log;
  EXPECT_EQ(SqlitePrefsStore::Open(impossible), nullptr);
  // Open reports the failure as null, while OpenOrFallback hands back a store that works in memory
  // but says that it is not saving.
  std::shared_ptr<PrefsStore> store = SqlitePrefsStore::OpenOrFallback(impossible);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Set("level", int32_t{2}));
  EXPECT_EQ(store->Get("level"), PrefValue(int32_t{2}));
  EXPECT_FALSE(store->Saving()) << "the menu tells the player nothing of this run is kept";
  EXPECT_TRUE(MakeMemoryPrefsStore()->Saving()) << "a test's store is not a failure";
  const std::vector<std::string> errors = log.Lines(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find(impossible + "/prefs.db"), std::string::npos) << errors[0];
  EXPECT_EQ(ReadFile(dir.File("plain-file")), "x");
}

TEST(SqlitePrefsStore, SkipsRowsItCannotReadAndKeepsTheRest) {
  ScratchDir dir;
  {
    auto store = SqlitePrefsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    store->Set("level", int32_t{9});
  }
  // The columns are key, type and value. 1099511627776 is 2 to the power 40, too big for an
  // int32_t. The last row is readable: a whole number under the type float is taken as 2.0, so
  // only three of the four rows are skipped.
  ExecSql(dir.File("prefs.db"),
          "INSERT INTO prefs VALUES ('text-as-int', 'int', 'abc');"
          "INSERT INTO prefs VALUES ('too-big', 'int', 1099511627776);"
          "INSERT INTO prefs VALUES ('blob-as-string', 'string', x'00ff');"
          "INSERT INTO prefs VALUES ('edited-float', 'float', 2);");
  LogCapture log;
  auto store = SqlitePrefsStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Get("level"), PrefValue(int32_t{9}));
  EXPECT_EQ(store->Get("edited-float"), PrefValue(2.0f));
  EXPECT_FALSE(store->Has("text-as-int"));
  EXPECT_FALSE(store->Has("too-big"));
  EXPECT_FALSE(store->Has("blob-as-string"));
  const std::vector<std::string> warnings = log.Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 3u);
  for (const char* key : {"\"text-as-int\"", "\"too-big\"", "\"blob-as-string\""}) {
    // The warnings may come in any order, but each key needs one that names the file as well.
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
      return w.find(key) != std::string::npos && w.find(dir.File("prefs.db")) != std::string::npos;
    })) << key;
  }
  EXPECT_TRUE(CorruptCopies(dir).empty()) << "a bad row is not a bad file";
  // Writing the key again replaces the unreadable row.
  EXPECT_TRUE(store->Set("too-big", int32_t{1}));
  store.reset();
  EXPECT_EQ(SqlitePrefsStore::Open(dir.Path())->Get("too-big"), PrefValue(int32_t{1}));
}

// Another process holding the write lock past the busy timeout makes a write fail;
// the change is written with the next one once the lock is gone.
TEST(SqlitePrefsStore, AFailedWriteIsLoggedKeptAndWrittenWithTheNextChange) {
  ScratchDir dir;
  auto store = SqlitePrefsStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("prefs.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
  // write. In WAL mode readers are not held up by it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture log;
  // Returns false once the wait for the lock runs out, yet the new value stays readable in memory.
  EXPECT_FALSE(store->Set("total-coin", int32_t{500}));
  EXPECT_EQ(store->Get("total-coin"), PrefValue(int32_t{500}));
  EXPECT_FALSE(store->Saving());
  const std::vector<std::string> errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"total-coin\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(dir.File("prefs.db")), std::string::npos) << errors[0];

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Only "level" is set here, but the write also carries the "total-coin" change left over from
  // the failure.
  EXPECT_TRUE(store->Set("level", int32_t{2})) << "the store works again once the lock is gone";
  EXPECT_TRUE(store->Saving());
  store.reset();
  auto reopened = SqlitePrefsStore::Open(dir.Path());
  EXPECT_EQ(reopened->Get("total-coin"), PrefValue(int32_t{500}));
  EXPECT_EQ(reopened->Get("level"), PrefValue(int32_t{2}));
}

// Ways a readable prefs.db becomes unwritable, each undone by its destructor.
// Root is not stopped by permissions, so for root the immutable attribute does
// the same; a file size limit of 0 refuses every write as a full disk would.
class WriteBlocker {
 public:
  // The tests hold blockers through a base pointer, so the destructor must be virtual for the
  // block to be undone.
  virtual ~WriteBlocker() = default;
  // False when this machine cannot make the block (the test is skipped then).
  virtual bool Applied() const { return true; }
};

class WriteProtect final : public WriteBlocker {
 public:
  explicit WriteProtect(std::string path) : _path(std::move(path)) {
    // The mode is remembered so that the destructor can restore exactly what was there.
    _mode = fs::status(_path).permissions();
    if (geteuid() != 0) {
      // Clears the write bits and leaves the rest, so 0644 becomes 0444. On a folder this stops
      // new files, the -wal among them, from being created in it.
      fs::permissions(_path, _mode & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
      _applied = true;
      return;
    }
    // This can fail, for instance on a file system without the attribute; Applied then returns
    // false and the test is skipped.
    _applied = SetImmutable(true);
  }
  ~WriteProtect() override {
    // Nothing was changed if the block never took hold. Otherwise it must come off before the
    // folder is cleaned up, as an immutable file cannot be deleted.
    if (!_applied) return;
    if (geteuid() != 0) {
      fs::permissions(_path, _mode);
    } else {
      SetImmutable(false);
    }
  }
  bool Applied() const override { return _applied; }

 private:
  bool SetImmutable(bool on) {
    // Read-only access is enough for these calls, works on folders too, and still succeeds once
    // the immutable flag would refuse opening for writing.
    const int fd = open(_path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // Runs only if the flags were read, so the file's other attributes are written back unchanged
    // and never replaced by the initial 0.
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
  }

  std::string _path;
  fs::perms _mode{};
  bool _applied = false;
};

class WalFolder final : public WriteBlocker {
 public:
  explicit WalFolder(std::string path) : _path(std::move(path)) { fs::create_directory(_path); }
  // Removes the folder only while it is empty, which it stays as long as nothing is put inside.
  ~WalFolder() override { fs::remove(_path); }

 private:
  std::string _path;
};

// The limit and the signal setting belong to the whole process, so this affects writes to regular
// files outside the test folder as well.
class NoRoomToWrite final : public WriteBlocker {
 public:
  NoRoomToWrite() {
    getrlimit(RLIMIT_FSIZE, &_previous);
    rlimit none = _previous;
    // Only the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
    // which the destructor depends on.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    _signal = signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail instead of ending the process
  }
  ~NoRoomToWrite() override {
    // The limit goes back before the signal handling; in the other order a write in between could
    // end the process.
    setrlimit(RLIMIT_FSIZE, &_previous);
    signal(SIGXFSZ, _signal);
  }

 private:
  rlimit _previous{};
  sighandler_t _signal = nullptr;
};

struct Block {
  const char* what;
  std::function<std::unique_ptr<WriteBlocker>(const ScratchDir&)> make;
  const char* blockingFile;  // named in the warning; "" for the folder itself
};

// Holds no state of its own; each case brings its Block as the parameter.
class SqlitePrefsStoreBlocked : public testing::TestWithParam<Block> {};

TEST_P(SqlitePrefsStoreBlocked, PlaysOnTheSavedValuesAndSavesOnceItCan) {
  ScratchDir dir;
  {
    auto store = SqlitePrefsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    store->Set("level", int32_t{7});
    store->Set("total-coin", int32_t{340});
    store->Set("hero-selected", int32_t{5});
  }
  // An empty name means that the folder itself blocks writing, so its path is what the messages
  // must contain.
  const std::string blocking = *GetParam().blockingFile ? dir.File(GetParam().blockingFile) : dir.Path();
  const std::string before = ReadFile(dir.File("prefs.db"));
  LogCapture log;
  {
    // Declared before the store, so if a check ends the test early the store is closed first and
    // the block is lifted after it.
    std::unique_ptr<WriteBlocker> block = GetParam().make(dir);
    if (!block->Applied()) GTEST_SKIP() << "this machine cannot make " << GetParam().what;

    auto store = SqlitePrefsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("level"), PrefValue(int32_t{7}));
    EXPECT_EQ(store->Get("total-coin"), PrefValue(int32_t{340}));
    EXPECT_FALSE(store->Saving());
    // WriteBlock gives the reason for not saving and is empty again once writes succeed.
    EXPECT_NE(store->WriteBlock().find(blocking), std::string::npos) << store->WriteBlock();
    const std::vector<std::string> warnings = log.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("progress cannot be saved"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(blocking), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());

    // Changes are played on, and retried without a warning for each.
    EXPECT_FALSE(store->Set("total-coin", int32_t{250}));
    EXPECT_FALSE(store->Delete("hero-selected"));
    EXPECT_EQ(store->Get("total-coin"), PrefValue(int32_t{250}));
    EXPECT_FALSE(store->Has("hero-selected"));
    // By now a Set, a Delete and an explicit retry have failed, and the warning from opening is
    // still the only one.
    EXPECT_FALSE(store->RetryWrites());
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    EXPECT_EQ(ReadFile(dir.File("prefs.db")), before) << "the saved file is not touched";

    // Nobody tells the store that the block is gone; the next change finds out by trying to write.
    block.reset();
    EXPECT_TRUE(store->Set("level", int32_t{8})) << "the first change after the block is gone saves all of them";
    EXPECT_TRUE(store->Saving());
    EXPECT_TRUE(store->WriteBlock().empty());
  }
  EXPECT_TRUE(CorruptCopies(dir).empty()) << "nothing is moved aside";
  auto reopened = SqlitePrefsStore::Open(dir.Path());
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->Saving());
  // These values come from the file. The new coin total and the deletion were both made during the
  // block, so finding them here proves that they were saved along with "level".
  EXPECT_EQ(reopened->Get("level"), PrefValue(int32_t{8}));
  EXPECT_EQ(reopened->Get("total-coin"), PrefValue(int32_t{250}));
  EXPECT_FALSE(reopened->Has("hero-selected"));
}

TEST(SqlitePrefsStore, ChangesKeptInMemoryAreTriedOnceMoreWhenTheStoreCloses) {
  ScratchDir dir;
  // The temporary store closes at the end of this statement, so the value is in the file before
  // the folder takes the -wal name.
  SqlitePrefsStore::Open(dir.Path())->Set("level", int32_t{1});
  LogCapture log;
  {
    auto block = std::make_unique<WalFolder>(dir.File("prefs.db-wal"));
    auto store = SqlitePrefsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->Set("level", int32_t{2}));
    // No change follows the removal, so only the attempt made on closing can bring the 2 into the
    // file.
    block.reset();
  }  // the store closes here, with the folder gone
  EXPECT_EQ(SqlitePrefsStore::Open(dir.Path())->Get("level"), PrefValue(int32_t{2}));
}

// A folder at the -wal path, a read-only folder, a read-only file and a file size limit each stop
// writing at a different point, and the last field of each names the path the warning must
// mention.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SqlitePrefsStoreBlocked,
    testing::Values(
        Block{"WalIsAFolder", [](const ScratchDir& d) { return std::make_unique<WalFolder>(d.File("prefs.db-wal")); },
              "prefs.db-wal"},
        Block{"ReadOnlyFolder", [](const ScratchDir& d) { return std::make_unique<WriteProtect>(d.Path()); }, ""},
        Block{"ReadOnlyFile", [](const ScratchDir& d) { return std::make_unique<WriteProtect>(d.File("prefs.db")); },
              "prefs.db"},
        Block{"NoRoomToWrite", [](const ScratchDir&) { return std::make_unique<NoRoomToWrite>(); }, "prefs.db"}),
    [](const testing::TestParamInfo<Block>& p) { return std::string(p.param.what); });

}  // namespace
