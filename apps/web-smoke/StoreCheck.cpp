#include "StoreCheck.h"

#include <sqlite3.h>

#include <memory>

namespace web_smoke {
namespace {

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};

}  // namespace

bool StoreCheck::Run(const std::string& path, std::string& detail) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, CloseDatabase> db(raw);
  if (opened != SQLITE_OK) {
    detail = "cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
    return false;
  }
  char* error = nullptr;
  const char* const write =
      "CREATE TABLE IF NOT EXISTS loads (id INTEGER PRIMARY KEY, at TEXT NOT NULL);"
      "INSERT INTO loads (at) VALUES (datetime('now'));";
  if (sqlite3_exec(db.get(), write, nullptr, nullptr, &error) != SQLITE_OK) {
    detail = std::string("cannot write: ") + (error ? error : "?");
    sqlite3_free(error);
    return false;
  }
  sqlite3_stmt* raw_statement = nullptr;
  if (sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM loads", -1, &raw_statement, nullptr) != SQLITE_OK) {
    detail = std::string("cannot read: ") + sqlite3_errmsg(db.get());
    return false;
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw_statement, sqlite3_finalize);
  if (sqlite3_step(statement.get()) != SQLITE_ROW) {
    detail = std::string("cannot count: ") + sqlite3_errmsg(db.get());
    return false;
  }
  detail = "loads=" + std::to_string(sqlite3_column_int(statement.get(), 0)) + " sqlite=" + sqlite3_libversion() +
           " path=" + path;
  return true;
}

}  // namespace web_smoke
