#pragma once

namespace sounds {

// A second-order filter (the usual audio-cookbook forms), transposed direct form II. The
// coefficients can be set again every sample for sweeps; the state carries over.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };

  Biquad() = default;
  Biquad(Kind kind, double frequency, double q, int rate) { Set(kind, frequency, q, rate); }

  // `frequency` in Hz (kept below Nyquist), `q` the resonance (0.707 for a flat pass band).
  void Set(Kind kind, double frequency, double q, int rate);
  float Process(float x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

}  // namespace sounds
