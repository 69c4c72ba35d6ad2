#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <iterator>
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
  ~Statement() { sqlite3_finalize(stmt); }
};

struct Store {
  std::map<std::string, Value, std::less<>> values;
  // Keys changed since the last save; a key missing from `values` was deleted.
  std::set<std::string, std::less<>> dirty;
  bool clearAll = false;
  std::optional<SteadyClock::time_point> dirtySince;
  bool saveFailing = false;
  double autoSaveInterval = 2.0;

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

void CloseDatabase(Store& s = S()) {
  std::erase(OpenStores(), &s);
  sqlite3_finalize(s.upsert);
  sqlite3_finalize(s.remove);
  s.upsert = s.remove = nullptr;
  if (s.db) sqlite3_close(s.db);
  s.db = nullptr;
}

bool Exec(sqlite3* db, const char* sql, int* code) {
  *code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return *code == SQLITE_OK;
}

// Opens `file`, makes sure it is a sound profile (creating the table in a new file) and reads its
// rows into `rows`. On success the store holds the open handle.
OpenResult OpenDatabase(const fs::path& file, std::map<std::string, Value, std::less<>>& rows, std::string& why) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int failCode) {
    why = ErrorText(db);
    sqlite3_close(db);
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

  {
    Statement check;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (code != SQLITE_OK) return fail(code);
    code = sqlite3_step(check.stmt);
    if (code != SQLITE_ROW) return fail(code == SQLITE_DONE ? SQLITE_CORRUPT : code);
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
      why = fmt::format("integrity check: {}", verdict ? verdict : "no answer");
      sqlite3_close(db);
      return OpenResult::Damaged;
    }
  }

  // The table: created in a new file, and checked in an old one.
  {
    Statement info;
    code = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info.stmt, nullptr);
    if (code != SQLITE_OK) return fail(code);
    std::vector<std::string> columns;
    while ((code = sqlite3_step(info.stmt)) == SQLITE_ROW)
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1)));
    if (code != SQLITE_DONE) return fail(code);
    if (columns.empty()) {
      if (!Exec(db, kCreateTable, &code)) return fail(code);
    } else if (columns != std::vector<std::string>{"key", "type", "value"}) {
      why = "its prefs table has other columns than key, type, value";
      sqlite3_close(db);
      return OpenResult::Damaged;
    }
  }

  {
    Statement select;
    code = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select.stmt, nullptr);
    if (code != SQLITE_OK) return fail(code);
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
        value.kind = Kind::Float;
        value.f = static_cast<float>(sqlite3_column_double(select.stmt, 2));
        ok = true;
      } else if (type == "string" && valueType == SQLITE_TEXT) {
        value.kind = Kind::String;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
        value.s.assign(text ? text : "", sqlite3_column_bytes(select.stmt, 2));
        ok = true;
      }
      if (ok)
        rows[key] = std::move(value);
      else
        Log::Warn(
            fmt::format("profile {}: key \"{}\" holds a value that does not fit its type \"{}\"; it "
                        "reads as its default",
                        file.string(), key, type));
    }
    if (code != SQLITE_DONE) return fail(code);
  }

  Store& s = S();
  code = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &s.upsert,
                            nullptr);
  if (code == SQLITE_OK) code = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &s.remove, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(s.upsert);
    s.upsert = nullptr;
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

// Opens the file, moving a damaged one aside and starting a fresh profile in its place.
bool OpenOrRecover(const fs::path& file, std::map<std::string, Value, std::less<>>& rows) {
  std::string why;
  OpenResult result = OpenDatabase(file, rows, why);
  if (result == OpenResult::Damaged) {
    rows.clear();
    fs::path moved = MoveAside(file);
    if (moved.empty()) return false;
    Log::Error(
        fmt::format("profile {} is not a usable database ({}); moved it to {} and created a fresh "
                    "profile",
                    file.string(), why, moved.string()));
    result = OpenDatabase(file, rows, why);
  }
  if (result != OpenResult::Ok) {
    Log::Error(fmt::format("cannot open profile {}: {}; keeping the profile in memory only", file.string(), why));
    return false;
  }
  return true;
}

// One transaction with every pending change. Returns the SQLite code of the first failure.
int WritePending(Store& s = S()) {
  int code = SQLITE_OK;
  if (!Exec(s.db, "BEGIN IMMEDIATE", &code)) return code;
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
    sqlite3_reset(stmt);
  }
  if (good && ok(sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr))) return SQLITE_OK;
  sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return code == SQLITE_OK ? SQLITE_ERROR : code;
}

Store::~Store() {
  if (!db) return;
  if (clearAll || !dirty.empty()) WritePending(*this);
  CloseDatabase(*this);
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
  int code = WritePending();
  if (code != SQLITE_OK && IsDamageCode(code)) {
    // The file went bad under us: keep it for inspection and write everything we hold to a fresh one.
    fs::path file = s.file;
    std::string why = ErrorText(s.db);
    CloseDatabase();
    fs::path moved = MoveAside(file);
    std::map<std::string, Value, std::less<>> rows;
    if (!moved.empty()) {
      Log::Error(
          fmt::format("profile {} was damaged while saving ({}); moved it to {} and wrote the "
                      "profile afresh",
                      file.string(), why, moved.string()));
      std::string openWhy;
      if (OpenDatabase(file, rows, openWhy) == OpenResult::Ok) {
        s.clearAll = false;
        s.dirty.clear();
        for (const auto& entry : s.values) s.dirty.insert(entry.first);
        code = WritePending();
      } else {
        Log::Error(
            fmt::format("cannot create profile {}: {}; keeping the profile in memory only", file.string(), openWhy));
      }
    }
    if (!s.db) {
      s.saveFailing = true;
      s.dirtySince = SteadyClock::now();
      return false;
    }
  }
  if (code != SQLITE_OK) {
    if (!s.saveFailing)
      Log::Error(fmt::format("cannot save profile {}: {}; the changes are kept and saved again later", s.file.string(),
                             ErrorText(s.db)));
    s.saveFailing = true;
    s.dirtySince = SteadyClock::now();
    return false;
  }
  if (s.saveFailing) Log::Info(fmt::format("profile {} saved again", s.file.string()));
  s.saveFailing = false;
  s.dirty.clear();
  s.clearAll = false;
  s.dirtySince.reset();
  return true;
}

bool PlayerPrefs::SaveIfDue() {
  Store& s = S();
  if (!s.db || !s.dirtySince) return false;
  auto age = std::chrono::duration<double>(SteadyClock::now() - *s.dirtySince).count();
  if (age < s.autoSaveInterval) return false;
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

  std::map<std::string, Value, std::less<>> rows;
  if (!OpenOrRecover(file, rows)) return false;

  // The running world saves pending changes every few seconds from now on.
  if (Runtime* runtime = Runtime::CurrentOrNull())
    if (!runtime->GetSystem<PlayerPrefsAutoSave>()) runtime->AddSystem(std::make_unique<PlayerPrefsAutoSave>());

  // Values set before the file was open win over the file's values and stay pending; deletions
  // made before it was open do not reach the file.
  for (auto it = s.dirty.begin(); it != s.dirty.end();) it = s.values.contains(*it) ? std::next(it) : s.dirty.erase(it);
  for (auto& [key, value] : rows)
    if (!s.dirty.contains(key)) s.values[key] = std::move(value);
  if (s.dirty.empty()) s.dirtySince.reset();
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
  s.file.clear();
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
