/*
 * Ties a collider's lifetime and state changes to the physics world of the runtime that was
 * current when it was constructed. The constructor registers it and keeps the record it gets back,
 * and later notifications go to that same world, or nowhere once world_ is null.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Runtime.h"

namespace engine {

Collider::Collider() {
  world_ = &PhysicsWorld::Of(Runtime::Current());
  record_ = world_->Register(*this);
}

Collider::~Collider() {
  if (world_) world_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
  // A missing record and a record without a body both give null.
  return record_ && record_->body ? record_->body->rigidbody : nullptr;
}

void Collider::OnEnable() {
  if (world_) world_->Enable(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Disable(*this);
}

void Collider::OnLayerChanged() {
  if (world_) world_->LayerChanged(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->Rebuild(*this);
}

}  // namespace engine
