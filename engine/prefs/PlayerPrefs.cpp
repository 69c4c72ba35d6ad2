#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/RuntimeState.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// Seconds between tries after a save failed.
constexpr double kRetrySeconds = 2.0;

enum class Kind { Int, Float, String };

struct Value {
  Kind kind = Kind::Int;
  int i = 0;
  float f = 0.0f;
  std::string s;

  bool operator==(const Value&) const = default;
};

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
  }
  return "int";
}

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL)";

// What went wrong when opening a file: a damaged file is moved aside, anything else (locked,
// unreadable, no permission) leaves the file alone.
enum class OpenResult { Ok, Damaged, Failed };

bool IsDamageCode(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  void Finalize() {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  ~Statement() { Finalize(); }
};

struct Store {
  std::map<std::string, Value, std::less<>> values;
  // Keys changed since the last save; a key missing from `values` was deleted.
  std::set<std::string, std::less<>> dirty;
  bool clearAll = false;
  std::optional<SteadyClock::time_point> dirtySince;
  bool saveFailing = false;
  double autoSaveInterval = 0.0;
  // Copies kept of the open file ("unreadable" → its path), so one open makes one copy a reason.
  std::map<std::string, fs::path, std::less<>> copies;

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  fs::path file;

  // A runtime that ends without Close still writes what is pending and closes the file cleanly.
  ~Store();
};

// The current runtime's store.
Store& S() {
  return RuntimeState<Store>();
}

// Every store with an open file, in the whole program: a program that ends through exit(), whose
// runtimes are never destroyed, still writes what they hold and closes their files (see below).
std::vector<Store*>& OpenStores() {
  static std::vector<Store*> stores;
  return stores;
}

void Touch(std::string_view key) {
  Store& s = S();
  s.dirty.emplace(key);
  if (!s.dirtySince) s.dirtySince = SteadyClock::now();
}

void Put(std::string_view key, Value value) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    s.values.emplace(std::string(key), std::move(value));
  }
  Touch(key);
}

const Value* Find(std::string_view key, Kind kind) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it == s.values.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

std::string ErrorText(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

// What a failed save means for the player, in plain words.
std::string ReasonText(int code) {
  switch (code & 0xff) {
    case SQLITE_READONLY: return "the profile folder is read-only";
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program is using the profile";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "the profile may not be written";
    case SQLITE_CANTOPEN: return "the profile file cannot be opened";
    case SQLITE_IOERR: return "the disk could not be written";
    case SQLITE_NOMEM: return "out of memory";
    default: return sqlite3_errstr(code);
  }
}

Event<const std::string&>& SaveFailedEvent() {
  static Event<const std::string&> event;
  return event;
}

Event<>& SavedEvent() {
  static Event<> event;
  return event;
}

void CloseDatabase(Store& s = S()) {
  std::erase(OpenStores(), &s);
  sqlite3_finalize(s.upsert);
  sqlite3_finalize(s.remove);
  s.upsert = s.remove = nullptr;
  if (s.db && sqlite3_close(s.db) != SQLITE_OK)
    Log::Error(fmt::format("profile {}: closing failed: {}", s.file.string(), ErrorText(s.db)));
  s.db = nullptr;
}

bool Exec(sqlite3* db, const char* sql, int* code) {
  *code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return *code == SQLITE_OK;
}

// The schema text as written, with runs of white space made one space and letters lower case, so
// the comparison does not depend on how the statement was laid out.
std::string NormalizedSql(std::string_view sql) {
  std::string out;
  bool space = false;
  for (char c : sql) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = !out.empty();
      continue;
    }
    if (space && !(c == '(' || c == ')' || c == ',') && !(out.back() == '(' || out.back() == ',')) out += ' ';
    space = false;
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return out;
}

