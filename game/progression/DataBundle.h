#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/DataReader.h"

// A packed set of table files: a folder of files, or an uncompressed tar archive of them. Assets
// are found by file name ("BallData.txt") or by the name without its extension ("BallData").
class DataBundle {
 public:
  // Opens the folder or archive at `path`; nullptr, with a log line, when it is neither.
  static std::shared_ptr<DataBundle> Open(const std::filesystem::path& path);
  // Reads an archive held in memory (`name` is for messages).
  static std::shared_ptr<DataBundle> FromArchive(std::string_view bytes, std::string_view name);

  // The asset of that name, or nullptr (also after Unload).
  std::shared_ptr<const TextAsset> LoadAsset(std::string_view name);
  std::vector<std::string> AssetNames() const;
  // Forgets the bundle's files; with `unloadAllLoadedObjects` also the assets handed out so far
  // (assets a caller still holds stay valid for that caller).
  void Unload(bool unloadAllLoadedObjects);
  bool IsUnloaded() const { return unloaded_; }
  const std::string& Name() const { return name_; }

  // Largest file a bundle may hold.
  static constexpr std::size_t MaxFileSize = 16u << 20;

 private:
  std::string name_;
  std::filesystem::path folder_;                 // for a folder bundle
  std::map<std::string, std::string> archived_;  // file name -> bytes, for an archive
  std::map<std::string, std::shared_ptr<const TextAsset>> loaded_;
  bool unloaded_ = false;

  const std::string* FindArchived(std::string_view name) const;
};
