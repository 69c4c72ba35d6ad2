#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis: `height` is the full length including both caps.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  Axis Direction() const { return direction_; }
  void SetDirection(Axis axis);
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);

  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) const override;
  Vec3 ShapeCenter() const override { return center_; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
  Vec3 center_{0.0f};
};

}  // namespace engine