// Reads rows of (key, type, value) into `rows`; a later row of a key replaces an earlier one. A
// value that does not fit its type is left out and its key added to `unreadable`.
int ReadRows(sqlite3* db, const char* sql, const fs::path& file, std::map<std::string, Value, std::less<>>& rows,
             std::vector<std::string>& unreadable) {
  Statement select;
  int code = sqlite3_prepare_v2(db, sql, -1, &select.stmt, nullptr);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
    const char* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 1));
    std::string key = keyText ? std::string(keyText, sqlite3_column_bytes(select.stmt, 0)) : "";
    std::string_view type = typeText ? typeText : "";
    int valueType = sqlite3_column_type(select.stmt, 2);
    Value value;
    bool ok = false;
    if (type == "int" && valueType == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(select.stmt, 2);
      if (v >= INT_MIN && v <= INT_MAX) {
        value.kind = Kind::Int;
        value.i = static_cast<int>(v);
        ok = true;
      }
    } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
      const double v = sqlite3_column_double(select.stmt, 2);
      // Single precision holds the value, or it is not one the game wrote.
      if (std::isfinite(v) && std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max())) {
        value.kind = Kind::Float;
        value.f = static_cast<float>(v);
        ok = true;
      }
    } else if (type == "string" && valueType == SQLITE_TEXT) {
      value.kind = Kind::String;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
      value.s.assign(text ? text : "", sqlite3_column_bytes(select.stmt, 2));
      ok = true;
    }
    if (ok) {
      rows[key] = std::move(value);
    } else {
      rows.erase(key);
      unreadable.push_back(key);
      Log::Warn(
          fmt::format("profile {}: key \"{}\" holds a value that does not fit its type \"{}\"; it "
                      "reads as its default",
                      file.string(), key, type));
    }
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The file's schema against the profile's: exactly the prefs table as kCreateTable makes it, with
// the index of its primary key, and nothing else. Empty when it matches, else what differs; sets
// `empty` for a file with no schema at all (a new file).
std::string SchemaProblem(sqlite3* db, bool& empty, int& code) {
  Statement list;
  empty = false;
  code = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name", -1,
                            &list.stmt, nullptr);
  if (code != SQLITE_OK) return "cannot read its schema";
  std::vector<std::string> objects;
  std::string tableSql;
  bool haveIndex = false;
  while ((code = sqlite3_step(list.stmt)) == SQLITE_ROW) {
    auto text = [&](int column) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(list.stmt, column));
      return std::string(t ? t : "");
    };
    const std::string type = text(0), name = text(1), table = text(2);
    if (type == "table" && name == "prefs")
      tableSql = text(3);
    else if (type == "index" && name == "sqlite_autoindex_prefs_1" && table == "prefs")
      haveIndex = true;
    else
      objects.push_back(type + " " + name);
  }
  if (code != SQLITE_DONE) return "cannot read its schema";
  code = SQLITE_OK;
  if (tableSql.empty() && !haveIndex && objects.empty()) {
    empty = true;
    return {};
  }
  if (tableSql.empty()) return "it has no prefs table";
  if (NormalizedSql(tableSql) != NormalizedSql(kCreateTable))
    return fmt::format("its prefs table is not the profile's ({})", tableSql);
  if (!haveIndex) return "its prefs table has no primary key index";
  if (!objects.empty()) {
    std::string names;
    for (const std::string& o : objects) names += (names.empty() ? "" : ", ") + o;
    return "it holds other objects: " + names;
  }
  return {};
}

// Opens `file`, makes sure it is a sound profile (creating the table in a new file) and reads its
// rows into `rows`. On success the store holds the open handle. A file of another schema is
// damaged; the rows that can still be read from its prefs table are put in `salvaged`.
OpenResult OpenDatabase(const fs::path& file, std::map<std::string, Value, std::less<>>& rows, std::string& why,
                        std::vector<std::string>& unreadable,
                        std::map<std::string, Value, std::less<>>* salvaged = nullptr) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Every statement is finalized before the connection closes: a live one keeps it open.
  Statement check;
  auto close = [&] {
    check.Finalize();
    sqlite3_close(db);
    db = nullptr;
  };
  auto fail = [&](int failCode) {
    why = ErrorText(db);
    close();
    return IsDamageCode(failCode) ? OpenResult::Damaged : OpenResult::Failed;
  };
  if (code != SQLITE_OK) return fail(code);
  // Another program holding the lock makes a save fail soon (it is tried again later) rather than
  // stall the frame loop.
  sqlite3_busy_timeout(db, 100);
  sqlite3_extended_result_codes(db, 1);

  // The first statement reads the header: a file that is not a database fails here.
  if (!Exec(db, "PRAGMA journal_mode=WAL", &code)) return fail(code);
  if (!Exec(db, "PRAGMA synchronous=NORMAL", &code)) return fail(code);

  code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
  if (code != SQLITE_OK) return fail(code);
  code = sqlite3_step(check.stmt);
  if (code != SQLITE_ROW) return fail(code == SQLITE_DONE ? SQLITE_CORRUPT : code);
  const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
  if (!verdict || std::string_view(verdict) != "ok") {
    why = fmt::format("integrity check: {}", verdict ? verdict : "no answer");
    close();
    return OpenResult::Damaged;
  }
  check.Finalize();

  // The schema: created in a new file, and checked whole in an old one.
  bool empty = false;
  const std::string problem = SchemaProblem(db, empty, code);
  if (code != SQLITE_OK) return fail(code);
  if (empty) {
    if (!Exec(db, kCreateTable, &code)) return fail(code);
  } else if (!problem.empty()) {
    why = problem;
    // What a save of another version or a hand-edit left is still the player's: the rows that
    // can be read go over to the fresh profile (the last row of a key is its latest save).
    if (salvaged) {
      std::vector<std::string> ignored;
      if (ReadRows(db, "SELECT key, type, value FROM prefs ORDER BY rowid", file, *salvaged, ignored) != SQLITE_OK) {
        salvaged->clear();
        if (ReadRows(db, "SELECT key, type, value FROM prefs", file, *salvaged, ignored) != SQLITE_OK)
          salvaged->clear();
      }
    }
    close();
    return OpenResult::Damaged;
  }

  code = ReadRows(db, "SELECT key, type, value FROM prefs", file, rows, unreadable);
  if (code != SQLITE_OK) return fail(code);

  Store& s = S();
  code = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &s.upsert,
                            nullptr);
  if (code == SQLITE_OK) code = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &s.remove, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.remove);
    s.upsert = s.remove = nullptr;
    return fail(code);
  }
  s.db = db;
  s.file = file;
  OpenStores().push_back(&s);
  return OpenResult::Ok;
}

