/*
 * Chooses, creates and remembers the profile folder in one static path, which stays empty until a
 * folder has been accepted.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::filesystem::path& Current() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

std::filesystem::path Paths::DefaultProfileDir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "longshot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "longshot";
  return std::filesystem::temp_directory_path() / "longshot";
}

std::filesystem::path Paths::ProfileDir() {
  // If the default cannot be used, the path stays empty and the next call tries again.
  if (Current().empty()) SetProfileDir(DefaultProfileDir());
  return Current();
}

bool Paths::SetProfileDir(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error || !std::filesystem::is_directory(dir)) {
    Log::Error("cannot use profile folder " + dir.string() + ": " + error.message());
    return false;
  }
  // Absolute, so a later change of working directory does not move the profile.
  Current() = std::filesystem::absolute(dir, error);
  if (error) Current() = dir;
  return true;
}

}  // namespace engine
