#pragma once
// Internal to engine/physics: the Bullet side of colliders and bodies. Not for game code.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
struct BodyRecord;
struct ColliderRecord;

inline btVector3 ToBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline btVector3 ToBt(const glm::dvec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec3(const btVector3& v) {
  return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
  return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
              static_cast<float>(q.z()));
}

// A built shape with whatever storage it needs.
struct ColliderShape {
  ColliderShape();
  ~ColliderShape();
  std::unique_ptr<btTriangleMesh> mesh;  // triangles of a concave mesh shape (outlives the shape)
  std::unique_ptr<btCollisionShape> shape;
  float innerRadius = 0.0f;  // radius of a sphere that fits inside (for swept tests)
  bool concave = false;
};

// What a Bullet collision object stands for: a static collider, a body, or a trigger that rides on a body.
struct ObjectTag {
  ColliderRecord* collider = nullptr;  // null for a body's own object
  BodyRecord* body = nullptr;          // null for a static collider
};

enum class Placement { None, Static, BodySolid, BodyTrigger };

struct ColliderRecord {
  Collider* collider = nullptr;
  uint32_t id = 0;      // creation order; orders the callbacks
  bool wanted = false;  // enabled and active (between OnEnable and OnDisable)
  Placement placement = Placement::None;
  BodyRecord* body = nullptr;
  std::unique_ptr<ColliderShape> shape;
  Vec3 shapeScale{1.0f};
  std::unique_ptr<btCollisionObject> object;  // static colliders and body triggers
  ObjectTag tag;
  uint64_t syncedVersion = ~0ull;
  uint64_t staticOrder = 0;  // place among the static colliders (their order of joining the world)
  bool moved = false;        // in the world's list of statics to sync at the next step
  // Whether a body in the world is above it, as of these stamps (see SyncStatics).
  uint64_t aboveHierarchy = ~0ull, aboveBodies = ~0ull;
  bool bodyAbove = false;
  btTransform localToBody = btTransform::getIdentity();  // pose relative to the body (body parts)
  bool onBodyObject = false;                             // the collider sits on the body's own object
  int layer = 0;
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  uint32_t id = 0;
  bool inWorld = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRecord*> solids;    // compound children, in order
  std::vector<ColliderRecord*> triggers;  // triggers that ride on the body
  bool direct = false;                    // the single solid's shape is the body's shape
  ObjectTag tag;
  uint64_t writtenVersion = ~0ull;
  Vec3 writtenPosition{0.0f};
  Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  btVector3 preStepVelocity{0, 0, 0};
  bool kinematicMoved = false;  // MovePosition set a target this step
  int layer = 0;
};

}  // namespace engine