// Renames a damaged profile (and its journal files) to "<name>.corrupt-<unix time>", never over
// an existing file. Returns the new name, or an empty path when it could not be moved.
fs::path MoveAside(const fs::path& file) {
  const long long stamp = static_cast<long long>(std::time(nullptr));
  fs::path target;
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    std::string name = file.string() + ".corrupt-" + std::to_string(stamp);
    if (n > 0) name += "-" + std::to_string(n);
    target = name;
    if (!fs::exists(target, ec) && !fs::exists(target.string() + "-wal", ec)) break;
  }
  fs::rename(file, target, ec);
  if (ec) {
    Log::Error(
        fmt::format("profile {} is damaged but could not be moved to {}: {}; keeping the profile "
                    "in memory only",
                    file.string(), target.string(), ec.message()));
    return {};
  }
  // The journal files belong to the damaged file: leaving them would replay old pages into the
  // fresh one.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path journal = file.string() + suffix;
    if (fs::exists(journal, ec)) fs::rename(journal, target.string() + suffix, ec);
  }
  return target;
}

// Opens the file, moving a damaged one aside and starting a fresh profile in its place. Rows
// carried over from a damaged file go to `carried`: they are not in the fresh file yet.
bool OpenOrRecover(const fs::path& file, std::map<std::string, Value, std::less<>>& rows,
                   std::map<std::string, Value, std::less<>>& carried, std::vector<std::string>& unreadable) {
  std::string why;
  OpenResult result = OpenDatabase(file, rows, why, unreadable, &carried);
  if (result == OpenResult::Damaged) {
    rows.clear();
    unreadable.clear();
    fs::path moved = MoveAside(file);
    if (moved.empty()) {
      carried.clear();
      return false;
    }
    Log::Error(fmt::format(
        "profile {} is not a usable database ({}); moved it to {} and created a fresh profile{}", file.string(), why,
        moved.string(),
        carried.empty() ? std::string() : fmt::format(" holding the {} values it could read", carried.size())));
    result = OpenDatabase(file, rows, why, unreadable);
  }
  if (result != OpenResult::Ok) {
    carried.clear();
    Log::Error(fmt::format("cannot open profile {}: {}; keeping the profile in memory only", file.string(), why));
    return false;
  }
  return true;
}

// One transaction with every pending change. Returns the SQLite code of the first failure, and in
// `why` its message, read before the rollback (which would replace it).
int WritePending(Store& s, std::string* why = nullptr) {
  int code = SQLITE_OK;
  auto failed = [&](int c) {
    if (why) *why = ErrorText(s.db);
    return c;
  };
  if (!Exec(s.db, "BEGIN IMMEDIATE", &code)) return failed(code);
  auto ok = [&](int c) {
    code = c;
    return c == SQLITE_OK || c == SQLITE_DONE;
  };
  bool good = true;
  if (s.clearAll) good = ok(sqlite3_exec(s.db, "DELETE FROM prefs", nullptr, nullptr, nullptr));
  for (auto it = s.dirty.begin(); good && it != s.dirty.end(); ++it) {
    const std::string& key = *it;
    auto found = s.values.find(key);
    sqlite3_stmt* stmt = found == s.values.end() ? s.remove : s.upsert;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (found != s.values.end()) {
      const Value& v = found->second;
      sqlite3_bind_text(stmt, 2, KindName(v.kind), -1, SQLITE_STATIC);
      switch (v.kind) {
        case Kind::Int: sqlite3_bind_int(stmt, 3, v.i); break;
        case Kind::Float: sqlite3_bind_double(stmt, 3, static_cast<double>(v.f)); break;
        case Kind::String: sqlite3_bind_text(stmt, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC); break;
      }
    }
    good = ok(sqlite3_step(stmt));
    if (!good) failed(code);
    sqlite3_reset(stmt);
  }
  if (good) {
    good = ok(sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr));
    if (good) return SQLITE_OK;
    failed(code);
  }
  sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return code == SQLITE_OK ? SQLITE_ERROR : code;
}

