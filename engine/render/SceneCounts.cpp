/*
 * Takes a fresh snapshot by walking the lists of active renderers and projectors on each call, and
 * keeps nothing between calls.
 */
#include "engine/render/SceneCounts.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

SceneCounts SceneCounts::Now() {
  SceneCounts counts;
  for (RenderComponent* renderer : RenderComponent::Active()) {
    if (const auto* particles = dynamic_cast<const ParticleSystem*>(renderer)) {
      counts.particles += particles->ParticleCount();
    } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(renderer)) {
      // A trail that has stopped emitting adds nothing, though it is still in the list.
      if (trail->emitting) ++counts.trails;
    }
  }
  for (const Projector* projector : Projector::Active())
    if (projector->material) ++counts.projectors;
  return counts;
}

}  // namespace engine
