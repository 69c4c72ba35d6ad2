#pragma once
#include <memory>
#include <string>

#include "apps/tools/sounds/Score.h"
#include "apps/tools/sounds/Signal.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_sfont_t fluid_sfont_t;

namespace sounds {

// FluidSynth with one General MIDI SoundFont loaded, rendering scores offline (no audio device).
// Each render runs on a synthesizer of its own that borrows the loaded SoundFont, so nothing of
// one render (a reverb tail) reaches the next and a score always gives the same samples.
class SoundFontSynth {
 public:
  // Null, with `error` saying why, when the SoundFont cannot be loaded.
  static std::unique_ptr<SoundFontSynth> Open(const std::string& soundFont, std::string& error);
  ~SoundFontSynth();
  SoundFontSynth(const SoundFontSynth&) = delete;
  SoundFontSynth& operator=(const SoundFontSynth&) = delete;

  // Renders the score in stereo at kRate. A loop comes out exactly its loop length with what
  // sounds past its end folded back into its start (see FoldLoop); any other score runs to its
  // last note plus its tail, with the silent end trimmed. Empty, with `error` set, when the
  // SoundFont lacks one of the score's programs.
  Signal Render(const Score& score, std::string& error);

 private:
  SoundFontSynth() = default;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* loader_ = nullptr;  // holds the SoundFont
  fluid_sfont_t* font_ = nullptr;
};

}  // namespace sounds
