#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center` (object space). Scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);

  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) const override;
  Vec3 ShapeCenter() const override { return center_; }

 private:
  float radius_ = 0.5f;
  Vec3 center_{0.0f};
};

}  // namespace engine
