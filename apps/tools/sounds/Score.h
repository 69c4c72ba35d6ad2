#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sounds {

// A piece of music for the General MIDI synthesizer: instruments and the notes they play, timed
// in beats. Written as text (see ScoreParser.h for the format).
struct Score {
  struct Instrument {
    std::string name;
    bool percussion = false;
    int program = 0;                                      // General MIDI program, 0-based here (the text writes 1..128)
    int bank = 0;                                         // 128 for a drum kit
    int volume = 100, pan = 64, reverb = 40, chorus = 0;  // MIDI controller values 0..127
    int velocity = 96;                                    // default note velocity
    double gate = 0.9;                                    // how much of its written length a note sounds
  };
  struct Note {
    double beat = 0.0;    // start, in beats from the start of the piece
    double length = 1.0;  // written length in beats
    int key = 60;         // MIDI key (60 is middle C)
    int velocity = 96;
    int instrument = 0;  // index into instruments
  };

  double tempo = 120.0;  // beats per minute
  int beatsPerBar = 4;
  std::optional<int> loopBars;  // a loop: the piece repeats every so many bars
  double tailSeconds = 3.0;     // ring-out rendered after the last note ends
  std::vector<Instrument> instruments;
  std::vector<Note> notes;

  double SecondsPerBeat() const { return 60.0 / tempo; }
  // Where the last note stops sounding, in beats.
  double EndBeat() const;
  std::optional<double> LoopBeats() const {
    return loopBars ? std::optional<double>(static_cast<double>(*loopBars * beatsPerBar)) : std::nullopt;
  }
};

}  // namespace sounds
