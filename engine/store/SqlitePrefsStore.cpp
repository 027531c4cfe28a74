// Durability: WAL journal with synchronous=FULL, so every committed write is on
// storage before Set returns — it survives the process being killed and also the
// phone losing power (NORMAL would survive only the former). Prefs writes are
// rare (a coin change, a level finished), so one flush each is affordable.
#include "engine/store/SqlitePrefsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/runtime/datetime.h"
#include "platform/runtime/log.h"

namespace fs = std::filesystem;

namespace {

// How long SQLite waits for another connection's lock before giving up with a busy error. It
// applies to writes as well as to opening, so a Set can block for about two seconds.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kSchemaVersion = 1;

// The names in the CHECK must match those of PrefTypeName, or the upsert in Set would be rejected
// for the type that differs.
const char* const kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value"  // no declared type: values keep the storage class they were bound with
    ") WITHOUT ROWID";

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Without the mask such codes would count as plain failures and the
// damaged file would stay in place.
bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Owns a prepared statement for the length of one open step.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  // A failed prepare leaves the pointer null, and finalizing null does nothing.
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return _rc == SQLITE_OK; }
  int PrepareCode() const { return _rc; }
  sqlite3_stmt* get() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc;
};

// The text is fetched before its byte count because fetching may convert the value to UTF-8 and
// change its length. The result is a copy, since SQLite's buffer lasts only until the next step or
// finalize. A NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

// An unused name beside path: path.corrupt-YYYYMMDD-HHMMSS, with -2, -3 ... if
// the store was moved aside more than once in the same second.
std::string CorruptName(const std::string& path) {
  const DateTime now = DateTime::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  const std::string base = path + ".corrupt-" + stamp;
  std::string candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

// A path that exists but cannot be read as a file (a folder in its place, no read
// permission) while its folder is writable: moving it aside and starting fresh
// can work. A file that can be read but not written is not one: it is opened for
// reading, so the saved progress stays in play.
bool ExistsButUnreadable(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  const std::string folder = fs::path(path).parent_path().string();
  if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) return false;
  return !fs::is_regular_file(path, ec) || access(path.c_str(), R_OK) != 0;
}

// The URI that opens path as immutable: SQLite reads the main file alone, with
// no -wal, -shm or lock, so it works on media where not even those can be made.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  char escaped[4];
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += char(c);
    } else {
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

// Whether a file of some size can be written in folder: what a full disk (or a
// file size limit) refuses even where creating an empty file still works.
int ProbeFolderWrite(const std::string& folder) {
  const std::string probe = (fs::path(folder) / ("prefs.db-probe-" + std::to_string(getpid()))).string();
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return errno;
  const std::string block(64 * 1024, '\0');
  const ssize_t written = write(fd, block.data(), block.size());
  const int error = written == ssize_t(block.size()) ? 0 : written < 0 ? errno : ENOSPC;
  close(fd);
  unlink(probe.c_str());
  return error;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& dataDir) {
  const fs::path folder = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
  const std::string path = (folder / kFileName).string();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Debug::LogError("prefs store: cannot create the data folder " + folder.string() + " for " + path + " (" +
                    ec.message() + ")");
    return nullptr;
  }

  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
  std::string reason;
  OpenOutcome outcome = store->TryOpen(Access::ReadWrite, reason);
  if (outcome == OpenOutcome::Ok) return store;
  if (outcome == OpenOutcome::Failed && ExistsButUnreadable(path)) outcome = OpenOutcome::Unreadable;

  if (outcome == OpenOutcome::Failed && fs::is_regular_file(path, ec)) {
    // Readable but not writable: play on what was saved rather than as a new player.
    const std::string writeReason = reason;
    const int writeCode = store->_lastCode;
    std::string readReason;
    OpenOutcome read = store->TryOpen(Access::ReadOnly, readReason);
    if (read == OpenOutcome::Failed) read = store->TryOpen(Access::Immutable, readReason);
    if (read == OpenOutcome::Ok) {
      store->_lastCode = writeCode;
      store->_block = store->DescribeWriteBlock(writeReason);
      Debug::LogWarning("prefs store: progress cannot be saved: " + store->_block + "; playing on the " +
                        std::to_string(store->_cache.List().size()) + " values saved in " + path +
                        ", keeping changes in memory and trying again with every change");
      return store;
    }
    reason = writeReason + "; reading it: " + readReason;
  }

  if (outcome == OpenOutcome::Unreadable) {
    const std::string aside = CorruptName(path);
    fs::rename(path, aside, ec);
    if (ec) {
      Debug::LogError("prefs store: " + path + " cannot be read (" + reason + ") and could not be moved to " + aside +
                      " (" + ec.message() + ")");
      return nullptr;
    }
    // A journal left behind would be replayed into the fresh file.
    for (const char* suffix : {"-wal", "-shm"}) {
      if (!fs::exists(path + suffix, ec)) continue;
      fs::rename(path + suffix, aside + suffix, ec);
      if (ec) {
        Debug::LogError("prefs store: moved " + path + " to " + aside + " but could not move " + path + suffix + " (" +
                        ec.message() + ")");
        return nullptr;
      }
    }
    Debug::LogWarning("prefs store: " + path + " cannot be read (" + reason + "); moved it to " + aside +
                      " and started a fresh store");
    outcome = store->TryOpen(Access::ReadWrite, reason);
    if (outcome == OpenOutcome::Ok) return store;
  }
  Debug::LogError("prefs store: cannot open " + path + " (" + reason + ")");
  return nullptr;
}

