#include "engine/scene/DataFolders.h"

#include <cstdlib>
#include <system_error>

#include "engine/scene/RuntimeState.h"

// Set by the build: the data folder as seen from the installed program's folder, and the trees a
// program run from the build folder finds its files in.
#ifndef LONGSHOT_DATA_FROM_BIN
#define LONGSHOT_DATA_FROM_BIN "../share/longshot"
#endif

namespace engine {
namespace {

// A runtime's own folders (a test's asset root), instead of the program's.
struct ReplacedFolders {
  std::optional<std::vector<DataFolder>> folders;
};

std::optional<std::vector<DataFolder>>& Replaced() {
  return RuntimeState<ReplacedFolders>().folders;
}

// True when `inner` is `outer` or lies below it, comparing whole path elements.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  if (inner.empty() || outer.empty()) return false;
  std::error_code ec;
  const auto a = std::filesystem::weakly_canonical(inner, ec);
  if (ec) return false;
  const auto b = std::filesystem::weakly_canonical(outer, ec);
  if (ec) return false;
  const auto rel = a.lexically_relative(b);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::filesystem::path DataFolders::ProgramDir() {
#ifdef __EMSCRIPTEN__
  // The browser build's data file holds an installed tree (share/longshot under /usr): the
  // program stands where it would be installed.
  return "/usr/bin";
#else
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
#endif
}

std::vector<DataFolder> DataFolders::Defaults(const std::filesystem::path& programDir, const char* assetsVariable) {
  std::vector<DataFolder> folders;
  if (!programDir.empty())
    folders.push_back({(programDir / LONGSHOT_DATA_FROM_BIN).lexically_normal(), "beside the program"});
  if (assetsVariable && *assetsVariable) folders.push_back({assetsVariable, "$LONGSHOT_ASSETS"});
#if defined(LONGSHOT_BUILD_DIR) && defined(LONGSHOT_BUILD_ASSETS) && defined(LONGSHOT_SOURCE_ASSETS)
  if (IsInside(programDir, LONGSHOT_BUILD_DIR)) {
    folders.push_back({LONGSHOT_BUILD_ASSETS, "build tree"});
    folders.push_back({LONGSHOT_SOURCE_ASSETS, "source tree"});
  }
#endif
  return folders;
}

const std::vector<DataFolder>& DataFolders::List() {
  if (Replaced()) return *Replaced();
  static const std::vector<DataFolder> defaults = Defaults(ProgramDir(), std::getenv("LONGSHOT_ASSETS"));
  return defaults;
}

void DataFolders::Set(std::vector<DataFolder> folders) {
  if (folders.empty())
    Replaced().reset();
  else
    Replaced() = std::move(folders);
}

std::optional<std::filesystem::path> DataFolders::FindIn(const DataFolder& folder, std::string_view relative) {
  const std::filesystem::path name(relative);
  if (name.empty() || name.has_root_path()) return std::nullopt;
  for (const auto& element : name)
    if (element == "..") return std::nullopt;
  std::filesystem::path file = folder.path / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::optional<std::filesystem::path> DataFolders::Find(std::string_view relative) {
  for (const DataFolder& folder : List())
    if (auto file = FindIn(folder, relative)) return file;
  return std::nullopt;
}

std::string DataFolders::Describe() {
  std::string text;
  for (const DataFolder& folder : List()) text += "  " + folder.path.string() + " (" + folder.origin + ")\n";
  if (text.empty()) text = "  (no folder: the program's own folder is unknown and $LONGSHOT_ASSETS is not set)\n";
  return text;
}

}  // namespace engine
