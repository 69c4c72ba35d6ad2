/*
 * Draws all numbers from the bound RandomState, so Bind switches sequences and InitState reseeds
 * only the current one.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
RandomState defaultState;
RandomState* bound = &defaultState;
}  // namespace

// Keeps the pointer without owning it, so the state must outlive its binding; null returns to the
// default.
void Random::Bind(RandomState* state) {
  bound = state ? state : &defaultState;
}

std::mt19937& Random::Engine() {
  return bound->engine;
}

void Random::InitState(uint32_t seed) {
  Engine().seed(seed);
}

uint32_t Random::NextUInt() {
  return static_cast<uint32_t>(Engine()());
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since the full int range overflows 32-bit subtraction.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // 64 bits of randomness over the span keeps the modulo bias negligible.
  const uint64_t raw = (static_cast<uint64_t>(NextUInt()) << 32) | NextUInt();
  return static_cast<int>(min + static_cast<int64_t>(raw % span));
}

float Random::Value() {
  // The divisor is the largest draw, so 1 can be reached.
  return static_cast<float>(NextUInt() / 4294967295.0);
}

float Random::Range(float min, float max) {
  float t = Value();
  return min + (max - min) * t;
}

}  // namespace engine
