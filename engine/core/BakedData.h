#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Derived data (font distance fields, pictures made from models) kept on disk so a start does not
// make it again. A baked file names the source files it was made from (path, size, modification
// time) and ends with a checksum; it is used only when both still match. Files are looked for in
// the build's bake folder (made by the build; LONGSHOT_BAKED_DIR overrides it), next to the
// program (baked/), then in the user's cache folder ($XDG_CACHE_HOME/longshot, else
// ~/.cache/longshot; LONGSHOT_CACHE_DIR overrides it), where the game writes what it had to make.
class BakedData {
 public:
  struct Source {
    std::string path;
    uint64_t size = 0;
    int64_t modified = 0;
    // The stamp of a file now; nullopt when it cannot be read.
    static std::optional<Source> Of(const std::string& path);
    bool operator==(const Source&) const = default;
  };

  // Appends little-endian values; Finish() adds the header and the checksum.
  class Writer {
   public:
    Writer(std::string_view kind, uint32_t version, const std::vector<Source>& sources);
    template <class T>
    void Put(const T& value) {
      static_assert(std::is_trivially_copyable_v<T>);
      const auto* p = reinterpret_cast<const uint8_t*>(&value);
      bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    void PutBytes(const void* data, size_t size);
    void PutString(std::string_view text);
    std::vector<uint8_t> Finish() &&;

   private:
    std::vector<uint8_t> bytes_;
  };

  // Reads what a Writer wrote; every read past the end fails (and stays failed).
  class Reader {
   public:
    explicit Reader(std::vector<uint8_t> bytes, size_t start) : bytes_(std::move(bytes)), at_(start) {}
    template <class T>
    bool Get(T& value) {
      static_assert(std::is_trivially_copyable_v<T>);
      if (!ok_ || bytes_.size() - at_ < sizeof(T)) return ok_ = false;
      std::memcpy(&value, bytes_.data() + at_, sizeof(T));
      at_ += sizeof(T);
      return true;
    }
    bool GetBytes(void* out, size_t size);
    bool GetString(std::string& text);
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && at_ == bytes_.size(); }
    // The file it reads.
    std::filesystem::path path;

   private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
  };

  // The first readable file `name` in the folders above whose kind, version and sources match
  // (the sources as they are now) and whose checksum holds; positioned after the header.
  static std::optional<Reader> Find(const std::string& name, std::string_view kind, uint32_t version,
                                    const std::vector<Source>& sources);
  // Writes a file made by a Writer into `dir` (created if missing), atomically. False, with the
  // reason in `error`, when it cannot.
  static bool Write(const std::filesystem::path& dir, const std::string& name, const std::vector<uint8_t>& bytes,
                    std::string* error = nullptr);
  // The folders looked in, in order, and the one the game writes to.
  static std::vector<std::filesystem::path> SearchDirs();
  static std::filesystem::path CacheDir();
};

}  // namespace engine
