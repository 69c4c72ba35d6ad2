/*
 * Turns a box's size and center into a Bullet shape. BuildShape reads the stored fields, so each
 * setter stores its new value before it calls ShapeChanged, and an unchanged value skips the
 * rebuild.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void BoxCollider::SetSize(Vec3 size) {
  // Written as a negated test so that NaN, which fails every comparison, is rejected too; isfinite
  // on the sum catches infinity.
  if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) || !std::isfinite(size.x + size.y + size.z)) {
    Log::Warn("BoxCollider.SetSize: every side must be positive, got (" + std::to_string(size.x) + ", " +
              std::to_string(size.y) + ", " + std::to_string(size.z) + ")");
    return;
  }
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::SetCenter(Vec3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> BoxCollider::BuildShape(Vec3 scale) const {
  // Bullet takes half extents: a side of 2 at scale 3 becomes 3. The floor keeps a side flattened
  // by a zero scale above zero.
  const Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(1e-6f));
  const float smallest = std::min({half.x, half.y, half.z});
  auto shape = std::make_unique<ColliderShape>();
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps its margin inside the box; a thin box needs a thinner margin.
  box->setMargin(std::min<btScalar>(0.04, 0.5 * smallest));
  shape->shape = std::move(box);
  shape->innerRadius = smallest;
  return shape;
}

}  // namespace engine