Store::~Store() {
  if (!db) return;
  if (clearAll || !dirty.empty()) WritePending(*this);
  CloseDatabase(*this);
}

// Keeps a copy of the open file as "<name>.<what>-<unix time>" through SQLite's backup, which
// includes what the write-ahead log holds. One copy a reason per open file.
fs::path CopyOpenFile(Store& s, std::string_view what) {
  if (!s.db) return {};
  if (auto it = s.copies.find(what); it != s.copies.end()) return it->second;
  const long long stamp = static_cast<long long>(std::time(nullptr));
  fs::path target;
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    std::string name = fmt::format("{}.{}-{}", s.file.string(), what, stamp);
    if (n > 0) name += "-" + std::to_string(n);
    target = name;
    if (!fs::exists(target, ec)) break;
  }
  sqlite3* copy = nullptr;
  int code = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", s.db, "main");
    if (!backup) {
      code = sqlite3_errcode(copy);
    } else {
      code = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
  }
  const std::string why = code == SQLITE_OK ? "" : ErrorText(copy);
  sqlite3_close(copy);
  if (code != SQLITE_OK) {
    Log::Error(fmt::format("profile {}: could not keep a copy as {}: {}", s.file.string(), target.string(), why));
    fs::remove(target, ec);
    return {};
  }
  s.copies.emplace(std::string(what), target);
  return target;
}

// The first failure of a run of failed saves: said once in the log, with SQLite's own message,
// and once to whoever shows it to the player.
void ReportSaveFailure(Store& s, int code, const std::string& why) {
  if (s.saveFailing) return;
  s.saveFailing = true;
  Log::Error(
      fmt::format("cannot save profile {}: {}; the changes are kept and saved again later", s.file.string(), why));
  SaveFailedEvent().Invoke(ReasonText(code));
}

// Made with the program's statics, so it is destroyed at exit, after main's runtime (and before
// the list, which it makes first).
struct ExitGuard {
  ExitGuard() { OpenStores(); }
  ~ExitGuard() {
    while (!OpenStores().empty()) {
      Store& s = *OpenStores().back();
      if (s.clearAll || !s.dirty.empty()) WritePending(s);
      CloseDatabase(s);
    }
  }
} exitGuard;

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const Value* v = Find(key, Kind::Int);
  return v ? v->i : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Value v;
  v.kind = Kind::Int;
  v.i = value;
  Put(key, std::move(v));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const Value* v = Find(key, Kind::Float);
  return v ? v->f : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Value v;
  v.kind = Kind::Float;
  v.f = value;
  Put(key, std::move(v));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Value* v = Find(key, Kind::String);
  return v ? v->s : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Value v;
  v.kind = Kind::String;
  v.s = std::string(value);
  Put(key, std::move(v));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return S().values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  Touch(key);
}

void PlayerPrefs::DeleteAll() {
  Store& s = S();
  s.values.clear();
  s.dirty.clear();
  if (!s.db) {
    // Without a file this only empties memory: it never reaches a file opened later.
    s.dirtySince.reset();
    return;
  }
  s.clearAll = true;
  if (!s.dirtySince) s.dirtySince = SteadyClock::now();
}

