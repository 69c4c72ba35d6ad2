/*
 * Resolves the other side of a contact to a transform, preferring the body over the collider and
 * giving null when neither is set.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* Collision::transform() const {
  if (rigidbody) return &rigidbody->transform();
  return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
