/*
 * Builds a Bullet sphere from a radius and the object's scale, and calls ShapeChanged when an
 * accepted radius or centre differs from the stored one.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  if (!(radius > 0.0f) || !std::isfinite(radius)) {
    Log::Warn("SphereCollider.SetRadius: the radius must be positive, got " + std::to_string(radius));
    return;
  }
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::SetCenter(Vec3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> SphereCollider::BuildShape(Vec3 scale) const {
  auto shape = std::make_unique<ColliderShape>();
  // Radius 0.5 at scale (1, 3, 2) gives 1.5; the 1e-6 floor keeps a zero scale from producing a
  // zero radius.
  const float r = radius_ * std::max({scale.x, scale.y, scale.z, 1e-6f});
  shape->shape = std::make_unique<btSphereShape>(r);
  shape->innerRadius = r;
  return shape;
}

}  // namespace engine