bool PlayerPrefs::Save() {
  Store& s = S();
  if (!s.db) return false;
  if (!IsDirty()) return true;
  std::string why;
  int code = WritePending(s, &why);
  if (code != SQLITE_OK && IsDamageCode(code)) {
    // The file went bad under us: keep it for inspection and write everything we hold to a fresh one.
    fs::path file = s.file;
    CloseDatabase();
    fs::path moved = MoveAside(file);
    std::map<std::string, Value, std::less<>> rows;
    if (!moved.empty()) {
      Log::Error(
          fmt::format("profile {} was damaged while saving ({}); moved it to {} and wrote the "
                      "profile afresh",
                      file.string(), why, moved.string()));
      std::string openWhy;
      std::vector<std::string> unreadable;
      if (OpenDatabase(file, rows, openWhy, unreadable) == OpenResult::Ok) {
        s.clearAll = false;
        s.dirty.clear();
        for (const auto& entry : s.values) s.dirty.insert(entry.first);
        code = WritePending(s, &why);
      } else {
        why = openWhy;
        Log::Error(
            fmt::format("cannot create profile {}: {}; keeping the profile in memory only", file.string(), openWhy));
      }
    }
    if (!s.db) {
      s.file = file;
      ReportSaveFailure(s, code, why);
      s.dirtySince = SteadyClock::now();
      return false;
    }
  }
  if (code != SQLITE_OK) {
    ReportSaveFailure(s, code, why);
    s.dirtySince = SteadyClock::now();
    return false;
  }
  if (s.saveFailing) Log::Info(fmt::format("profile {} saved again", s.file.string()));
  s.saveFailing = false;
  s.dirty.clear();
  s.clearAll = false;
  s.dirtySince.reset();
  SavedEvent().Invoke();
  return true;
}

bool PlayerPrefs::SaveIfDue() {
  Store& s = S();
  if (!s.db || !s.dirtySince) return false;
  auto age = std::chrono::duration<double>(SteadyClock::now() - *s.dirtySince).count();
  // After a failure the next try waits a while: the cause (a full disk, a lock) rarely goes away
  // within a frame, and each try costs the frame the lock's timeout.
  const double due = s.saveFailing ? std::max(s.autoSaveInterval, kRetrySeconds) : s.autoSaveInterval;
  if (age < due) return false;
  return Save();
}

void PlayerPrefs::SetAutoSaveInterval(double seconds) {
  S().autoSaveInterval = seconds < 0 ? 0 : seconds;
}

double PlayerPrefs::AutoSaveInterval() {
  return S().autoSaveInterval;
}

bool PlayerPrefs::Open(const std::filesystem::path& file) {
  Store& s = S();
  if (s.db) Close();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  std::map<std::string, Value, std::less<>> rows, carried;
  std::vector<std::string> unreadable;
  if (!OpenOrRecover(file, rows, carried, unreadable)) {
    SaveFailedEvent().Invoke("the profile cannot be opened");
    return false;
  }
  // A value that cannot be read reads as its default and is overwritten by the next save of its
  // key: the file as it was is kept first.
  if (!unreadable.empty()) {
    const fs::path copy = CopyOpenFile(s, "unreadable");
    std::string keys;
    for (const std::string& key : unreadable) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    if (!copy.empty())
      Log::Warn(fmt::format("profile {}: {} cannot be read; kept the profile as it was in {}", file.string(), keys,
                            copy.string()));
  }

  // The running world saves pending changes every few seconds from now on.
  if (Runtime* runtime = Runtime::CurrentOrNull())
    if (!runtime->GetSystem<PlayerPrefsAutoSave>()) runtime->AddSystem(std::make_unique<PlayerPrefsAutoSave>());

  // Values set before the file was open win over the file's values and stay pending; deletions
  // made before it was open do not reach the file.
  for (auto it = s.dirty.begin(); it != s.dirty.end();) it = s.values.contains(*it) ? std::next(it) : s.dirty.erase(it);
  for (auto& [key, value] : rows)
    if (!s.dirty.contains(key)) s.values[key] = std::move(value);
  // The values read from a damaged file are written to the fresh one at once.
  for (auto& [key, value] : carried)
    if (!s.dirty.contains(key)) {
      s.values[key] = std::move(value);
      Touch(key);
    }
  if (s.dirty.empty()) s.dirtySince.reset();
  if (!carried.empty()) Save();
  return true;
}

void PlayerPrefs::Close() {
  Store& s = S();
  if (s.db) {
    Save();
    CloseDatabase();
  }
  s.values.clear();
  s.dirty.clear();
  s.clearAll = false;
  s.dirtySince.reset();
  s.saveFailing = false;
  s.copies.clear();
  s.file.clear();
}

std::filesystem::path PlayerPrefs::KeepCopy(std::string_view reason) {
  return CopyOpenFile(S(), reason);
}

Event<const std::string&>& PlayerPrefs::SaveFailed() {
  return SaveFailedEvent();
}

Event<>& PlayerPrefs::Saved() {
  return SavedEvent();
}

bool PlayerPrefs::IsOpen() {
  return S().db != nullptr;
}

std::filesystem::path PlayerPrefs::File() {
  return S().file;
}

bool PlayerPrefs::IsDirty() {
  const Store& s = S();
  return s.clearAll || !s.dirty.empty();
}

}  // namespace engine