namespace {
// The fallback when no file can be opened at all: nothing of this run is kept.
class SqlitePrefsUnsavedStore final : public MemoryPrefsStore {
 public:
  bool Saving() const override { return false; }
};
}  // namespace

std::shared_ptr<PrefsStore> SqlitePrefsStore::OpenOrFallback(const std::string& dataDir) {
  if (std::shared_ptr<PrefsStore> store = Open(dataDir)) return store;
  Debug::LogError("prefs store: keeping saved values in memory for this run only; nothing will survive a restart");
  return std::make_shared<SqlitePrefsUnsavedStore>();
}

SqlitePrefsStore::~SqlitePrefsStore() {
  // One last try for changes the file refused so far: the block may be gone by now.
  if (!_pending.empty() || _pendingDeleteAll) RetryWrites();
  Close();
}

void SqlitePrefsStore::Close() {
  for (sqlite3_stmt** stmt : {&_upsert, &_delete, &_deleteAll}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close_v2(_db);
  _db = nullptr;
}

SqlitePrefsStore::OpenOutcome SqlitePrefsStore::TryOpen(Access access, std::string& reason) {
  Close();
  auto fail = [&](int rc) {
    reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    _lastCode = rc;
    const bool corrupt = IsCorruption(rc);
    Close();
    return corrupt ? OpenOutcome::Unreadable : OpenOutcome::Failed;
  };
  auto wrongContent = [&](std::string why) {
    reason = std::move(why);
    Close();
    return OpenOutcome::Unreadable;
  };

  const bool writing = access == Access::ReadWrite;
  int rc = access == Access::ReadWrite  ? sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
           : access == Access::ReadOnly ? sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr)
                                        : sqlite3_open_v2(ImmutableUri(_path).c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(_db, 1);
  // SQLite quietly falls back to reading a file it may not write; for us that is
  // a failed open for writing.
  if (writing && sqlite3_db_readonly(_db, "main") == 1) {
    Close();
    reason = "the file cannot be written";
    _lastCode = SQLITE_READONLY;
    return OpenOutcome::Failed;
  }
  sqlite3_busy_timeout(_db, kBusyTimeoutMs);
  // Closing would otherwise checkpoint the WAL into a file we may reject, or
  // delete it: a file moved aside must keep everything it had.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Checks read only, so a file that turns out not to be ours is moved aside untouched.
  {
    Statement check(_db, "PRAGMA quick_check");
    if (!check.Ok()) return fail(check.PrepareCode());
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(rc);
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") return wrongContent("quick check failed: " + verdict);
  }
  bool hasPrefs = false;
  std::string otherTables;
  {
    Statement tables(_db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (!tables.Ok()) return fail(tables.PrepareCode());
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
      const std::string name = ColumnText(tables.get(), 0);
      if (name == "prefs") {
        hasPrefs = true;
      } else {
        otherTables += (otherTables.empty() ? "" : ", ") + name;
      }
    }
    if (rc != SQLITE_DONE) return fail(rc);
  }
  // Extra tables beside ours are left alone (a later version may add some).
  if (!hasPrefs && !otherTables.empty()) return wrongContent("not a prefs store: it holds the tables " + otherTables);
  if (hasPrefs) {
    Statement columns(_db, "PRAGMA table_info(prefs)");
    if (!columns.Ok()) return fail(columns.PrepareCode());
    std::string found;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
      const std::string name = ColumnText(columns.get(), 1);
      found += (found.empty() ? "" : ",") + name;
      if (name == "key") keyIsPrimary = sqlite3_column_int(columns.get(), 5) == 1;
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (found != "key,type,value" || !keyIsPrimary)
      return wrongContent("the prefs table has the columns (" + found + "), not (key primary key, type, value)");
  }

  MemoryPrefsStore loaded;
  if (!writing) {
    // Reads come from memory, so a store that cannot write needs no connection.
    if (const OpenOutcome outcome = LoadRows(loaded, reason); outcome != OpenOutcome::Ok) {
      Close();
      return outcome;
    }
    Close();
    _cache = std::move(loaded);
    return OpenOutcome::Ok;
  }

  if ((rc = sqlite3_exec(_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if (!hasPrefs) {
    if ((rc = sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    const std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if ((rc = sqlite3_exec(_db, version.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  }

  if (const OpenOutcome outcome = LoadRows(loaded, reason); outcome != OpenOutcome::Ok) {
    Close();
    return outcome;
  }

  const struct {
    sqlite3_stmt** target;
    const char* sql;
  } writes[] = {
      {&_upsert,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&_delete, "DELETE FROM prefs WHERE key = ?1"},
      {&_deleteAll, "DELETE FROM prefs"},
  };
  for (const auto& w : writes) {
    rc = sqlite3_prepare_v3(_db, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.target, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  _cache = std::move(loaded);
  return OpenOutcome::Ok;
}

SqlitePrefsStore::OpenOutcome SqlitePrefsStore::LoadRows(MemoryPrefsStore& into, std::string& reason) {
  Statement rows(_db, "SELECT key, type, value FROM prefs");
  int rc = rows.PrepareCode();
  if (rows.Ok()) {
    sqlite3_stmt* s = rows.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      std::string key = ColumnText(s, 0);
      const std::string type = ColumnText(s, 1);
      const int storage = sqlite3_column_type(s, 2);
      std::optional<PrefValue> value;
      if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
          value = PrefValue(int32_t(v));
      } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        value = PrefValue(float(sqlite3_column_double(s, 2)));
      } else if (type == "float" && storage == SQLITE_NULL) {
        value = PrefValue(std::numeric_limits<float>::quiet_NaN());  // SQLite keeps NaN as NULL
      } else if (type == "string" && storage == SQLITE_TEXT) {
        value = PrefValue(ColumnText(s, 2));
      }
      if (!value) {
        Debug::LogWarning("prefs store: skipped the entry " + Quoted(key) + " in " + _path + ": type " + type +
                          " with a value that is not a valid " + type + "; it stays in the file, unread");
        continue;
      }
      into.Set(key, std::move(*value));
    }
    if (rc == SQLITE_DONE) return OpenOutcome::Ok;
  }
  reason = sqlite3_errmsg(_db);
  _lastCode = rc;
  return IsCorruption(rc) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
}

std::string SqlitePrefsStore::DescribeWriteBlock(const std::string& sqliteReason) const {
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string journal = _path + suffix;
    if (fs::exists(journal, ec) && !fs::is_regular_file(journal, ec)) return journal + " is not a file (a folder is in its place)";
  }
  if (const int fd = open(_path.c_str(), O_RDWR); fd >= 0) {
    close(fd);
  } else if (fs::exists(_path, ec)) {
    return _path + " cannot be written (" + std::strerror(errno) + ")";
  }
  const std::string folder = fs::path(_path).parent_path().string();
  // A write over the file size limit raises SIGXFSZ, which would end the game.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  const int probe = ProbeFolderWrite(folder.empty() ? "." : folder);
  sigaction(SIGXFSZ, &previous, nullptr);
  if (probe == ENOSPC || probe == EFBIG || probe == EDQUOT)
    return "the disk holding " + _path + " has no room (" + std::strerror(probe) + ")";
  if (probe != 0) return "the folder " + (folder.empty() ? std::string(".") : folder) + " cannot be written (" + std::strerror(probe) + ")";
  if ((_lastCode & 0xff) == SQLITE_FULL) return "the disk holding " + _path + " has no room (" + sqliteReason + ")";
  return _path + " cannot be written (" + sqliteReason + ")";
}

bool SqlitePrefsStore::StepWrite(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc != SQLITE_DONE) _lastCode = rc;
  return rc == SQLITE_DONE;
}

bool SqlitePrefsStore::WritePending(std::string& reason) {
  if (!_db) {
    // The file was out of reach for writing: open it again. Its rows replace what
    // was read at start (a journal may be readable now), with this run's changes over them.
    if (TryOpen(Access::ReadWrite, reason) != OpenOutcome::Ok) return false;
    if (_pendingDeleteAll) _cache.DeleteAll();
    for (const auto& [key, value] : _pending) {
      if (value) {
        _cache.Set(key, *value);
      } else {
        _cache.Delete(key);
      }
    }
  }
  if (_pending.empty() && !_pendingDeleteAll) return true;

  // All kept changes in one transaction: one flush, and never half of them.
  bool ok = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) _lastCode = sqlite3_errcode(_db);
  if (ok && _pendingDeleteAll) ok = StepWrite(_deleteAll);
  for (auto it = _pending.begin(); ok && it != _pending.end(); ++it) {
    const std::string& key = it->first;
    if (!it->second) {
      sqlite3_bind_text64(_delete, 1, key.c_str(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      ok = StepWrite(_delete);
      continue;
    }
    const PrefValue& value = *it->second;
    sqlite3_bind_text64(_upsert, 1, key.c_str(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(_upsert, 2, PrefTypeName(TypeOf(value)), -1, SQLITE_STATIC);
    if (const auto* i = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(_upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      if (std::isnan(*f)) {
        sqlite3_bind_null(_upsert, 3);
      } else {
        sqlite3_bind_double(_upsert, 3, double(*f));
      }
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text64(_upsert, 3, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    ok = StepWrite(_upsert);
  }
  if (ok && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    _lastCode = sqlite3_errcode(_db);
    ok = false;
  }
  if (!ok) {
    reason = sqlite3_errmsg(_db);
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  _pending.clear();
  _pendingDeleteAll = false;
  return true;
}

bool SqlitePrefsStore::Commit(std::string_view what) {
  const size_t kept = _pending.size() + (_pendingDeleteAll ? 1 : 0);
  std::string reason;
  if (WritePending(reason)) {
    if (!_block.empty()) {
      Debug::Log("prefs store: " + _path + " can be written again; saved the " + std::to_string(kept) +
                 " changes kept in memory");
      _block.clear();
    }
    return true;
  }
  // Warn when saving stops, not on every change after it.
  if (_block.empty()) {
    _block = DescribeWriteBlock(reason);
    Debug::LogError("prefs store: could not " + std::string(what) + " in " + _path + ": " + _block +
                    "; the change is kept in memory and written with the next change that can be");
  }
  return false;
}

bool SqlitePrefsStore::RetryWrites() {
  if (_db && _pending.empty() && !_pendingDeleteAll) return true;
  return Commit("save the changes kept in memory");
}

void SqlitePrefsStore::Keep(std::string_view key, std::optional<PrefValue> value) {
  if (const auto it = _pending.find(key); it != _pending.end()) {
    it->second = std::move(value);
  } else {
    _pending.emplace(std::string(key), std::move(value));
  }
}

std::optional<PrefValue> SqlitePrefsStore::Get(std::string_view key) const { return _cache.Get(key); }
bool SqlitePrefsStore::Has(std::string_view key) const { return _cache.Has(key); }
std::vector<PrefEntry> SqlitePrefsStore::List() const { return _cache.List(); }

bool SqlitePrefsStore::Set(std::string_view key, PrefValue value) {
  _cache.Set(key, value);
  Keep(key, std::move(value));
  return Commit("save " + Quoted(key));
}

bool SqlitePrefsStore::Delete(std::string_view key) {
  _cache.Delete(key);
  Keep(key, std::nullopt);
  return Commit("delete " + Quoted(key));
}

bool SqlitePrefsStore::DeleteAll() {
  _cache.DeleteAll();
  _pending.clear();
  _pendingDeleteAll = true;
  return Commit("delete every entry");
}
