#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of full extents `size` around `center` (object space), scaled with the object.
class BoxCollider : public Collider {
 public:
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);

  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) const override;
  Vec3 ShapeCenter() const override { return center_; }

 private:
  Vec3 size_{1.0f};
  Vec3 center_{0.0f};
};

}  // namespace engine
