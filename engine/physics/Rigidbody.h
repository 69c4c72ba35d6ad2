#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

// How AddForce and AddTorque change the motion.
enum class ForceMode {
  Force,           // a continuous force over the next physics step: v += F / m · dt
  Acceleration,    // the same, ignoring the mass: v += a · dt
  Impulse,         // an instant change of momentum: v += J / m
  VelocityChange,  // an instant change of velocity: v += dv
};

// Axes a body may not move along or turn about (bit flags, world axes).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

enum class CollisionDetectionMode {
  Discrete,
  Continuous,  // swept tests, so a small fast body does not pass through thin colliders
};

// A simulated body. Its colliders are those on its object and on children that have no body of
// their own. A dynamic body writes its pose to its transform after each step; moving the transform
// from game code teleports it (keeping its velocity).
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Mass in kilograms (at least 1e-7).
  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Linear drag: each step v ← v · max(0, 1 − dt · drag).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  // Angular drag, with the same rule for the angular velocity.
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // A kinematic body is moved only by code (MovePosition, its transform) and pushes dynamic ones.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  CollisionDetectionMode DetectionMode() const { return detection_; }
  void SetDetectionMode(CollisionDetectionMode mode);
  // A body may fall asleep after resting a while (default); a body that may not keeps simulating.
  bool SleepingAllowed() const { return sleepingAllowed_; }
  void SetSleepingAllowed(bool allowed);
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  // Angular velocity in radians per second (world axes).
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);

  // World pose of the body. Setting it teleports the body and its transform at once.
  Vec3 Position() const;
  void SetPosition(Vec3 position);
  // Double-precision position, for places far from the origin.
  glm::dvec3 PrecisePosition() const;
  Quat Rotation() const;
  void SetRotation(const Quat& rotation);
  // Moves a kinematic body to the pose over the next step (it pushes what is in its way);
  // teleports a dynamic one.
  void MovePosition(Vec3 position);
  void MoveRotation(const Quat& rotation);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;

 private:
  friend class PhysicsWorld;
  void ApplyProperties();

  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool sleepingAllowed_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
};

}  // namespace engine
