/*
 * Stores a signal in the smaller of two formats. The signal is always encoded to Vorbis first,
 * because the encoded size is needed for the comparison with the computed WAV size. The chosen
 * form goes to a temporary file, is renamed into place, and then the file with the other extension
 * is deleted.
 */
#include "apps/tools/sounds/SoundWriter.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "apps/tools/sounds/VorbisEncoder.h"
#include "engine/audio/AudioClip.h"

namespace sounds {

std::optional<SoundWriter::Written> SoundWriter::Write(const std::filesystem::path& folder, const std::string& name,
                                                       const Signal& signal, float quality, std::string& error) {
  namespace fs = std::filesystem;
  const std::vector<uint8_t> ogg = VorbisEncoder::Encode(signal, quality, name, error);
  // An empty result counts as a failed encode, and nothing on disk has been touched yet.
  if (ogg.empty()) return std::nullopt;
  // A 16-bit PCM WAV file: a 44-byte header and the samples.
  const uint64_t wavBytes = 44 + static_cast<uint64_t>(signal.samples.size()) * 2;
  // A mono sound of 2000 samples takes 4044 bytes as WAV, so it beats an Ogg of 4500. A tie goes
  // to Ogg.
  const bool asWav = wavBytes < ogg.size();
  const fs::path file = folder / (name + (asWav ? ".wav" : ".ogg"));
  const fs::path other = folder / (name + (asWav ? ".ogg" : ".wav"));
  // Written beside its final name and moved over it, so a failed run leaves the old file whole.
  const fs::path temporary = file.string() + ".tmp";
  if (asWav) {
    const auto clip = engine::AudioClip::FromSamples(name, signal.samples, signal.channels, signal.rate);
    if (!clip || !clip->SaveWav(temporary.string())) {
      error = temporary.string() + ": cannot be written";
      return std::nullopt;
    }
  } else {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    if (!out) {
      error = temporary.string() + ": cannot be written";
      return std::nullopt;
    }
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) {
    error = file.string() + ": cannot be replaced (" + ec.message() + ")";
    return std::nullopt;
  }
  // Done only after the rename succeeded, so an earlier failure keeps the previous sound. A
  // missing file is no error here, and a failed removal does not fail the write.
  fs::remove(other, ec);
  return Written{file, fs::file_size(file, ec)};
}

}  // namespace sounds
