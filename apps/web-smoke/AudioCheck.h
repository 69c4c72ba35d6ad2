#pragma once

#include <SDL_mixer.h>

#include <string>
#include <vector>

namespace web_smoke {

// Encodes a short tone as OGG Vorbis, decodes it through SDL2_mixer's Vorbis support and plays
// it on the browser's audio output.
class AudioCheck {
 public:
  ~AudioCheck();

  // Runs the check; false with the problem in detail.
  bool Run(std::string& detail);

 private:
  static std::vector<unsigned char> EncodeTone(int rate, double seconds, double hertz);

  bool opened_ = false;
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace web_smoke
