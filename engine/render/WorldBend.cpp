#include "engine/render/WorldBend.h"

#include <algorithm>

#include "engine/render/Shader.h"

namespace engine {

namespace {
constexpr const char* kStrength = "_WorldBendStrength";
constexpr const char* kDistance = "_WorldBendDistance";
// The shaders divide by at least this much, so a zero distance never divides by zero.
constexpr float kMinDistance = 1e-3f;
}  // namespace

void WorldBend::Set(float strength, float distance) {
  Shader::SetGlobalFloat(kStrength, strength);
  Shader::SetGlobalFloat(kDistance, distance);
}

void WorldBend::Clear() {
  Set(0.0f, 0.0f);
}

float WorldBend::Strength() {
  return Shader::GetGlobalFloat(kStrength, 0.0f);
}

float WorldBend::Distance() {
  return Shader::GetGlobalFloat(kDistance, 0.0f);
}

float WorldBend::Drop(float depth) {
  const float strength = Strength();
  if (strength == 0.0f || depth <= 0.0f) return 0.0f;
  const float d = depth / std::max(Distance(), kMinDistance);
  return d * d * strength;
}

}  // namespace engine
