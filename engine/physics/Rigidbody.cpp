/*
 * Puts a component's settings and motion calls onto a Bullet body that the physics world manages.
 * Settings such as mass, constraints and gravity are kept in fields and handed over whole through
 * ApplyProperties; velocities, forces and sleep go straight to the Bullet body behind record_.
 * Pose reads come from Bullet while the body is in the world and from the transform otherwise, and
 * pose writes go through the world's Teleport, except for kinematic moves.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace engine {

// The body joins the world of the runtime that is current during construction, so that runtime
// must already be set.
Rigidbody::Rigidbody() {
  world_ = &PhysicsWorld::Of(Runtime::Current());
  record_ = world_->Register(*this);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::OnEnable() {
  if (world_) world_->Enable(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Disable(*this);
}

void Rigidbody::OnLayerChanged() {
  if (world_) world_->LayerChanged(*this);
}

void Rigidbody::ApplyProperties() {
  if (world_) world_->PropertiesChanged(*this);
}

void Rigidbody::SetMass(float mass) {
  // NaN fails isfinite, and zero is refused because Bullet treats a body of zero mass as
  // immovable. Tiny positive values pass but are raised: 1e-9 is stored as 1e-7.
  if (!std::isfinite(mass) || mass <= 0.0f) {
    Log::Warn("Rigidbody.SetMass on '" + Name() + "': the mass must be positive, got " + std::to_string(mass));
    return;
  }
  mass_ = std::max(mass, 1e-7f);
  ApplyProperties();
}

void Rigidbody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) {
    Log::Warn("Rigidbody.SetDrag on '" + Name() + "': the drag must be zero or more, got " + std::to_string(drag));
    return;
  }
  drag_ = drag;  // the world sets Bullet's damping before the next step
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) {
    Log::Warn("Rigidbody.SetAngularDrag on '" + Name() + "': the drag must be zero or more, got " +
              std::to_string(drag));
    return;
  }
  angularDrag_ = drag;
}

void Rigidbody::SetUseGravity(bool use) {
  // An unchanged value returns early, so the world does not re-apply every property for nothing;
  // the setters below do the same.
  if (use == useGravity_) return;
  useGravity_ = use;
  ApplyProperties();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  ApplyProperties();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  ApplyProperties();
}

void Rigidbody::SetDetectionMode(CollisionDetectionMode mode) {
  if (mode == detection_) return;
  detection_ = mode;
  ApplyProperties();
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
  if (allowed == sleepingAllowed_) return;
  sleepingAllowed_ = allowed;
  ApplyProperties();
}

bool Rigidbody::IsSleeping() const {
  // A body outside the world reports false, whatever activation state Bullet holds for it.
  return record_ && record_->inWorld && !record_->body->isActive();
}

void Rigidbody::Sleep() {
  if (!record_ || isKinematic_ || !sleepingAllowed_) return;
  // Both velocities are cleared first, so a body woken later starts from rest instead of resuming
  // its old motion.
  record_->body->setLinearVelocity(btVector3(0, 0, 0));
  record_->body->setAngularVelocity(btVector3(0, 0, 0));
  record_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  // The true forces activation even for kinematic objects, which Bullet would otherwise skip, and
  // restarts the timer that leads to sleep.
  if (record_) record_->body->activate(true);
}

Vec3 Rigidbody::Velocity() const {
  return record_ ? ToVec3(record_->body->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (!record_ || isKinematic_) return;
  record_->body->setLinearVelocity(ToBt(velocity));
  // Setting zero leaves a sleeping body asleep; any other velocity must wake it, or Bullet would
  // not move it.
  if (velocity != Vec3(0.0f)) record_->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return record_ ? ToVec3(record_->body->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  if (!record_ || isKinematic_) return;
  // The angular factor scales each axis, so an axis with factor 0 gets no spin from this call.
  record_->body->setAngularVelocity(ToBt(velocity) * record_->body->getAngularFactor());
  if (velocity != Vec3(0.0f)) record_->body->activate(true);
}

Vec3 Rigidbody::Position() const {
  if (!record_ || !record_->inWorld) return transform().Position();
  return ToVec3(record_->body->getWorldTransform().getOrigin());
}

glm::dvec3 Rigidbody::PrecisePosition() const {
  if (!record_ || !record_->inWorld) return glm::dvec3(transform().Position());
  const btVector3& p = record_->body->getWorldTransform().getOrigin();
  return glm::dvec3(p.x(), p.y(), p.z());
}

void Rigidbody::SetPosition(Vec3 position) {
  if (!record_) {
    transform().SetPosition(position);
    return;
  }
  // The current rotation is passed along, so only the position changes.
  world_->Teleport(*record_, glm::dvec3(position), Rotation(), true);
}

Quat Rigidbody::Rotation() const {
  if (!record_ || !record_->inWorld) return transform().Rotation();
  return ToQuat(record_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(const Quat& rotation) {
  if (!record_) {
    transform().SetRotation(rotation);
    return;
  }
  // PrecisePosition keeps a turn from shifting the body: near 10,000,000 neighbouring floats are 1
  // apart, so a float round trip could move it.
  world_->Teleport(*record_, PrecisePosition(), rotation, true);
}

void Rigidbody::MovePosition(Vec3 position) {
  if (record_ && record_->inWorld && isKinematic_) {
    // Starting from the current Bullet pose and replacing only the origin lets MovePosition and
    // MoveRotation combine before one step, in either order. The transform is not written here.
    btTransform pose = record_->body->getWorldTransform();
    pose.setOrigin(ToBt(position));
    record_->body->setWorldTransform(pose);  // Bullet derives the kinematic velocity from the move
    record_->kinematicMoved = true;
    return;
  }
  SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (record_ && record_->inWorld && isKinematic_) {
    btTransform pose = record_->body->getWorldTransform();
    pose.setRotation(ToBt(rotation));
    record_->body->setWorldTransform(pose);
    record_->kinematicMoved = true;
    return;
  }
  SetRotation(rotation);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  // Forces on a body that is outside the world or kinematic are dropped, not kept for later.
  if (!record_ || !record_->inWorld || isKinematic_) return;
  btRigidBody& body = *record_->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    // Bullet divides the force by the mass, so multiplying first cancels it: acceleration 3 at
    // mass 2 becomes force 6 and yields 3 again.
    case ForceMode::Acceleration: body.applyCentralForce(f * static_cast<btScalar>(mass_)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
      // Bullet's force and impulse calls apply the linear factor themselves; writing the velocity
      // directly must do it here, or frozen axes would move.
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!record_ || !record_->inWorld || isKinematic_) return;
  btRigidBody& body = *record_->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration: the inertia times it.
      const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
      // Bullet stores the inverse inertia, so it is inverted back: with inertia 4 about an axis,
      // an acceleration of 0.5 needs torque 2. A determinant near zero has no usable inverse, and
      // then no torque is added.
      if (std::abs(inverse.determinant()) > 1e-12) body.applyTorque(inverse.inverse() * t);
      break;
    }
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  if (!record_ || !record_->inWorld || isKinematic_) return;
  btRigidBody& body = *record_->body;
  // Bullet expects the point relative to the body's centre, in world axes. An arm of (0, 1, 0)
  // with force (1, 0, 0) gives torque (0, 0, -1).
  const btVector3 arm = ToBt(glm::dvec3(position)) - body.getWorldTransform().getOrigin();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body.applyForce(f, arm); break;
    case ForceMode::Acceleration: body.applyForce(f * static_cast<btScalar>(mass_), arm); break;
    case ForceMode::Impulse: body.applyImpulse(f, arm); break;
    // Scaling by the mass makes the linear change equal to the given force vector; the spin it
    // causes still depends on the inertia.
    case ForceMode::VelocityChange: body.applyImpulse(f * static_cast<btScalar>(mass_), arm); break;
  }
  body.activate(true);
}

}  // namespace engine
