#pragma once
#include <cstdint>

#include "apps/tools/sounds/Signal.h"

namespace sounds {

// Turns a render of one pass of a loop (which starts from silence and runs on past the loop's end
// with held notes, ring-out and reverb) into exactly `loopFrames` frames that repeat seamlessly:
// whatever sounds past the end is added back onto the start, as it would sound when the loop
// plays again. The seam is then as smooth as the render itself.
void FoldLoop(Signal& signal, int64_t loopFrames);

}  // namespace sounds
