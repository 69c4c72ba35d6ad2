/*
 * Second-order audio filter: Set turns a kind, frequency and Q into normalised coefficients, and
 * Process applies them one sample at a time. Set leaves the delay state z1_ and z2_ alone, so a
 * running filter can be retuned.
 */
#include "apps/tools/sounds/Biquad.h"

#include <algorithm>
#include <cmath>

namespace sounds {

void Biquad::Set(Kind kind, double frequency, double q, int rate) {
  // Stays below half the sample rate: at 44100 the limit is 19845 Hz.
  const double f = std::clamp(frequency, 10.0, 0.45 * rate);
  const double w = 2.0 * M_PI * f / rate;
  const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
  const double cw = std::cos(w);
  double b0, b1, b2;
  switch (kind) {
    case Kind::LowPass: b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2; break;
    case Kind::HighPass: b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2; break;
    case Kind::BandPass:  // peak gain 1 at the centre
    default: b0 = alpha, b1 = 0, b2 = -alpha; break;
  }
  const double a0 = 1 + alpha;
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
  a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + z1_;
  // Needs the previous z2_, so it must come before the next line.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

}  // namespace sounds
