#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The sequence one world draws from.
struct RandomState {
  std::mt19937 engine{12345u};
};

// The game's seeded random source. Int ranges exclude the upper bound, float ranges include both
// ends. The mapping from raw numbers is our own, so a seed gives the same values everywhere.
// Each runtime has its own sequence, starting from the same default seed.
class Random {
 public:
  static void InitState(uint32_t seed);
  // The runtime binds its sequence here; a default one exists before any runtime.
  static void Bind(RandomState* state);
  // Integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Float in [min, max].
  static float Range(float min, float max);
  // Float in [0, 1].
  static float Value();
  static uint32_t NextUInt();

 private:
  static std::mt19937& Engine();
};

}  // namespace engine
