// The persistent PrefsStore: one SQLite file, prefs.db, in the data folder, read
// once into memory and written through on every change.
#pragma once

#include <memory>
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
  // Returns nullptr, with an error logged, when even a fresh file cannot be opened.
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

 private:
  enum class OpenOutcome { Ok, Unreadable, Failed };

  explicit SqlitePrefsStore(std::string path) : _path(std::move(path)) {}
  OpenOutcome TryOpen(std::string& reason);
  OpenOutcome LoadRows(std::string& reason);
  void Close();
  // Steps a write statement whose parameters are bound, then resets it.
  bool RunWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key);

  std::string _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  MemoryPrefsStore _cache;
};
