// The persistent PrefsStore: one SQLite file, prefs.db, in the data folder, read
// once into memory and written through on every change.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/MemoryPrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePrefsStore final : public PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Opens dataDir/prefs.db (empty: the current folder), creating the folder and the file as needed. A file
  // that is not a readable prefs database (not SQLite, failing its quick check,
  // another schema) is renamed to prefs.db.corrupt-YYYYMMDD-HHMMSS (with its -wal
  // and -shm), a warning naming both files is logged and a fresh store starts.
  // A readable file that cannot be written (a read-only folder or file, a full
  // disk, a -wal that is a folder) is read anyway: the store opens on the saved
  // values, warns once naming what blocks saving, and keeps every change in memory
  // until a later write finds the file writable again (see Saving()).
  // Returns nullptr, with an error logged, when no file can be read or made.
  static std::unique_ptr<SqlitePrefsStore> Open(const std::string& dataDir);
  // Open, or an in-memory store when that fails, so the game always has one.
  static std::shared_ptr<PrefsStore> OpenOrFallback(const std::string& dataDir);

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  // Reads come from memory. Each write is one committed transaction, flushed to
  // storage (synchronous=FULL) before it returns.
  std::optional<PrefValue> Get(std::string_view key) const override;
  bool Has(std::string_view key) const override;
  bool Set(std::string_view key, PrefValue value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  std::vector<PrefEntry> List() const override;

  const std::string& Path() const { return _path; }
  // False while changes are only in memory: what blocks them is in WriteBlock().
  // Every Set, Delete or DeleteAll (and RetryWrites) tries again to write them all.
  bool Saving() const override { return _block.empty(); }
  // Why changes cannot be saved, naming the file or folder in the way; empty while saving.
  const std::string& WriteBlock() const { return _block; }
  // Writes the changes kept in memory, reopening the file if needed; true when
  // nothing is left unsaved.
  bool RetryWrites();

 private:
  enum class OpenOutcome { Ok, Unreadable, Failed };
  // How a connection opens the file: for writing, for reading only, or reading
  // the main file alone without any journal or lock file (when even those are
  // out of reach).
  enum class Access { ReadWrite, ReadOnly, Immutable };

  explicit SqlitePrefsStore(std::string path) : _path(std::move(path)) {}
  // On Ok the cache holds the file's rows; otherwise the cache is untouched.
  OpenOutcome TryOpen(Access access, std::string& reason);
  OpenOutcome LoadRows(MemoryPrefsStore& into, std::string& reason);
  void Close();
  // Records a change for writing (nullopt: a delete).
  void Keep(std::string_view key, std::optional<PrefValue> value);
  // Writes every change not yet saved; what names the change in the log.
  bool Commit(std::string_view what);
  bool WritePending(std::string& reason);
  bool StepWrite(sqlite3_stmt* statement);
  std::string DescribeWriteBlock(const std::string& sqliteReason) const;

  std::string _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  MemoryPrefsStore _cache;
  // Changes not yet in the file, by key (nullopt: deleted), applied after a
  // pending delete of everything.
  std::map<std::string, std::optional<PrefValue>, std::less<>> _pending;
  bool _pendingDeleteAll = false;
  std::string _block;
  int _lastCode = 0;  // SQLite result of the last failed open or write
};
