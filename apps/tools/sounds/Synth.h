#pragma once
#include <cmath>

#include "apps/tools/sounds/Signal.h"

// Small building blocks for synthesized effects: envelopes, phase-continuous oscillators (so a
// pitch sweep stays smooth) and a per-sample generator.
namespace sounds {

// e^(-t/tau) from t = 0 on, 0 before.
inline double Decay(double t, double tau) {
  return t < 0.0 ? 0.0 : std::exp(-t / tau);
}
// A linear rise from 0 at t = 0 to 1 at t = `attack`; 0 before.
inline double Rise(double t, double attack) {
  return t < 0.0 ? 0.0 : (t >= attack ? 1.0 : t / attack);
}
// A struck sound: rises over `attack`, then decays with `tau`, starting at `at` seconds.
inline double Strike(double t, double at, double attack, double tau) {
  const double held = t - at - attack;
  return Rise(t - at, attack) * (held < 0.0 ? 1.0 : std::exp(-held / tau));
}
// A gentle saturation that keeps small values and rounds off large ones.
inline float Saturate(float x, float drive) {
  return static_cast<float>(std::tanh(drive * x) / std::tanh(drive));
}

// An oscillator whose frequency may change every sample without a jump in its wave.
class Tone {
 public:
  explicit Tone(double phase = 0.0) : phase_(phase) {}
  // Advances by one sample at `hz` and returns the phase in cycles (0..1).
  double Step(double hz) {
    const double p = phase_;
    phase_ += hz / kRate;
    phase_ -= std::floor(phase_);
    return p;
  }
  float Sine(double hz) { return static_cast<float>(std::sin(2.0 * M_PI * Step(hz))); }
  // A square wave built from its odd harmonics below `brightness` Hz (no aliasing).
  float SoftSquare(double hz, double brightness) {
    const double p = Step(hz);
    double sum = 0.0;
    for (int k = 1; k * hz < brightness; k += 2) sum += std::sin(2.0 * M_PI * k * p) / k;
    return static_cast<float>(sum * 0.9);
  }

 private:
  double phase_;
};

// A mono sound of `seconds`, sample by sample: `voice(t)` gives the sample at t seconds.
template <class Voice>
Signal Generate(double seconds, Voice&& voice) {
  Signal s = Signal::Silence(seconds, 1);
  for (int64_t f = 0; f < s.Frames(); ++f) s.samples[static_cast<size_t>(f)] = voice(static_cast<double>(f) / kRate);
  return s;
}

}  // namespace sounds
