// Durability: WAL journal with synchronous=FULL, so every committed write is on
// storage before Set returns — it survives the process being killed and also the
// phone losing power (NORMAL would survive only the former). Prefs writes are
// rare (a coin change, a level finished), so one flush each is affordable.
#include "engine/store/SqlitePrefsStore.h"

#include <sqlite3.h>
#include <unistd.h>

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

// A file that exists but cannot be opened as a readable, writable file (a folder
// in its place, no permission) while its folder is writable: moving it aside and
// starting fresh can work.
bool ExistsButUnusable(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  const std::string folder = fs::path(path).parent_path().string();
  // Renaming a file needs write permission on its folder, not on the file itself, so without that
  // moving it aside is not attempted.
  if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) return false;
  return !fs::is_regular_file(path, ec) || access(path.c_str(), R_OK | W_OK) != 0;
}

}  // namespace

// Makes at most two attempts. Unreadable content is moved aside and TryOpen runs again on the
// freed path, while a failure such as a lock held by another process leaves the file where it is
// and returns nullptr.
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

  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
  std::string reason;
  OpenOutcome outcome = store->TryOpen(reason);
  if (outcome == OpenOutcome::Ok) return store;
  // A folder in place of the file or missing permissions is reported by SQLite as an ordinary open
  // failure, not as corruption. This promotes it to Unreadable so that it is moved aside too.
  if (outcome == OpenOutcome::Failed && ExistsButUnusable(path)) outcome = OpenOutcome::Unreadable;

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
    outcome = store->TryOpen(reason);
    if (outcome == OpenOutcome::Ok) return store;
  }
  // Reached after a plain failure or a failed second attempt; reason then describes the latest
  // attempt.
  Debug::LogError("prefs store: cannot open " + path + " (" + reason + ")");
  return nullptr;
}

std::shared_ptr<PrefsStore> SqlitePrefsStore::OpenOrFallback(const std::string& dataDir) {
  if (std::shared_ptr<PrefsStore> store = Open(dataDir)) return store;
  Debug::LogError("prefs store: keeping saved values in memory for this run only; nothing will survive a restart");
  return MakeMemoryPrefsStore();
}

SqlitePrefsStore::~SqlitePrefsStore() { Close(); }

