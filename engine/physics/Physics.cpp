/*
 * Forwards static calls to the physics world of the current runtime. The world is looked up anew
 * on each call and no state is kept here, so a setting changed under one runtime belongs to that
 * runtime's world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {
PhysicsWorld& World() {
  return PhysicsWorld::Of(Runtime::Current());
}
}  // namespace

// The same choice as in Collision::transform: the body, else the collider, else null, as in a hit
// that was never filled in.
Transform* RaycastHit::transform() const {
  if (rigidbody) return &rigidbody->transform();
  return collider ? &collider->transform() : nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
  // The hit details are dropped here; the caller learns just whether something was hit. UseGlobal
  // leaves triggers to the world's queriesHitTriggers setting.
  RaycastHit hit;
  return World().Raycast(origin, direction, hit, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
}

Vec3 Physics::Gravity() {
  return World().Gravity();
}
void Physics::SetGravity(Vec3 gravity) {
  World().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  World().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return World().GetIgnoreLayerCollision(a, b);
}

bool Physics::QueriesHitTriggers() {
  return World().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
  World().queriesHitTriggers = hit;
}

}  // namespace engine
