/*
 * Renders a score file or a single drum hit through the SoundFont synthesizer and mixes it to
 * mono; errors go to Fail, which keeps the first.
 */
#include "apps/tools/sounds/EffectKit.h"

#include "apps/tools/sounds/ScoreParser.h"
#include "apps/tools/sounds/SoundFontSynth.h"

namespace sounds {

Signal EffectKit::Score(const std::string& fileName) {
  const ScoreParser::Result parsed = ScoreParser::ParseFile((scores_ / fileName).string());
  if (!parsed.score) {
    Fail(parsed.error);
    return Signal::Silence(0.0);
  }
  std::string error;
  Signal rendered = synth_.Render(*parsed.score, error);
  if (!error.empty()) Fail(fileName + ": " + error);
  return ToMono(rendered);
}

Signal EffectKit::Drum(int key, int velocity) {
  sounds::Score score;
  // At 60 beats per minute a beat lasts one second, so the note's 0.5 beats are half a second.
  score.tempo = 60.0;
  score.tailSeconds = 2.0;
  sounds::Score::Instrument kit;
  kit.name = "kit";
  kit.percussion = true;
  kit.bank = 128;
  kit.volume = 127;
  kit.reverb = 0;
  kit.gate = 1.0;
  score.instruments.push_back(kit);
  // The final 0 is the index of the kit pushed just above.
  score.notes.push_back({0.0, 0.5, key, velocity, 0});
  std::string error;
  Signal rendered = synth_.Render(score, error);
  if (!error.empty()) Fail("drum " + std::to_string(key) + ": " + error);
  return ToMono(rendered);
}

}  // namespace sounds
