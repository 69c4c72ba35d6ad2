#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;
struct ColliderShape;

// Base of the collision shapes. A collider under a Rigidbody (on its object or on a child) moves
// with that body; any other collider is static and follows its object's transform whenever game
// code moves it. A disabled collider, or one on an inactive object, leaves the simulation: the
// colliders it touched get their exit callbacks after the next step. A destroyed collider ends its
// contacts silently (there is nothing left to report), so scene unloads raise no callbacks.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger detects overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // The shared material; null means the default one (friction 0.6, bounciness 0, average).
  const std::shared_ptr<PhysicMaterial>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }

  // The body this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;

  // Internal, for the physics world: the Bullet shape for this collider at the given world scale.
  virtual std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) const = 0;
  // Offset of the shape from the object's origin, in the object's local space (unscaled).
  virtual Vec3 ShapeCenter() const { return Vec3(0.0f); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;
  // Shape parameters changed: rebuilds the Bullet shape if the collider is in the world.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderRecord* record_ = nullptr;
  std::shared_ptr<PhysicMaterial> material_;
  bool isTrigger_ = false;
};

}  // namespace engine
