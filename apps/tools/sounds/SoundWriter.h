#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "apps/tools/sounds/Signal.h"

namespace sounds {

// Writes a finished sound into the output folder as NAME.ogg or NAME.wav, whichever is smaller
// (a very short sound is smaller as plain samples than Vorbis's headers alone), and removes the
// other one left by an earlier run.
class SoundWriter {
 public:
  struct Written {
    std::filesystem::path file;
    uint64_t bytes = 0;
  };
  // Nothing, with `error` set, when the file cannot be encoded or written.
  static std::optional<Written> Write(const std::filesystem::path& folder, const std::string& name,
                                      const Signal& signal, float quality, std::string& error);
};

}  // namespace sounds
