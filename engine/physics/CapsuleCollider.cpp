/*
 * Turns radius, height, direction and center into one of Bullet's three capsule shapes. Setters
 * store the new value and then call ShapeChanged, because BuildShape works from the stored fields;
 * a rejected or unchanged value leaves the shape alone.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  if (!(radius > 0.0f) || !std::isfinite(radius)) {
    Log::Warn("CapsuleCollider.SetRadius: the radius must be positive, got " + std::to_string(radius));
    return;
  }
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  // Zero passes because BuildShape clamps the cylinder part at zero; the negated test also turns
  // NaN away.
  if (!(height >= 0.0f) || !std::isfinite(height)) {
    Log::Warn("CapsuleCollider.SetHeight: the height must be zero or more, got " + std::to_string(height));
    return;
  }
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::SetCenter(Vec3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> CapsuleCollider::BuildShape(Vec3 scale) const {
  // The enum values 0 to 2 double as the component index into scale.
  const int axis = static_cast<int>(direction_);
  const float along = scale[axis];
  // The radius follows the larger of the two scales across the axis; the axis's own scale is
  // masked with 0. For direction Y, radius 0.5, height 2 and scale (2, 3, 4), across is 4, r is 2
  // and the cylinder is 2 * 3 - 4 = 2.
  const float across =
      std::max({axis == 0 ? 0.0f : scale.x, axis == 1 ? 0.0f : scale.y, axis == 2 ? 0.0f : scale.z, 1e-6f});
  const float r = radius_ * across;
  // The caps are part of the height; a capsule shorter than its caps is a sphere.
  const float cylinder = std::max(0.0f, height_ * along - 2.0f * r);
  auto shape = std::make_unique<ColliderShape>();
  switch (direction_) {
    case Axis::X: shape->shape = std::make_unique<btCapsuleShapeX>(r, cylinder); break;
    case Axis::Y: shape->shape = std::make_unique<btCapsuleShape>(r, cylinder); break;
    case Axis::Z: shape->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder); break;
  }
  shape->innerRadius = r;
  return shape;
}

}  // namespace engine
