#pragma once

#include <string>

namespace web_smoke {

// Opens an SQLite database in the browser's persistent storage, counts this page load in it and
// reads the count back: a count above 1 shows the file outlived a reload.
class StoreCheck {
 public:
  // Runs the check on the database file at path; false with the problem in detail.
  static bool Run(const std::string& path, std::string& detail);
};

}  // namespace web_smoke
