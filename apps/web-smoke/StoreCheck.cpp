/*
 * Adds one row to an SQLite database at each run and reads the row count back. Run opens the
 * connection, asks for the journal mode, writes, then counts; it stays open until the destructor.
 */
#include "StoreCheck.h"

#include <sqlite3.h>

namespace web_smoke {

StoreCheck::~StoreCheck() {
  if (db_) sqlite3_close(db_);
}

bool StoreCheck::Fail(const std::string& what, std::string& detail) {
  // SQLite normally hands back a connection even when opening fails, so its message can still be
  // read.
  detail = what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database");
  return false;
}

std::string StoreCheck::Ask(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  std::string answer;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    // Copied before the finalize, which frees the column's text.
    if (const unsigned char* text = sqlite3_column_text(statement, 0)) answer = reinterpret_cast<const char*>(text);
  }
  // Finalizing a null statement does nothing, so a failed prepare may pass here too.
  sqlite3_finalize(statement);
  return answer;
}

bool StoreCheck::Run(const std::string& path, std::string& detail) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return Fail("cannot open " + path, detail);
  // The answer names the mode SQLite took: it keeps the old one where the file system cannot
  // share memory for the log's index.
  const std::string journal = Ask("PRAGMA journal_mode=WAL");
  const char* const write =
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS loads (id INTEGER PRIMARY KEY, at TEXT NOT NULL);"
      "BEGIN; INSERT INTO loads (at) VALUES (datetime('now')); COMMIT;";
  if (sqlite3_exec(db_, write, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail("cannot write", detail);
  const std::string loads = Ask("SELECT count(*) FROM loads");
  // A count always yields a row, so an empty answer means the query failed.
  if (loads.empty()) return Fail("cannot count the loads", detail);
  detail = "loads=" + loads + " journal=" + journal + " sqlite=" + sqlite3_libversion() + " path=" + path;
  return true;
}

}  // namespace web_smoke
