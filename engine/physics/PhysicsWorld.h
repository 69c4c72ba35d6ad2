#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/RuntimeSystem.h"
#include "engine/scene/Transform.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btTransform;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Rigidbody;
class Runtime;
struct BodyRecord;
struct ColliderRecord;

// The Bullet world of one runtime. Each fixed step (after the components' FixedUpdate) it reads the
// transforms that game code moved, steps Bullet, writes the dynamic bodies' poses back, and then
// delivers contact and trigger callbacks in a fixed order. The first Rigidbody or Collider of a
// runtime adds it to that runtime. Static colliders' transforms tell it when they move, so a step
// looks only at the statics that moved.
class PhysicsWorld : public RuntimeSystem, public TransformObserver {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The runtime's world, added to it if it has none.
  static PhysicsWorld& Of(Runtime& runtime);

  void FixedStep(float fixedDeltaTime) override;

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Bit mask of the layers that `layer` collides with.
  int LayerCollisionMask(int layer) const;

  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers);
  bool queriesHitTriggers = true;

  // Number of Bullet objects in the simulation (bodies, static colliders, riding triggers).
  int ObjectCount() const;

  void TransformChanged(Transform& transform) override;

 private:
  friend class Collider;
  friend class Rigidbody;

  // Colliders and bodies report their life here.
  ColliderRecord* Register(Collider& collider);
  void Unregister(Collider& collider);
  void Enable(Collider& collider);
  void Disable(Collider& collider);
  void Rebuild(Collider& collider);
  void LayerChanged(Collider& collider);
  BodyRecord* Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Enable(Rigidbody& body);
  void Disable(Rigidbody& body);
  void LayerChanged(Rigidbody& body);
  // Re-applies mass, kinematic state, constraints, sleeping, detection mode and gravity of the body.
  void PropertiesChanged(Rigidbody& body);
  // Moves a body and its riding triggers to a pose at once (no velocity change); with
  // writeTransform the body's transform follows.
  void Teleport(BodyRecord& body, const glm::dvec3& position, const Quat& rotation, bool writeTransform);

  struct PairRecord {
    uint64_t key = 0;    // (lower collider id << 32) | higher id
    Ref<Collider> a, b;  // a has the lower id
    uint32_t firstPoint = 0, pointCount = 0;
    Vec3 relativeVelocity{0.0f};  // velocity of b relative to a
    Vec3 impulseOnA{0.0f};
    bool trigger = false;
    bool sleeping = false;
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    uint8_t buffer;
    uint32_t pair;
  };
  struct RawPoint {
    uint64_t key;
    uint32_t order;
    ColliderRecord* a;
    ColliderRecord* b;
    ContactPoint point;
    float impulse;
  };

  void AttachCollider(ColliderRecord& rec);
  void DetachCollider(ColliderRecord& rec);
  void AddStaticObject(ColliderRecord& rec);
  void WatchStatic(ColliderRecord& rec);
  void UnwatchStatic(ColliderRecord& rec);
  void RebuildBodyShape(BodyRecord& body);
  void AddBodyToWorld(BodyRecord& body);
  void RemoveBodyFromWorld(BodyRecord& body);
  void ReaddObject(ColliderRecord& rec);
  void ReaddBody(BodyRecord& body);
  void ReaddAll();
  void ApplyBodyProperties(BodyRecord& body);
  void SyncStatics();
  void SyncBodies();
  void Rehome();
  void SyncIn();
  void SyncOut();
  void GatherContacts();
  void DeliverEvents();
  void Deliver(EventKind kind, PairRecord& pair, const std::vector<ContactPoint>& points);
  void DeliverSide(EventKind kind, const PairRecord& pair, Collider& self, Collider& other, bool selfIsA,
                   const std::vector<ContactPoint>& points);
  // Bullet's filter for the parts of compound bodies: the collision matrix, collider by collider.
  static bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b);
  static ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex);
  btTransform ColliderWorldPose(const ColliderRecord& rec) const;
  btTransform LocalToBody(const ColliderRecord& rec, const BodyRecord& body) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, Physics::kLayerCount> masks_{};
  uint32_t nextId_ = 1;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<ColliderRecord*> statics_;  // static colliders in the world
  // The static colliders of each watched transform, and those whose transform moved since the
  // last step.
  std::unordered_map<const Transform*, std::vector<ColliderRecord*>> staticsOf_;
  std::vector<ColliderRecord*> movedStatics_;
  uint64_t nextStaticOrder_ = 0;
  uint64_t bodiesStamp_ = 0;         // changes when a body comes, goes, or enters or leaves the world
  std::vector<BodyRecord*> active_;  // bodies in the world, in order added

  // Contacts: two buffers, the last step's and the one being built.
  std::array<std::vector<PairRecord>, 2> pairs_;
  std::array<std::vector<ContactPoint>, 2> points_;
  int current_ = 0;
  std::vector<RawPoint> raw_;
  std::vector<Event> events_;
  std::vector<ContactPoint> flipped_;
  std::vector<ColliderRecord*> rehome_;  // colliders to detach and attach again
};

}  // namespace engine
