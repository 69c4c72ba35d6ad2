#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps its files. The profile folder holds the player's profile and the game's
// data (logs, analytics, screenshots): $XDG_DATA_HOME/longshot, else ~/.local/share/longshot,
// unless the command line names another.
class Paths {
 public:
  static std::filesystem::path ProfileDir();
  // The persistent data folder (the same as the profile folder).
  static std::filesystem::path DataDir() { return ProfileDir(); }
  // Uses this folder from now on (created if missing). False, with a log line, when it cannot be.
  static bool SetProfileDir(const std::filesystem::path& dir);
  // The default folder from the environment.
  static std::filesystem::path DefaultProfileDir();
};

}  // namespace engine
