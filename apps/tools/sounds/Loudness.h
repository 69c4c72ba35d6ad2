#pragma once
#include "apps/tools/sounds/Signal.h"

namespace sounds {

// Loudness in LUFS-like units: the gated, K-weighted loudness of ITU-R BS.1770 (a 997 Hz sine
// at full scale reads -3.01), measured on 100 ms blocks (75 % overlap) instead of 400 ms ones so
// that a one-shot sound shorter than the standard's block is measured on itself, not on the
// silence around it. A signal shorter than a block is one block padded with silence. Silence
// reads -70 (the absolute gate).
double Loudness(const Signal& signal);

struct NormaliseOptions {
  double target = -16.0;  // loudness to reach
  float ceiling = 0.89f;  // highest sample allowed (-1 dBFS), kept by a look-ahead limiter
  bool periodic = false;  // the signal is a loop: the limiter wraps round its seam
};

// Scales the signal to the target loudness, limiting peaks above the ceiling (the limiter
// lowers loudness, so the gain is found again until the result is within 0.05 of the target).
// Returns the loudness reached.
double Normalise(Signal& signal, const NormaliseOptions& options);

// A look-ahead peak limiter: no sample ends above `ceiling`. The gain dips smoothly around each
// peak (1.5 ms ahead, 60 ms release), so it does not click. `periodic` treats the signal as a
// loop.
void Limit(Signal& signal, float ceiling, bool periodic);

}  // namespace sounds
