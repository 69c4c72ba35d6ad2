/*
 * Stores derived data as a file made of a magic, a header naming kind, version and sources, the
 * payload, and a trailing checksum. Writer builds those bytes in memory, Write puts them on disk
 * through a temporary file, and Find walks the folders and returns a Reader placed at the payload.
 * Find parses the header in the order the Writer constructor emits it, so the two must change
 * together. A file that fails a check is skipped and the next folder is tried.
 */
#include "engine/core/BakedData.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

constexpr char kMagic[8] = {'L', 'S', 'B', 'A', 'K', 'E', '2', '\n'};

// FNV-1a over eight-byte words (then the tail byte by byte), with a final mix: quick over the
// megabytes of an atlas, and any changed byte changes it.
uint64_t Checksum(const uint8_t* data, size_t size) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    // Copied rather than cast, since the data need not be aligned for an eight-byte read.
    std::memcpy(&word, data + i, sizeof word);
    h = (h ^ word) * kPrime;
    // Multiplication carries changes only towards higher bits; the shift brings them back down.
    h ^= h >> 29;
  }
  // For 19 bytes the loop above takes two words and this one the last three bytes.
  for (; i < size; ++i) h = (h ^ data[i]) * kPrime;
  h ^= size;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

std::filesystem::path ProgramDir() {
  char buf[4096];
  // readlink does not terminate its result, so one byte is kept back for the zero. On failure the
  // empty path makes SearchDirs leave this folder out.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path();
}

}  // namespace

std::optional<BakedData::Source> BakedData::Source::Of(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  // The time is a raw tick count of the file clock, meant only for equality checks, not as a date.
  return Source{path, static_cast<uint64_t>(size), static_cast<int64_t>(time.time_since_epoch().count())};
}

BakedData::Writer::Writer(std::string_view kind, uint32_t version, const std::vector<Source>& sources) {
  PutBytes(kMagic, sizeof kMagic);
  PutString(kind);
  Put(version);
  Put(static_cast<uint32_t>(sources.size()));
  for (const Source& s : sources) {
    PutString(s.path);
    Put(s.size);
    Put(s.modified);
  }
}

void BakedData::Writer::PutBytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void BakedData::Writer::PutString(std::string_view text) {
  // The length goes first as 32 bits, which is how GetString knows where the text ends.
  Put(static_cast<uint32_t>(text.size()));
  PutBytes(text.data(), text.size());
}

std::vector<uint8_t> BakedData::Writer::Finish() && {
  // The header is already in bytes_, so the sum covers it as well as the payload.
  const uint64_t sum = Checksum(bytes_.data(), bytes_.size());
  Put(sum);
  return std::move(bytes_);
}

bool BakedData::Reader::GetBytes(void* out, size_t size) {
  // Comparing with the bytes left avoids the overflow that at_ + size could have; at_ stays within
  // the buffer, so the subtraction does not wrap.
  if (!ok_ || bytes_.size() - at_ < size) return ok_ = false;
  std::memcpy(out, bytes_.data() + at_, size);
  at_ += size;
  return true;
}

bool BakedData::Reader::GetString(std::string& text) {
  uint32_t size = 0;
  // The stored length is checked before the text is copied, so a wrong one fails instead of
  // reading past the buffer.
  if (!Get(size) || bytes_.size() - at_ < size) return ok_ = false;
  text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
  at_ += size;
  return true;
}

// A variable set to an empty string counts as unset. With none of the three set the path is empty,
// which SearchDirs leaves out and Write refuses.
std::filesystem::path BakedData::CacheDir() {
  if (const char* dir = std::getenv("LONGSHOT_CACHE_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "longshot";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "longshot";
  return {};
}

std::vector<std::filesystem::path> BakedData::SearchDirs() {
  std::vector<std::filesystem::path> dirs;
  // The environment variable replaces the folder compiled in; the program and cache folders still
  // follow.
  if (const char* dir = std::getenv("LONGSHOT_BAKED_DIR"); dir && *dir) {
    dirs.emplace_back(dir);
  } else {
#ifdef LONGSHOT_BAKED_DIR
    dirs.emplace_back(LONGSHOT_BAKED_DIR);
#endif
  }
  if (auto program = ProgramDir(); !program.empty()) dirs.push_back(program / "baked");
  if (auto cache = CacheDir(); !cache.empty()) dirs.push_back(cache);
  return dirs;
}

std::optional<BakedData::Reader> BakedData::Find(const std::string& name, std::string_view kind, uint32_t version,
                                                 const std::vector<Source>& sources) {
  for (const auto& dir : SearchDirs()) {
    // Opened at the end so that tellg gives the file's length.
    std::ifstream in(dir / name, std::ios::binary | std::ios::ate);
    if (!in) continue;
    const std::streamoff length = in.tellg();
    if (length <= 0) continue;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) continue;
    // Needs at least 16 bytes, the magic and the checksum, so the subtractions below cannot wrap.
    if (bytes.size() < sizeof kMagic + sizeof(uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
      continue;
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
    if (Checksum(bytes.data(), bytes.size() - sizeof stored) != stored) continue;
    // Dropping the checksum makes the Reader's AtEnd mean the end of the payload.
    bytes.resize(bytes.size() - sizeof stored);
    Reader r(std::move(bytes), sizeof kMagic);
    std::string gotKind;
    uint32_t gotVersion = 0, count = 0;
    if (!r.GetString(gotKind) || gotKind != kind || !r.Get(gotVersion) || gotVersion != version || !r.Get(count) ||
        count != sources.size())
      continue;
    bool match = true;
    // Sources are compared one by one in order, so callers must list them in the same order as
    // when the file was written.
    for (const Source& want : sources) {
      Source got;
      if (!r.GetString(got.path) || !r.Get(got.size) || !r.Get(got.modified) || !(got == want)) {
        match = false;
        break;
      }
    }
    if (match) {
      r.path = dir / name;
      return r;
    }
  }
  return std::nullopt;
}

bool BakedData::Write(const std::filesystem::path& dir, const std::string& name, const std::vector<uint8_t>& bytes,
                      std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = (dir / name).string() + ": " + why;
    return false;
  };
  if (dir.empty()) return fail("no folder to write to");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail("cannot create the folder (" + ec.message() + ")");
  // In the target folder so the rename stays on one file system; the process id keeps two
  // processes from sharing a temporary file.
  const auto temp = dir / (name + ".tmp" + std::to_string(getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot be written");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out a write error, such as a full disk, before the old file is replaced.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return fail("cannot be written");
    }
  }
  // The stream's scope has ended by now, so the file is closed; a reader sees either the old
  // contents or the complete new ones.
  std::filesystem::rename(temp, dir / name, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fail("cannot be replaced");
  }
  return true;
}

}  // namespace engine
