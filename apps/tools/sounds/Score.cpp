/*
 * Finds the latest gated note end in beats, 0 without notes.
 */
#include "apps/tools/sounds/Score.h"

#include <algorithm>

namespace sounds {

double Score::EndBeat() const {
  double end = 0.0;
  for (const Note& n : notes) end = std::max(end, n.beat + n.length * instruments[n.instrument].gate);
  return end;
}

}  // namespace sounds
