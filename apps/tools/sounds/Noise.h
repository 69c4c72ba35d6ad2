#pragma once
#include <cstdint>

namespace sounds {

// White noise from a fixed seed (splitmix64), so every build makes the same samples; the
// standard library's distributions differ between implementations.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed) {}

  uint64_t NextBits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // A white-noise sample in [-1, 1).
  float Sample() { return static_cast<float>(2.0 * Unit() - 1.0); }

 private:
  uint64_t state_;
};

}  // namespace sounds
