/*
 * Serves table files as text assets, either from a folder that is listed again for each name not
 * yet cached, or from a tar archive whose plain files are copied into memory once. Open picks the
 * kind and hands archive bytes to FromArchive, which gives up the whole archive at the first bad
 * header. An empty folder_ is what marks an archive in the later calls. LoadAsset keeps what it
 * finds in loaded_, so a repeated name returns the same object until Unload sets unloaded_.
 */
#include "game/progression/DataBundle.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlock = 512;

std::string Field(std::string_view header, std::size_t offset, std::size_t size) {
  // A value that fills its whole field has no NUL; find then returns npos and the full field is
  // kept.
  std::string_view field = header.substr(offset, size);
  return std::string(field.substr(0, field.find('\0')));
}

// An octal number field of a tar header; false when it is not one.
bool ParseOctal(std::string_view header, std::size_t offset, std::size_t size, std::size_t& out) {
  std::string_view field = header.substr(offset, size);
  out = 0;
  // Blanks before the first digit are padding and a blank after it ends the number: a space, "17"
  // and a NUL give 1 × 8 + 7 = 15. A field of blanks alone gives 0.
  bool digits = false;
  for (char c : field) {
    if (c == '\0' || c == ' ') {
      if (digits) break;
      continue;
    }
    if (c < '0' || c > '7') return false;
    // Up to SIZE_MAX / 8 the next step, × 8 plus at most 7, still fits; above it the value would
    // wrap.
    if (out > (SIZE_MAX >> 3)) return false;
    out = out * 8 + static_cast<std::size_t>(c - '0');
    digits = true;
  }
  return true;
}

std::string Stem(std::string_view name) {
  // A leading dot starts no extension: ".txt" stays whole, while "a.b.txt" gives "a.b".
  const auto dot = name.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string BaseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> ReadFile(const fs::path& file, std::size_t limit) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size > limit) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The plain files of a folder, sorted by name; errors end the listing instead of throwing.
std::vector<fs::path> ListFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::shared_ptr<DataBundle> DataBundle::Open(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    auto bundle = std::make_shared<DataBundle>();
    bundle->name_ = path.string();
    bundle->folder_ = path;
    return bundle;
  }
  if (!fs::is_regular_file(path, ec)) {
    engine::Log::Warn(fmt::format("data bundle {} does not exist", path.string()));
    return nullptr;
  }
  auto bytes = ReadFile(path, 4 * MaxFileSize);
  if (!bytes) {
    engine::Log::Error(fmt::format("data bundle {} cannot be read or is too large", path.string()));
    return nullptr;
  }
  return FromArchive(*bytes, path.string());
}

std::shared_ptr<DataBundle> DataBundle::FromArchive(std::string_view bytes, std::string_view name) {
  auto bundle = std::make_shared<DataBundle>();
  bundle->name_ = std::string(name);
  std::size_t pos = 0;
  auto bad = [&](std::string_view why) {
    engine::Log::Error(fmt::format("data bundle {} is not a tar archive of tables: {} at byte {}", name, why, pos));
    return nullptr;
  };
  while (pos + kBlock <= bytes.size()) {
    const std::string_view header = bytes.substr(pos, kBlock);
    if (header.find_first_not_of('\0') == std::string_view::npos) break;  // end of archive
    if (header.substr(257, 5) != "ustar") return bad("no ustar header");
    std::size_t size = 0;
    if (!ParseOctal(header, 124, 12, size)) return bad("bad size field");
    const std::size_t data = pos + kBlock;
    // The loop condition keeps data within bytes.size(), so this subtraction cannot wrap.
    if (size > MaxFileSize || size > bytes.size() - data) return bad("file runs past the end");
    const char type = header[156];
    const std::string prefix = Field(header, 345, 155);
    const std::string path = (prefix.empty() ? "" : prefix + "/") + Field(header, 0, 100);
    if (type == '0' || type == '\0') {
      const std::string file = BaseName(path);
      // Folders inside the archive are dropped, so "a/X.txt" and "b/X.txt" share one key; emplace
      // keeps the first.
      if (!file.empty()) bundle->archived_.emplace(file, std::string(bytes.substr(data, size)));
    }
    // File data is padded to whole blocks: 700 bytes take (700 + 511) / 512 = 2 blocks, so pos
    // moves on 1024. Entries of other types are stepped over the same way.
    pos = data + (size + kBlock - 1) / kBlock * kBlock;
  }
  if (bundle->archived_.empty()) return bad("no files");
  return bundle;
}

const std::string* DataBundle::FindArchived(std::string_view name) const {
  if (auto it = archived_.find(std::string(name)); it != archived_.end()) return &it->second;
  // An exact file name wins over a stem; among equal stems the map's order decides, "X.csv" before
  // "X.txt".
  for (const auto& [file, bytes] : archived_)
    if (Stem(file) == name) return &bytes;
  return nullptr;
}

std::shared_ptr<const TextAsset> DataBundle::LoadAsset(std::string_view name) {
  if (unloaded_ || name.empty()) return nullptr;
  if (auto it = loaded_.find(std::string(name)); it != loaded_.end()) return it->second;
  std::optional<std::string> bytes;
  if (!folder_.empty()) {
    // Only plain names: a bundle never reaches outside its folder.
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos || name == "." ||
        name == "..")
      return nullptr;
    for (const fs::path& file : ListFiles(folder_)) {
      const std::string fileName = file.filename().string();
      if (fileName == name || Stem(fileName) == name) {
        // Only the first match in name order is tried: if it cannot be read or is too large, the
        // result is nullptr.
        bytes = ReadFile(file, MaxFileSize);
        break;
      }
    }
  } else if (const std::string* archived = FindArchived(name)) {
    bytes = *archived;
  }
  if (!bytes) return nullptr;
  auto asset = std::make_shared<const TextAsset>(TextAsset{std::string(name), std::move(*bytes)});
  // The key is the name as asked for, so "BallData" and "BallData.txt" become two assets with
  // equal bytes.
  loaded_.emplace(std::string(name), asset);
  return asset;
}

std::vector<std::string> DataBundle::AssetNames() const {
  std::vector<std::string> names;
  if (unloaded_) return names;
  if (!folder_.empty()) {
    for (const fs::path& file : ListFiles(folder_)) names.push_back(file.filename().string());
  } else {
    for (const auto& [file, bytes] : archived_) names.push_back(file);
  }
  return names;
}

void DataBundle::Unload(bool unloadAllLoadedObjects) {
  // LoadAsset tests this flag before loaded_, so even assets kept there are no longer handed out.
  unloaded_ = true;
  archived_.clear();
  if (unloadAllLoadedObjects) loaded_.clear();
}
