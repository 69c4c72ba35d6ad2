/*
 * Parses two numeric options strictly and checks where output files would land. The parsers report
 * through `error`, which must not be null; the path checks return the message itself, empty when
 * there is no objection. Both path checks compare through SameFile, which also copes with files
 * that do not exist yet.
 */
#include "apps/longshot/OptionChecks.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The path as it would be opened: absolute, with links and "." and ".." resolved as far as the
// path exists.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::absolute(path) : resolved;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // When both exist the files themselves are compared, so two hard links to one file match;
  // otherwise the resolved paths have to be equal.
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return Resolved(a) == Resolved(b);
}

// The game's own files in the profile folder.
bool IsGameFile(const std::string& name) {
  // The prefix also catches names that extend the profile's, such as "profile.db-journal".
  return name.starts_with("profile.db") || name == "profile.lock" || name == "longshot.log" ||
         name == "analytics.jsonl";
}

}  // namespace

std::optional<long long> ParseFrames(const std::string& text, std::string* error) {
  long long frames = -1;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, frames);
  // Comparing `ptr` with the end refuses trailing characters, as in "100x"; a number too large for
  // the type shows up in `ec`.
  if (text.empty() || ec != std::errc() || ptr != end || frames < 0 || frames > kMaxRunFrames) {
    *error = "--frames takes a whole number of frames from 0 to " + std::to_string(kMaxRunFrames) + ", not '" +
             text.substr(0, 80) + "'";
    return std::nullopt;
  }
  return frames;
}

std::optional<double> ParseClock(const std::string& text, std::string* error) {
  char* end = nullptr;
  // strtod sets errno when a value is out of range but does not clear it on success, so an old
  // error would look like a new one.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0 || value > kMaxClock) {
    *error = "--clock takes a Unix time in seconds from 0 to 253402300799 (the end of the year 9999), not '" +
             text.substr(0, 80) + "'";
    return std::nullopt;
  }
  return value;
}

std::string WriteTargetProblem(const std::string& option, const fs::path& path, const fs::path& profileDir) {
  const fs::path file = Resolved(path);
  std::error_code ec;
  if (fs::is_directory(file, ec)) return option + " " + path.string() + " is a folder, not a file";
  // Only files directly in the profile folder count; the same name in a subfolder passes.
  const bool inProfile = SameFile(file.parent_path(), profileDir);
  if (inProfile && IsGameFile(file.filename().string()))
    return option + " " + path.string() + " is the game's own file in the profile folder " + profileDir.string() +
           "; writing there would destroy it";
  return "";
}

std::string SameFileProblem(const std::string& option, const fs::path& path, const std::string& otherOption,
                            const fs::path& other) {
  // An empty path on either side means there is nothing to compare.
  if (path.empty() || other.empty() || !SameFile(path, other)) return "";
  return option + " and " + otherOption + " name the same file " + path.string();
}
