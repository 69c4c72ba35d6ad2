#pragma once

#include <string>

struct sqlite3;

namespace web_smoke {

// Opens an SQLite database in the browser's persistent storage as the game's profile store does
// (write-ahead log, the connection open for the page's life), counts this page load in it and
// reads the count back: a count above 1 shows the file outlived a reload.
class StoreCheck {
 public:
  StoreCheck() = default;
  StoreCheck(const StoreCheck&) = delete;
  StoreCheck& operator=(const StoreCheck&) = delete;
  ~StoreCheck();

  // Runs the check on the database file at path; false with the problem in detail.
  bool Run(const std::string& path, std::string& detail);

 private:
  bool Fail(const std::string& what, std::string& detail);
  // The first column of the first row of sql as text, or empty.
  std::string Ask(const char* sql);

  sqlite3* db_ = nullptr;
};

}  // namespace web_smoke
