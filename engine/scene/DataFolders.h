#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A folder that may hold the game's files, laid out like the installed share/longshot: Data/ (the
// tables), ui/ (the atlas), Sounds/ and so on. `origin` says where it came from, for messages.
struct DataFolder {
  std::filesystem::path path;
  std::string origin;
  bool operator==(const DataFolder&) const = default;
};

// Where the game's files are looked up, in order:
//   1. the installed data beside the program (<program folder>/../share/longshot), wherever the
//      installed tree has been moved;
//   2. $LONGSHOT_ASSETS;
//   3. only for a program still inside the build tree it was built in: <build>/assets (what the
//      build generates: the atlas, the sounds), then <source>/assets (the authored tables).
// Each file comes from the first folder that holds it.
class DataFolders {
 public:
  // The folders in lookup order (the defaults, unless replaced with Set).
  static const std::vector<DataFolder>& List();
  // Replaces the list (tests, tools); an empty list goes back to the defaults.
  static void Set(std::vector<DataFolder> folders);
  // The default list for a program in `programDir`, with $LONGSHOT_ASSETS set to `assetsVariable`
  // (null or empty: unset).
  static std::vector<DataFolder> Defaults(const std::filesystem::path& programDir, const char* assetsVariable);
  // The file `relative` (such as "Data/BallData.txt" or "Sounds/Hit.wav") in the first folder
  // that holds it. A name that could leave its folder (absolute, or with "..") is never found.
  static std::optional<std::filesystem::path> Find(std::string_view relative);
  // The same in one folder.
  static std::optional<std::filesystem::path> FindIn(const DataFolder& folder, std::string_view relative);
  // The folders, one a line, indented, each with its origin: what a "not found" message names.
  static std::string Describe();
  // The folder of the running program; empty when the system does not say. In the browser build,
  // /usr/bin: its data file lays the game's data out under /usr/share/longshot.
  static std::filesystem::path ProgramDir();
};

}  // namespace engine
