/*
 * Adds a render's tail back onto its start and leaves it exactly one loop long.
 */
#include "apps/tools/sounds/LoopFold.h"

namespace sounds {

void FoldLoop(Signal& signal, int64_t loopFrames) {
  if (loopFrames <= 0) return;
  const int64_t frames = signal.Frames();
  if (frames < loopFrames) signal.samples.resize(static_cast<size_t>(loopFrames * signal.channels), 0.0f);
  // With 100 loop frames, frame 250 adds onto frame 50.
  for (int64_t f = loopFrames; f < frames; ++f)
    for (int c = 0; c < signal.channels; ++c) signal.At(f % loopFrames, c) += signal.At(f, c);
  signal.samples.resize(static_cast<size_t>(loopFrames * signal.channels));
}

}  // namespace sounds
