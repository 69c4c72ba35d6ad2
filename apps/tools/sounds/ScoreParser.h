#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "apps/tools/sounds/Score.h"

namespace sounds {

// Reads a score written as text. One statement a line; `#` starts a comment.
//
//   tempo 126                  beats (quarter notes) per minute
//   beats-per-bar 4            (4 when not given)
//   loop 24                    the piece loops every 24 bars; notes sounding past the end carry
//                              over into the start
//   tail 3                     seconds of ring-out rendered after the last note (default 3)
//   instrument NAME program P [bank B] [volume V] [pan P] [reverb R] [chorus C] [velocity V] [gate G]
//   instrument NAME percussion [kit K] [volume V] ...
//                              P is the General MIDI program 1..128; a percussion instrument
//                              plays a drum kit (K, 0 the standard kit)
//   pattern NAME               the notes up to `end`, as tokens:
//     C5:1/2                   a note and its length in beats (1/2, 3/2, 0.25, 2)
//     C4+E4+G4:1:70            a chord, and a velocity 1..127
//     r:1                      a rest
//     kick+hat:1/2             drum names (or key numbers) for percussion
//     ( tokens )*4             the group four times
//     |                        a bar line: checked to fall on a bar
//   end
//   at BAR[:BEAT] INSTRUMENT PATTERN [transpose N] [repeat N]
//                              plays the pattern there (bars and beats count from 1)
class ScoreParser {
 public:
  struct Result {
    std::optional<Score> score;
    std::string error;  // "NAME:LINE: what is wrong" when there is no score
  };
  // `name` is used in messages (usually the file name).
  static Result Parse(std::string_view text, std::string_view name);
  // Reads and parses a file.
  static Result ParseFile(const std::string& path);

  // A note name ("C4" = 60, "F#5", "Bb3") as a MIDI key, or nothing.
  static std::optional<int> NoteKey(std::string_view name);
  // A General MIDI drum name ("kick", "snare", "hat", ...) as its key, or nothing.
  static std::optional<int> DrumKey(std::string_view name);
};

}  // namespace sounds