// Works on a store that is partly open, already closed or was never opened, because SQLite accepts
// null in both calls. Emptying the cache matters for a retry: rows loaded before a failed attempt
// must not show up in the fresh store.
void SqlitePrefsStore::Close() {
  for (sqlite3_stmt** stmt : {&_upsert, &_delete, &_deleteAll}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close_v2(_db);
  _db = nullptr;
  _cache.DeleteAll();
}

// Checks the file, creates the table if the database is empty, loads the rows and prepares the
// write statements, in that order. Every exit other than Ok closes the connection and sets reason,
// so Open may rename the file or call this again.
SqlitePrefsStore::OpenOutcome SqlitePrefsStore::TryOpen(std::string& reason) {
  Close();
  auto fail = [&](int rc) {
    // The message belongs to the connection and must be copied before Close. The handle is null
    // only when SQLite could not even allocate one, and then the text comes from the code. A
    // Statement still in scope at the call is finalized after Close, which sqlite3_close_v2
    // permits by delaying the real close until then.
    reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    const bool corrupt = IsCorruption(rc);
    Close();
    return corrupt ? OpenOutcome::Unreadable : OpenOutcome::Failed;
  };
  auto wrongContent = [&](std::string why) {
    reason = std::move(why);
    Close();
    return OpenOutcome::Unreadable;
  };

  int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, kBusyTimeoutMs);
  // Closing would otherwise checkpoint the WAL into a file we may reject, or
  // delete it: a file moved aside must keep everything it had.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Checks read only, so a file that turns out not to be ours is moved aside untouched.
  {
    // Opening does not read the file's header, so a file that is not SQLite is first noticed here,
    // as an error from prepare or step. A sound database, including a new empty one, gives a
    // single row "ok"; otherwise the first row describes a problem.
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
    // In LIKE a bare underscore matches any character, so it is escaped to skip just the names
    // starting with "sqlite_", which SQLite reserves for itself.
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
      // Column 5 of table_info is the column's place in the primary key counted from 1, or 0 when
      // it is not part of it.
      if (name == "key") keyIsPrimary = sqlite3_column_int(columns.get(), 5) == 1;
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (found != "key,type,value" || !keyIsPrimary)
      return wrongContent("the prefs table has the columns (" + found + "), not (key primary key, type, value)");
  }

  // WAL mode is recorded in the file, but synchronous belongs to the connection and must be set at
  // each open. Both come before the table is created so that this first write is covered too.
  if ((rc = sqlite3_exec(_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if (!hasPrefs) {
    if ((rc = sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    const std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if ((rc = sqlite3_exec(_db, version.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  }

  // LoadRows has already filled reason, so this closes directly instead of going through fail,
  // which would overwrite it.
  if (const OpenOutcome loaded = LoadRows(reason); loaded != OpenOutcome::Ok) {
    Close();
    return loaded;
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
  // Preparing resolves table and column names, so it has to follow the creation of the table. If
  // one statement fails, Close finalizes those prepared before it. The persistent flag tells
  // SQLite that they will be kept and reused for a long time.
  for (const auto& w : writes) {
    rc = sqlite3_prepare_v3(_db, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.target, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // The file is accepted, so a normal close may again fold the WAL into it.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenOutcome::Ok;
}

// Fills the cache with the rows whose type name and storage class agree. An entry that does not
// fit is skipped with a warning and reads as absent, but a later Set of the same key replaces its
// row. Only an SQLite error makes the load fail.
SqlitePrefsStore::OpenOutcome SqlitePrefsStore::LoadRows(std::string& reason) {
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
        // The column holds 64-bit integers, so 3000000000 is possible but exceeds the int32_t
        // maximum of 2147483647; it is skipped rather than wrapped to a negative number.
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
          value = PrefValue(int32_t(v));
      } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        // An integer stored under the float type is accepted and converted: 3 becomes 3.0f.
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
      _cache.Set(key, std::move(*value));
    }
    if (rc == SQLITE_DONE) return OpenOutcome::Ok;
  }
  reason = sqlite3_errmsg(_db);
  return IsCorruption(rc) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
}

// Outside an explicit transaction each step commits by itself, and these statements return no
// rows, so SQLITE_DONE means the change is committed. The error text is copied before the reset
// and later calls can replace it. Clearing the bindings drops the pointers to the caller's
// buffers, which need not outlive the call.
bool SqlitePrefsStore::RunWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
  const int rc = sqlite3_step(statement);
  const std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(_db);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  Debug::LogError("prefs store: could not " + std::string(action) + (key.empty() ? "" : " " + Quoted(key)) + " in " +
                  _path + " (" + error + "); the change holds for this run only");
  return false;
}

std::optional<PrefValue> SqlitePrefsStore::Get(std::string_view key) const { return _cache.Get(key); }
bool SqlitePrefsStore::Has(std::string_view key) const { return _cache.Has(key); }
std::vector<PrefEntry> SqlitePrefsStore::List() const { return _cache.List(); }

bool SqlitePrefsStore::Set(std::string_view key, PrefValue value) {
  // An empty view may have no data pointer, which SQLite would bind as NULL.
  sqlite3_bind_text64(_upsert, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  // The names are string literals, so SQLite can use them without a copy.
  sqlite3_bind_text(_upsert, 2, PrefTypeName(TypeOf(value)), -1, SQLITE_STATIC);
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(_upsert, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    // NaN is stored as NULL, which LoadRows turns back into NaN for a float entry.
    if (std::isnan(*f)) {
      sqlite3_bind_null(_upsert, 3);
    } else {
      // Widening a float to double is exact, so casting back on load gives the same float.
      sqlite3_bind_double(_upsert, 3, double(*f));
    }
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text64(_upsert, 3, s.c_str(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  // The statement points straight into key and value, so it must run before value is moved into
  // the cache. The cache is updated even when the write fails: reads then show the new value for
  // this run, and the result tells the caller whether it reached the file.
  const bool saved = RunWrite(_upsert, "save", key);
  _cache.Set(key, std::move(value));
  return saved;
}

// Deleting a key that has no row still ends in SQLITE_DONE and counts as saved.
bool SqlitePrefsStore::Delete(std::string_view key) {
  sqlite3_bind_text64(_delete, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  const bool saved = RunWrite(_delete, "delete", key);
  _cache.Delete(key);
  return saved;
}

// Also removes the rows that LoadRows skipped, which the cache does not know about.
bool SqlitePrefsStore::DeleteAll() {
  const bool saved = RunWrite(_deleteAll, "delete every entry", {});
  _cache.DeleteAll();
  return saved;
}
