#pragma once
#include <filesystem>
#include <string>

#include "apps/tools/sounds/Signal.h"

namespace sounds {

class SoundFontSynth;

// What the effect recipes draw on besides plain synthesis: the scores folder and the SoundFont.
// The first failure is kept (recipes go on with silence) and the tool reports it.
class EffectKit {
 public:
  EffectKit(SoundFontSynth& synth, std::filesystem::path scores) : synth_(synth), scores_(std::move(scores)) {}

  // A score from the scores folder, rendered and mixed down to mono.
  Signal Score(const std::string& fileName);
  // One hit of the General MIDI drum kit (`key` as in the kit's map, 36 the kick), mono and dry.
  Signal Drum(int key, int velocity);

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  void Fail(const std::string& error) {
    if (error_.empty()) error_ = error;
  }
  SoundFontSynth& synth_;
  std::filesystem::path scores_;
  std::string error_;
};

}  // namespace sounds
