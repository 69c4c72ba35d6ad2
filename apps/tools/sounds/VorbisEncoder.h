#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "apps/tools/sounds/Signal.h"

namespace sounds {

// Encodes a signal as an Ogg Vorbis file in memory (libvorbisenc, variable bit rate). The
// stream's serial number is fixed and nothing else varies, so the same samples always give the
// same bytes. The file keeps the exact sample count.
class VorbisEncoder {
 public:
  // `quality` is Vorbis's -0.1..1 scale. Empty, with `error` set, when the encoder refuses the
  // layout.
  static std::vector<uint8_t> Encode(const Signal& signal, float quality, const std::string& title, std::string& error);
};

}  // namespace sounds
