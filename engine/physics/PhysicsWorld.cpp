/*
 * Keeps a Bullet dynamics world in step with the engine's transforms, colliders and rigidbodies.
 * An attached collider lives in one of three places: as a static object of its own, as a part of a
 * body's shape, or as a trigger object that follows a body. Whatever changes that place detaches
 * the collider and attaches it again. A fixed step pulls changed transforms in, runs one Bullet
 * tick, writes body poses back, then gathers contacts and delivers events; a raycast pulls
 * transforms in first too. colliders_ and bodies_ own the records, while the other lists and
 * Bullet's user pointers hold raw pointers, so a record must leave them before it is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace engine {

// Both are defined here, where Bullet's shape classes are complete, which destroying the held
// shape needs.
ColliderShape::ColliderShape() = default;
ColliderShape::~ColliderShape() = default;

namespace {

class EngineDynamicsWorld;

// Bullet's island bookkeeping, done only for the objects that can move. Bullet's own walks every
// collision object twice a step, writing to the statics values that never change for them (no
// island, no solver body, a hit fraction of 1): a world of a thousand static colliders paid for
// that every step. The moving objects get exactly what Bullet gives them, in the same order.
class MovingIslands : public btSimulationIslandManager {
 public:
  explicit MovingIslands(EngineDynamicsWorld& world) : world_(&world) {}
  void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* colWorld) override;

 private:
  // Not owned: the world owns this manager and destroys it, so the pointer stays valid for the
  // manager's whole life.
  EngineDynamicsWorld* world_;
};

// Bullet's world, with swept bodies clamped at their time of impact (Bullet's motion clamping)
// instead of getting speculative contacts: those carry no restitution and would eat the bounce of a
// fast ball. Its per-step walks look only at the objects that can move: the bodies, and the
// triggers that ride on them (static colliders sleep, and move only through updateSingleAabb).
class EngineDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  EngineDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* pairCache, btConstraintSolver* solver,
                      btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, pairCache, solver, config) {
    // Bullet's constructor placed a default manager in its own aligned memory, and its destructor
    // will run the manager's destructor and call btAlignedFree on the pointer. The replacement
    // must therefore come from btAlignedAlloc too; an ordinary new would be released by the wrong
    // allocator.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(MovingIslands), 16)) MovingIslands(*this);
  }

  // Every object but the plain statics is listed (bodies come through here from addRigidBody;
  // a kinematic body is flagged static and kinematic).
  void addCollisionObject(btCollisionObject* object, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // The flags are read once, at the add. An object must have its final static and kinematic
    // flags before it gets here, and a later switch between the kinds needs a removal and a fresh
    // add, as PropertiesChanged does.
    if (!object->isStaticObject() || object->isKinematicObject()) movingObjects_.push_back(object);
  }
  void removeCollisionObject(btCollisionObject* object) override {
    Unlist(object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
  }
  // Bullet's removeRigidBody goes straight to the base collision world and past the override
  // above, so bodies need this one. Unlisting an object twice is harmless, as the second pass
  // finds nothing.
  void removeRigidBody(btRigidBody* body) override {
    Unlist(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }

  // The objects that can move or wake, in the world's array order (Bullet's walking order).
  const std::vector<btCollisionObject*>& Movers() {
    // Sorted anew on each call because Bullet fills the gap of a removed object with the last one:
    // with indices 0 to 4, removing object 1 gives object 4 the index 1. The returned list is
    // overwritten by the next call.
    movers_.assign(movingObjects_.begin(), movingObjects_.end());
    std::sort(movers_.begin(), movers_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    return movers_;
  }

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
  void updateAabbs() override {
#ifndef NDEBUG
    // What the lists rest on: an object left out is a plain static, asleep, with the values the
    // island walk would give it.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      const btCollisionObject* o = m_collisionObjects[i];
      // This linear search for each object makes the check cost objects times movers, which is why
      // it is kept to debug builds.
      if (std::find(movingObjects_.begin(), movingObjects_.end(), o) != movingObjects_.end()) continue;
      assert(o->isStaticObject() && !o->isKinematicObject() && !o->isActive() && o->getIslandTag() == -1 &&
             o->getCompanionId() < 0 && o->getHitFraction() == btScalar(1.));
    }
#endif
    // Sleeping bodies keep the bounds they had. Anything that moves one from outside must refresh
    // its bounds itself, as Teleport does.
    for (btCollisionObject* object : Movers())
      if (object->isActive()) updateSingleAabb(object);
  }
  void saveKinematicState(btScalar timeStep) override {
    for (btCollisionObject* object : movingObjects_) {
      // Triggers riding on bodies are plain collision objects, so the upcast yields null and they
      // are passed over. For a kinematic body Bullet derives the velocity here from the change of
      // pose since the last tick.
      btRigidBody* body = btRigidBody::upcast(object);
      if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }

 private:
  void Unlist(const btCollisionObject* object) {
    movingObjects_.erase(std::remove(movingObjects_.begin(), movingObjects_.end(), object), movingObjects_.end());
  }
  std::vector<btCollisionObject*> movingObjects_;  // every object but the plain statics
  // Scratch list for Movers, kept as a member so its memory is reused from step to step.
  std::vector<btCollisionObject*> movers_;
};

void MovingIslands::updateActivationState(btCollisionWorld*, btDispatcher* dispatcher) {
  int index = 0;
  for (btCollisionObject* object : world_->Movers()) {
    // Only dynamic objects get a number, without gaps, because the number is an index into the
    // union-find array. Movers of the kinds dynamic, kinematic, dynamic give tags 0 and 1 to the
    // first and third, and index ends at 2, the size of the array.
    if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
    object->setCompanionId(-1);
    object->setHitFraction(btScalar(1.));
  }
  initUnionFind(index);
  // Joins the tags of touching objects, so it needs the numbering and the fresh array from above.
  // Kinematic objects and triggers do not merge islands, so a shared moving platform does not tie
  // the bodies on it together.
  findUnions(dispatcher, world_);
}

void MovingIslands::storeIslandActivationState(btCollisionWorld*) {
  int index = 0;
  // Counts the dynamic objects exactly as updateActivationState did, so index finds the same
  // element again. An object added or removed between the two calls would shift the numbers and
  // give bodies the wrong island.
  for (btCollisionObject* object : world_->Movers()) {
    if (!object->isStaticOrKinematicObject()) {
      object->setIslandTag(getUnionFind().find(index));
      // Bullet's island building later reads m_sz as the object's position in the world array, no
      // longer as the size of a set. It must be the world index and not index, since statics also
      // take up places in that array.
      getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
      object->setCompanionId(-1);
      ++index;
    } else {
      // These are the values Bullet itself gives to objects that belong to no island.
      object->setIslandTag(-1);
      object->setCompanionId(-2);
    }
  }
}

// One shared instance that lives until the program ends, so MaterialOf can hand out a reference to
// it.
const PhysicMaterial& DefaultMaterial() {
  static const PhysicMaterial material;
  return material;
}

const PhysicMaterial& MaterialOf(const Collider* collider) {
  return collider && collider->SharedMaterial() ? *collider->SharedMaterial() : DefaultMaterial();
}

// Climbs from the innermost shape outward until one carries a collider. For a mesh the innermost
// shape is a temporary triangle without a user pointer, so the walk goes on to the mesh. The
// result is null if no shape on the way is tagged.
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
  for (; wrapper; wrapper = wrapper->m_parent)
    if (auto* c = static_cast<Collider*>(wrapper->getCollisionShape()->getUserPointer())) return c;
  return nullptr;
}

// Bullet calls this for every new contact point: the materials are combined here, so a material
// change takes effect on the next contact.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
  const PhysicMaterial& m0 = MaterialOf(ColliderOfWrapper(w0));
  const PhysicMaterial& m1 = MaterialOf(ColliderOfWrapper(w1));
  // Replaces the values Bullet has just worked out from the friction and restitution of the two
  // collision objects, which are not set from the materials here.
  cp.m_combinedFriction = PhysicMaterial::Combine(m0.friction, m0.frictionCombine, m1.friction, m1.frictionCombine);
  cp.m_combinedRestitution = PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
  return true;
}

// A null body, meaning a static collider, gives false. Callers that ask for a dynamic body must
// therefore test for null as well, as PairAllowed does.
bool IsKinematic(const BodyRecord* body) {
  return body && body->rigidbody->IsKinematic();
}

// Which pairs interact: never two parts of one body; a trigger needs a body on one side (a kinematic
// one will do); a solid contact needs a dynamic body on one side.
bool PairAllowed(const BodyRecord* a, bool aTrigger, const BodyRecord* b, bool bTrigger) {
  // The null test keeps two statics, which both have a null body, from passing for one body; the
  // two rules below refuse them instead.
  if (a && a == b) return false;
  if (aTrigger || bTrigger) return a || b;
  // Two kinematic bodies, or a kinematic body and a static collider, are refused here, as neither
  // side could be pushed.
  return (a && !IsKinematic(a)) || (b && !IsKinematic(b));
}

// Collision objects carry an ObjectTag, while collision shapes carry a Collider. The casts are
// unchecked, so the two kinds of user pointer must not be mixed up.
const ObjectTag* TagOf(const btCollisionObject* object) {
  return static_cast<const ObjectTag*>(object->getUserPointer());
}

// The tag of a body has no collider, so a body gives false; its triggers are separate objects with
// tags of their own.
bool TagIsTrigger(const ObjectTag& tag) {
  return tag.collider && tag.collider->collider->IsTrigger();
}

int Group(int layer) {
  // The shift is done unsigned because layer 31 lands on the sign bit. The result can be negative,
  // so test a masked value against zero and not for being greater than zero. The layer must be 0
  // to 31.
  return static_cast<int>(1u << static_cast<unsigned>(layer));
}

// Bullet asks this when two bounds begin to overlap and then keeps the pair. A change of layer,
// mask or body kind thus has no effect on existing pairs until one of the objects is removed and
// added again, which is what the Readd methods are for.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const ObjectTag* t0 = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* t1 = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // An object without a tag is judged by its layers alone.
    if (!t0 || !t1) return true;
    return PairAllowed(t0->body, TagIsTrigger(*t0), t1->body, TagIsTrigger(*t1));
  }
};

// Closest hit with a layer mask; remembers which part of a compound body was hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  using Resolve = ColliderRecord* (*)(const btCollisionObject*, int);
  RayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers, Resolve resolveCollider)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers), resolve(resolveCollider) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & layerMask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Attaching a trigger sets this flag on its object, so it serves as the trigger test without
    // resolving the collider.
    if (!hitTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Bullet reports a compound's child index as the "triangle" of a part -1.
    const auto* info = result.m_localShapeInfo;
    const int candidate = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
    // A body's proxy carries the layers of all its colliders: check the one hit.
    const ColliderRecord* rec = resolve(result.m_collisionObject, candidate);
    // Returning the current closest fraction leaves the ray at its present length, so the search
    // goes on behind the refused part. If a part on an unwanted layer lies at 0.2 and a wanted one
    // at 0.5, the hit at 0.5 is still found; returning 0.2 would lose it.
    if (!rec || !(layerMask & Group(rec->layer))) return m_closestHitFraction;
    // Stored just for accepted hits, so part and m_collisionObject describe the same hit when
    // Raycast resolves the collider.
    part = candidate;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  int layerMask;
  bool hitTriggers;
  Resolve resolve;
  int part = -1;
};

// The drag rule v ← v·max(0, 1 − dt·drag) applied after the step's forces: Bullet runs this just
// before it adds the forces and gravity (a·dt) to the velocity, so v is set to (v + a·dt)·k − a·dt.
// (Bullet's own damping, v·(1 − d)^dt, cannot reach the rule to float precision for large drags.)
void ApplyDrag(btDynamicsWorld* world, btScalar dt) {
  // The user info is the address of active_, handed over in the PhysicsWorld constructor.
  auto* self = static_cast<const std::vector<BodyRecord*>*>(world->getWorldUserInfo());
  for (BodyRecord* rec : *self) {
    btRigidBody& body = *rec->body;
    if (body.isStaticOrKinematicObject() || !body.isActive()) continue;
    const btScalar drag = rec->rigidbody->Drag(), angularDrag = rec->rigidbody->AngularDrag();
    if (drag > 0) {
      // Clamped at zero so that strong drag stops a body and does not reverse it: dt 0.02 and drag
      // 60 would give a factor of -0.2.
      const btScalar keep = std::max<btScalar>(0, 1 - dt * drag);
      // Bullet has already added gravity to the total force at this point. With v 10, gained -0.2
      // and keep 0.98 the velocity becomes 9.8 * 0.98 + 0.2 = 9.804; Bullet then adds -0.2 and
      // ends at 9.604, which is 9.8 * 0.98.
      const btVector3 gained = body.getTotalForce() * (body.getInvMass() * dt);
      body.setLinearVelocity((body.getLinearVelocity() + gained) * keep - gained);
    }
    if (angularDrag > 0) {
      const btScalar keep = std::max<btScalar>(0, 1 - dt * angularDrag);
      const btVector3 gained = body.getInvInertiaTensorWorld() * body.getTotalTorque() * dt;
      body.setAngularVelocity((body.getAngularVelocity() + gained) * keep - gained);
    }
  }
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12 &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0) < 1e-12;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  // These three callbacks are process-wide globals of Bullet, so every PhysicsWorld shares them.
  // They keep no state of their own and find the world through the collider.
  gContactAddedCallback = &ContactAdded;
  gCompoundChildShapePairCallback = &PhysicsWorld::ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ChildPairAllowed;
  // Bullet's pools of contact manifolds and collision algorithms start at 4096 each (megabytes,
  // every page touched as the free list is laid). A world of one ball needs far fewer; past the
  // pool Bullet allocates one at a time, with the same results.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<LayerFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_ = std::make_unique<EngineDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  world_->setForceUpdateAllAabbs(false);  // static colliders update their bounds when they move
  // Needed for the motion clamping of bodies to which ApplyBodyProperties gives a CCD threshold.
  world_->getDispatchInfo().m_useContinuous = true;
  // The last argument asks for the call before the tick. Bullet keeps the address of active_, so
  // this object must stay where it is while world_ exists.
  world_->setInternalTickCallback(&ApplyDrag, &active_, true);
  // At first every layer meets every layer.
  masks_.fill(~0u);
}

// Colliders, rigidbodies and transforms may outlive the world, so their pointers back to it are
// cleared. Objects are taken out of world_ while they and it still exist, because Bullet holds
// them by raw pointer. Solid parts of a body have no object of their own, hence the test.
PhysicsWorld::~PhysicsWorld() {
  for (auto& [transform, records] : staticsOf_) const_cast<Transform*>(transform)->SetObserver(nullptr);
  for (auto& rec : colliders_) {
    if (rec->object) world_->removeCollisionObject(rec->object.get());
    rec->collider->world_ = nullptr;
    rec->collider->record_ = nullptr;
  }
  for (auto& body : bodies_) {
    if (body->inWorld) world_->removeRigidBody(body->body.get());
    body->rigidbody->world_ = nullptr;
    body->rigidbody->record_ = nullptr;
  }
}

// The world is created on first use and is owned by the runtime from then on.
PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
  if (auto* world = runtime.GetSystem<PhysicsWorld>()) return *world;
  return *runtime.AddSystem(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Each Bullet body keeps its own copy of gravity, and the world's setter passes over sleeping
  // bodies and cannot reach those outside the world. Going through bodies_ and not active_ covers
  // them all.
  for (auto& body : bodies_) ApplyBodyProperties(*body);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) {
    Log::Error("Physics.IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(a) + " and " +
               std::to_string(b));
    return;
  }
  const uint32_t bitA = 1u << static_cast<unsigned>(a), bitB = 1u << static_cast<unsigned>(b);
  const uint32_t oldA = masks_[a], oldB = masks_[b];
  // Both masks change together because LayerFilter asks in both directions. Ignoring layers 3 and
  // 5 clears bit 32 in the mask of 3 and bit 8 in the mask of 5. With a equal to b the same bit is
  // simply written twice.
  if (ignore) {
    masks_[a] &= ~bitB;
    masks_[b] &= ~bitA;
  } else {
    masks_[a] |= bitB;
    masks_[b] |= bitA;
  }
  // Re-adding throws away cached pairs and is costly, so a call that changes nothing skips it.
  if (masks_[a] != oldA || masks_[b] != oldB) ReaddAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) {
    Log::Error("Physics.GetIgnoreLayerCollision: layers must be 0-31, got " + std::to_string(a) + " and " +
               std::to_string(b));
    return false;
  }
  // One direction is enough, since IgnoreLayerCollision keeps the masks symmetric.
  return (masks_[a] & (1u << static_cast<unsigned>(b))) == 0;
}

int PhysicsWorld::LayerCollisionMask(int layer) const {
  // A layer out of range is clamped silently: 40 gives the mask of layer 31.
  return static_cast<int>(masks_[static_cast<size_t>(std::clamp(layer, 0, Physics::kLayerCount - 1))]);
}

int PhysicsWorld::ObjectCount() const {
  // Counts Bullet objects and not colliders: a body with three solid colliders is one object,
  // while each attached static collider or trigger is one of its own.
  return world_->getNumCollisionObjects();
}

// ---------------------------------------------------------------------------------------------
// Colliders

ColliderRecord* PhysicsWorld::Register(Collider& collider) {
  // Creates just the record; the collider enters the world in Enable. The record sits behind a
  // unique_ptr, so the returned pointer and the tag's address stay valid when the vector grows.
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &collider;
  rec->id = nextId_++;
  rec->tag.collider = rec.get();
  colliders_.push_back(std::move(rec));
  return colliders_.back().get();
}

void PhysicsWorld::Unregister(Collider& collider) {
  ColliderRecord* rec = collider.record_;
  if (!rec) return;
  // Detaching has to come before the erase below, because statics_, the body's lists and Bullet
  // still point at the record.
  rec->wanted = false;
  DetachCollider(*rec);
  collider.record_ = nullptr;
  collider.world_ = nullptr;
  std::erase_if(colliders_, [rec](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::Enable(Collider& collider) {
  if (!collider.record_) return;
  collider.record_->wanted = true;
  // A collider may already be placed, for instance when its body took it over, and is then left as
  // it is.
  if (collider.record_->placement == Placement::None) AttachCollider(*collider.record_);
}

void PhysicsWorld::Disable(Collider& collider) {
  if (!collider.record_) return;
  // Clearing wanted keeps later body changes from attaching the collider again.
  collider.record_->wanted = false;
  DetachCollider(*collider.record_);
}

void PhysicsWorld::Rebuild(Collider& collider) {
  ColliderRecord* rec = collider.record_;
  if (!rec || !rec->wanted) return;
  // Attaching reads scale, trigger state, body and shape afresh, so this covers a change in any of
  // them. A disabled collider is skipped above, as its next Enable does the same.
  DetachCollider(*rec);
  AttachCollider(*rec);
}

void PhysicsWorld::LayerChanged(Collider& collider) {
  ColliderRecord* rec = collider.record_;
  if (!rec) return;
  rec->layer = collider.gameObject().Layer();
  if (rec->object) ReaddObject(*rec);
  // A solid part has no object of its own; its layer is merged into the group and mask of the
  // body, which must be computed again.
  if (rec->placement == Placement::BodySolid) ReaddBody(*rec->body);
}

btTransform PhysicsWorld::ColliderWorldPose(const ColliderRecord& rec) const {
  const Transform& t = rec.collider->transform();
  const Quat q = t.Rotation();
  const btQuaternion rotation = ToBt(q);
  // A Bullet pose has no scale, so the centre is scaled first and then rotated. Centre (1,0,0)
  // with scale 2 and a quarter turn about Y gives an offset of (0,0,-2). The sign of the scale
  // matters here, while the shape itself is built from the absolute scale.
  const Vec3 center = rec.collider->ShapeCenter() * t.LossyScale();
  return btTransform(rotation, ToBt(t.Position()) + quatRotate(rotation, ToBt(center)));
}

btTransform PhysicsWorld::LocalToBody(const ColliderRecord& rec, const BodyRecord& body) const {
  // Composed from the local poses below the body, which stay precise far from the origin.
  const Transform* bodyTransform = &body.rigidbody->transform();
  const Transform* t = &rec.collider->transform();
  glm::dvec3 position = glm::dvec3(rec.collider->ShapeCenter());
  glm::dquat rotation(1.0, 0.0, 0.0, 0.0);
  // Applies each level's scale, rotation and position from the collider upward, stopping below the
  // body. For a collider on the body's own object the loop does not run and just the centre
  // remains.
  for (; t && t != bodyTransform; t = t->Parent()) {
    const glm::dquat local = glm::dquat(t->LocalRotation());
    position = local * (glm::dvec3(t->LocalScale()) * position) + glm::dvec3(t->LocalPosition());
    rotation = local * rotation;
  }
  // The body's pose carries no scale, so its scale goes into the offset: a child at local (1,0,0)
  // under a body of scale 2 sits at (2,0,0).
  position *= glm::dvec3(bodyTransform->LossyScale());
  return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                     btVector3(position.x, position.y, position.z));
}

void PhysicsWorld::AttachCollider(ColliderRecord& rec) {
  if (!rec.wanted || rec.placement != Placement::None) return;
  Collider& collider = *rec.collider;
  if (!collider.gameObject().ActiveInHierarchy()) return;  // its OnDisable is on the way
  rec.layer = collider.gameObject().Layer();
  const Vec3 scale = glm::abs(collider.transform().LossyScale());
  Rigidbody* rigidbody = collider.gameObject().GetComponentInParent<Rigidbody>();
  // A rigidbody that is not in the world counts as none, so the collider becomes static until that
  // body's Enable takes it over.
  BodyRecord* body = rigidbody && rigidbody->record_ && rigidbody->record_->inWorld ? rigidbody->record_ : nullptr;

  if (auto* mesh = dynamic_cast<MeshCollider*>(&collider);
      mesh && body && !mesh->Convex() && !rigidbody->IsKinematic() && !collider.IsTrigger()) {
    Log::Warn("MeshCollider on '" + collider.Name() +
              "': a concave mesh cannot move with a dynamic body; using its convex hull");
    rec.shape = mesh->BuildShape(scale, true);
  } else {
    rec.shape = collider.BuildShape(scale);
  }
  if (!rec.shape || !rec.shape->shape) {
    // Without a shape the collider stays unplaced but still wanted, so a later Rebuild or Enable
    // tries again.
    rec.shape.reset();
    return;
  }
  // Contact materials and the layer test between compound parts find the collider through this
  // pointer.
  rec.shape->shape->setUserPointer(&collider);
  // SyncStatics compares against these two values to tell whether the transform changed and
  // whether the change needs a new shape.
  rec.shapeScale = scale;
  rec.syncedVersion = collider.transform().Version();

  if (!body) {
    rec.placement = Placement::Static;
    rec.body = nullptr;
    rec.tag = {&rec, nullptr};
    AddStaticObject(rec);
    statics_.push_back(&rec);
    WatchStatic(rec);
    return;
  }
  rec.body = body;
  // Lets SyncIn skip the search for a parent body and the new local pose for colliders on the
  // body's own object.
  rec.onBodyObject = &collider.gameObject() == &rigidbody->gameObject();
  rec.localToBody = LocalToBody(rec, *body);
  if (collider.IsTrigger()) {
    rec.placement = Placement::BodyTrigger;
    rec.tag = {&rec, body};
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape->shape.get());
    rec.object->setUserPointer(&rec.tag);
    // SyncIn places this object by hand, so it is kinematic, and it reports overlaps without
    // pushing anything. Without the material flag on either object Bullet would not call
    // ContactAdded.
    rec.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Kept awake so that updateAabbs refreshes its bounds in every tick after SyncIn has moved it.
    rec.object->forceActivationState(DISABLE_DEACTIVATION);
    rec.object->setWorldTransform(body->body->getWorldTransform() * rec.localToBody);
    world_->addCollisionObject(rec.object.get(), Group(rec.layer), LayerCollisionMask(rec.layer));
    body->triggers.push_back(&rec);
    std::sort(body->triggers.begin(), body->triggers.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
  } else {
    rec.placement = Placement::BodySolid;
    body->solids.push_back(&rec);
    // The order by id does not depend on which collider was enabled first. RebuildBodyShape adds
    // children in this order, so index i in solids is also child i of the compound, which SyncIn
    // and ColliderAt rely on.
    std::sort(body->solids.begin(), body->solids.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
    RebuildBodyShape(*body);
  }
}

void PhysicsWorld::AddStaticObject(ColliderRecord& rec) {
  rec.object = std::make_unique<btCollisionObject>();
  rec.object->setCollisionShape(rec.shape->shape.get());
  rec.object->setUserPointer(&rec.tag);
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rec.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rec.object->setCollisionFlags(flags);
  // Flags and pose are set before the add: the flags decide whether the world lists the object as
  // a mover, and Bullet takes the first bounds from the pose.
  rec.object->setWorldTransform(ColliderWorldPose(rec));
  world_->addCollisionObject(rec.object.get(), Group(rec.layer), LayerCollisionMask(rec.layer));
  // Asleep, it is left out of the per-step walks, and the debug check in updateAabbs holds.
  rec.object->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::DetachCollider(ColliderRecord& rec) {
  switch (rec.placement) {
    case Placement::None: return;
    case Placement::Static:
      world_->removeCollisionObject(rec.object.get());
      std::erase(statics_, &rec);
      UnwatchStatic(rec);
      break;
    case Placement::BodyTrigger:
      world_->removeCollisionObject(rec.object.get());
      std::erase(rec.body->triggers, &rec);
      break;
    case Placement::BodySolid:
      std::erase(rec.body->solids, &rec);
      // The part is off the list by now, so the rebuilt body shape no longer refers to it. The
      // collider's shape can then be freed further down.
      RebuildBodyShape(*rec.body);
      break;
  }
  rec.object.reset();
  rec.placement = Placement::None;
  rec.body = nullptr;
  // Freed last, when neither the world nor a compound points at it any more.
  rec.shape.reset();
}

void PhysicsWorld::ReaddObject(ColliderRecord& rec) {
  if (!rec.object) return;
  world_->removeCollisionObject(rec.object.get());
  // Bullet fixes group and mask at the add, and the removal drops the cached pairs, so this is how
  // a new layer or mask takes hold.
  world_->addCollisionObject(rec.object.get(), Group(rec.layer), LayerCollisionMask(rec.layer));
  if (rec.placement == Placement::Static) rec.object->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::ReaddAll() {
  for (ColliderRecord* rec : statics_) ReaddObject(*rec);
  // Bodies outside the world need nothing, as they read the current masks when they are added.
  for (BodyRecord* body : active_) {
    ReaddBody(*body);
    for (ColliderRecord* rec : body->triggers) ReaddObject(*rec);
  }
}

// ---------------------------------------------------------------------------------------------
// Bodies

BodyRecord* PhysicsWorld::Register(Rigidbody& rigidbody) {
  // The new stamp makes SyncStatics drop its stored answer to whether a body lies above a static
  // collider.
  ++bodiesStamp_;  // a static's body above may have changed
  auto rec = std::make_unique<BodyRecord>();
  rec->rigidbody = &rigidbody;
  rec->id = nextId_++;
  rec->tag = {nullptr, rec.get()};
  rec->compound = std::make_unique<btCompoundShape>();
  // There is no motion state, so poses pass directly through the body's world transform, in
  // Teleport and SyncOut. The empty compound stands in until the first collider is attached.
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.Mass(), nullptr, rec->compound.get());
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserPointer(&rec->tag);
  rec->body->setSleepingThresholds(0.1, 0.1);
  ApplyBodyProperties(*rec);
  bodies_.push_back(std::move(rec));
  return bodies_.back().get();
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody) {
  ++bodiesStamp_;  // a static's body above may have changed
  BodyRecord* rec = rigidbody.record_;
  if (!rec) return;
  // Disable needs record_ still set, so it runs before the pointers are cleared. It also hands the
  // colliders on while the record exists.
  if (rec->inWorld) Disable(rigidbody);
  rigidbody.record_ = nullptr;
  rigidbody.world_ = nullptr;
  std::erase_if(bodies_, [rec](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::Enable(Rigidbody& rigidbody) {
  ++bodiesStamp_;  // a static's body above may have changed
  BodyRecord* rec = rigidbody.record_;
  if (!rec || rec->inWorld) return;
  const Transform& t = rigidbody.transform();
  rec->layer = rigidbody.gameObject().Layer();
  // Placed before inWorld is set, so Teleport does not refresh bounds for a body that has no proxy
  // yet.
  Teleport(*rec, glm::dvec3(t.Position()), t.Rotation(), false);
  // Must be true before the colliders below are attached, since AttachCollider ignores bodies that
  // are not in the world.
  rec->inWorld = true;
  AddBodyToWorld(*rec);
  active_.push_back(rec);
  // Take over the colliders below that have no nearer body.
  for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
    ColliderRecord* c = collider->record_;
    if (!c || !c->wanted || collider->gameObject().GetComponentInParent<Rigidbody>() != &rigidbody) continue;
    DetachCollider(*c);
    AttachCollider(*c);
  }
}

void PhysicsWorld::Disable(Rigidbody& rigidbody) {
  ++bodiesStamp_;  // a static's body above may have changed
  BodyRecord* rec = rigidbody.record_;
  if (!rec || !rec->inWorld) return;
  RemoveBodyFromWorld(*rec);
  // Cleared before the parts are attached again; otherwise AttachCollider would choose this body
  // once more and RebuildBodyShape would put it back into the world.
  rec->inWorld = false;
  std::erase(active_, rec);
  // Its colliders go to the next body up, or become static.
  std::vector<ColliderRecord*> parts = rec->solids;
  // Works on a copy, because DetachCollider erases from solids and triggers during the loop.
  parts.insert(parts.end(), rec->triggers.begin(), rec->triggers.end());
  for (ColliderRecord* c : parts) {
    DetachCollider(*c);
    AttachCollider(*c);
  }
}

void PhysicsWorld::LayerChanged(Rigidbody& rigidbody) {
  BodyRecord* rec = rigidbody.record_;
  if (!rec) return;
  // The body's own layer counts just while it has no solid colliders; see AddBodyToWorld.
  rec->layer = rigidbody.gameObject().Layer();
  if (rec->inWorld) ReaddBody(*rec);
}

void PhysicsWorld::PropertiesChanged(Rigidbody& rigidbody) {
  BodyRecord* rec = rigidbody.record_;
  if (!rec) return;
  // Bullet's flag still holds what ApplyBodyProperties last set, so it serves as the old value.
  const bool kinematicChanged = rec->body->isKinematicObject() != rigidbody.IsKinematic();
  if (kinematicChanged && rec->inWorld) {
    // Bullet keeps static and dynamic bodies apart: switching means leaving and re-entering.
    RemoveBodyFromWorld(*rec);
    ApplyBodyProperties(*rec);
    AddBodyToWorld(*rec);
  } else {
    ApplyBodyProperties(*rec);
  }
}

// Parts on layers 2 and 5 give the group 4 + 32 = 36, so anything that accepts either layer
// reaches the body, and ChildPairAllowed then refuses the wrong parts. A body without solids has
// mask 0 and collides with nothing.
void PhysicsWorld::AddBodyToWorld(BodyRecord& body) {
  // The body's proxy stands for all its solid colliders; the compound callbacks below sort out
  // which of them meet what.
  int group = body.solids.empty() ? Group(body.layer) : 0, mask = 0;
  for (const ColliderRecord* part : body.solids) {
    group |= Group(part->layer);
    mask |= LayerCollisionMask(part->layer);
  }
  world_->addRigidBody(body.body.get(), group, mask);
}

bool PhysicsWorld::ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ca = static_cast<const Collider*>(a->getUserPointer());
  const auto* cb = static_cast<const Collider*>(b->getUserPointer());
  // Shapes without a registered collider are let through, which leaves the decision to the
  // broadphase filter. Below, one direction is enough because the layer masks are symmetric.
  if (!ca || !cb || !ca->record_ || !cb->record_ || !ca->world_) return true;
  return (ca->world_->LayerCollisionMask(ca->record_->layer) & Group(cb->record_->layer)) != 0;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord& body) {
  world_->removeRigidBody(body.body.get());
}

void PhysicsWorld::ReaddBody(BodyRecord& body) {
  if (!body.inWorld) return;
  RemoveBodyFromWorld(body);
  AddBodyToWorld(body);
}

void PhysicsWorld::RebuildBodyShape(BodyRecord& body) {
  if (body.inWorld) RemoveBodyFromWorld(body);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
  // A lone part with no offset can serve as the body's shape itself, without a compound around it.
  // A part with a shifted centre needs the compound to hold its offset.
  body.direct = body.solids.size() == 1 && SameTransform(body.solids[0]->localToBody, btTransform::getIdentity());
  if (body.direct) {
    body.body->setCollisionShape(body.solids[0]->shape->shape.get());
  } else {
    for (ColliderRecord* part : body.solids) compound->addChildShape(part->localToBody, part->shape->shape.get());
    body.body->setCollisionShape(compound.get());
  }
  // The old compound is freed here, after the body has been given its new shape. In the direct
  // case an empty compound is kept.
  body.compound = std::move(compound);
  // Runs after the shape is set, since inertia and the sweep radius depend on the parts, and
  // before the body goes back in, since the flags must be final by then.
  ApplyBodyProperties(body);
  if (body.inWorld) AddBodyToWorld(body);
}

void PhysicsWorld::ApplyBodyProperties(BodyRecord& rec) {
  const Rigidbody& rb = *rec.rigidbody;
  btRigidBody& body = *rec.body;
  // The static flag goes too, because setMassProps sets it for the zero mass of a kinematic body.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);

  if (rb.IsKinematic()) {
    body.setMassProps(0.0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    const btScalar mass = rb.Mass();
    btVector3 inertia(0, 0, 0);
    if (!rec.solids.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    if (inertia.fuzzyZero()) inertia = btVector3(1, 1, 1) * (0.1 * mass);  // a solid ball of radius 0.5
    body.setMassProps(mass, inertia);
  }
  // Bullet keeps the inverse inertia in world axes separately, and changing the mass does not
  // refresh it.
  body.updateInertiaTensor();

  if (rb.UseGravity() && !rb.IsKinematic()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity_));
  } else {
    // Without this flag addRigidBody would give a dynamic body the world's gravity again.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }

  const int c = static_cast<int>(rb.Constraints());
  // A factor of 0 blocks an axis and 1 leaves it free: freezing just position Y gives the linear
  // factor (1,0,1).
  auto axis = [c](RigidbodyConstraints bit) { return (c & static_cast<int>(bit)) ? 0.0 : 1.0; };
  body.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                 axis(RigidbodyConstraints::FreezePositionY),
                                 axis(RigidbodyConstraints::FreezePositionZ)));
  const btVector3 angular(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                          axis(RigidbodyConstraints::FreezeRotationZ));
  body.setAngularFactor(angular);
  // The factor acts on later impulses, so spin already present about a newly frozen axis has to be
  // removed here.
  body.setAngularVelocity(body.getAngularVelocity() * angular);

  if (rb.IsKinematic() || !rb.SleepingAllowed()) {
    // Bullet treats a body of zero mass as static and would put it to sleep when it is added; this
    // state prevents that.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
    // The ordinary setter refuses to leave DISABLE_DEACTIVATION, hence the forced one. Bodies in
    // other states are left alone, so a change of properties does not wake a sleeper.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }

  // Takes the smallest positive radius and ignores parts that give none: 0.5, 0 and 0.2 yield 0.2.
  float inner = 0.0f;
  for (ColliderRecord* part : rec.solids)
    if (part->shape->innerRadius > 0.0f)
      inner = inner > 0.0f ? std::min(inner, part->shape->innerRadius) : part->shape->innerRadius;
  if (rb.DetectionMode() == CollisionDetectionMode::Continuous && inner > 0.0f) {
    // Bullet sweeps the body when it moves farther than this in one tick. With 0.2 and a tick of
    // 0.02 that begins above 10 units per second.
    body.setCcdMotionThreshold(inner);
    body.setCcdSweptSphereRadius(inner);
  } else {
    // A threshold of zero turns the sweep off, so the radius set earlier no longer matters.
    body.setCcdMotionThreshold(0.0);
  }
}

void PhysicsWorld::Teleport(BodyRecord& rec, const glm::dvec3& position, const Quat& rotation, bool writeTransform) {
  const btTransform pose(ToBt(rotation), ToBt(position));
  rec.body->setWorldTransform(pose);
  // Bullet takes a kinematic body's velocity from the difference between these two poses. Setting
  // both makes a jump of 10 units leave no velocity, where a tick of 0.02 would otherwise read it
  // as 500 units per second.
  rec.body->setInterpolationWorldTransform(pose);
  if (rec.inWorld) {
    world_->updateSingleAabb(rec.body.get());
    // A sleeping body may have lost its support by the move, so it must be simulated again.
    rec.body->activate(true);
  }
  for (ColliderRecord* trigger : rec.triggers) {
    trigger->object->setWorldTransform(pose * trigger->localToBody);
    world_->updateSingleAabb(trigger->object.get());
  }
  Transform& t = rec.rigidbody->transform();
  if (writeTransform) t.SetPositionAndRotation(Vec3(position), rotation);
  // Read after the optional write, so SyncBodies does not take this pose for a change made by game
  // code.
  rec.writtenVersion = t.Version();
  rec.writtenPosition = t.Position();
  rec.writtenRotation = t.Rotation();
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::WatchStatic(ColliderRecord& rec) {
  Transform& t = rec.collider->transform();
  rec.staticOrder = nextStaticOrder_++;
  // Several static colliders can share a transform, which has a single observer, so the records
  // are grouped by transform.
  staticsOf_[&t].push_back(&rec);
  t.SetObserver(this);
  (void)t.Version();  // read, so the next change is told
}

void PhysicsWorld::UnwatchStatic(ColliderRecord& rec) {
  Transform& t = rec.collider->transform();
  // A record still waiting in movedStatics_ must leave it, or SyncStatics would later use a
  // detached or freed record.
  if (rec.moved) {
    std::erase(movedStatics_, &rec);
    rec.moved = false;
  }
  auto it = staticsOf_.find(&t);
  if (it == staticsOf_.end()) return;
  std::erase(it->second, &rec);
  if (it->second.empty()) {
    staticsOf_.erase(it);
    // The observer goes with the last static collider on the transform, and just if it is still
    // this world.
    if (t.Observer() == this) t.SetObserver(nullptr);
  }
}

void PhysicsWorld::TransformChanged(Transform& transform) {
  auto it = staticsOf_.find(&transform);
  if (it == staticsOf_.end()) return;
  for (ColliderRecord* rec : it->second)
    if (!rec->moved) {
      rec->moved = true;
      movedStatics_.push_back(rec);
    }
}

void PhysicsWorld::SyncStatics() {
  rehome_.clear();
  // In the order the statics joined the world, as when every static was looked at.
  std::sort(movedStatics_.begin(), movedStatics_.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->staticOrder < b->staticOrder; });
  for (ColliderRecord* rec : movedStatics_) {
    rec->moved = false;
    // Reading the version also arms the notice for the next change, as in WatchStatic.
    const Transform& t = rec->collider->transform();
    if (t.Version() == rec->syncedVersion) continue;
    rec->syncedVersion = t.Version();
    // A new scale needs a new shape; a move under a body (re-parenting) makes it part of that body.
    // (Whether a body in the world is above changes only with re-parenting or with bodies.)
    if (rec->aboveHierarchy != Transform::HierarchyStamp() || rec->aboveBodies != bodiesStamp_) {
      // The search walks up the hierarchy, so its answer is kept until one of the two stamps
      // changes.
      const Rigidbody* above = rec->collider->gameObject().GetComponentInParent<Rigidbody>();
      rec->bodyAbove = above && above->record_ && above->record_->inWorld;
      rec->aboveHierarchy = Transform::HierarchyStamp();
      rec->aboveBodies = bodiesStamp_;
    }
    // Absolute values are compared, so a flip of the scale from 2 to -2 needs a new pose but no
    // new shape.
    if (glm::abs(t.LossyScale()) != rec->shapeScale || rec->bodyAbove) {
      // Put off until the loop is over, since attaching and detaching change the lists of statics.
      rehome_.push_back(rec);
      continue;
    }
    rec->object->setWorldTransform(ColliderWorldPose(*rec));
    // Static objects are skipped by updateAabbs, so their bounds must be refreshed at the move.
    world_->updateSingleAabb(rec->object.get());
  }
  movedStatics_.clear();
  Rehome();
}

void PhysicsWorld::Rehome() {
  for (ColliderRecord* rec : rehome_) {
    DetachCollider(*rec);
    AttachCollider(*rec);
  }
  rehome_.clear();
}

void PhysicsWorld::SyncBodies() {
  for (BodyRecord* rec : active_) {
    const Transform& t = rec->rigidbody->transform();
    // Teleport and SyncOut store the version they leave behind, so a different one means that
    // something else changed the transform.
    if (t.Version() != rec->writtenVersion) {
      // Game code moved the transform: teleport. A position that still reads as the one written
      // last keeps the body's precise position (only the rotation changed).
      const Vec3 p = t.Position();
      const btVector3& origin = rec->body->getWorldTransform().getOrigin();
      // The transform holds floats, while the body may hold a finer position; taking the float
      // back after a mere rotation would shift the body by the rounding error.
      const glm::dvec3 position =
          p == rec->writtenPosition ? glm::dvec3(origin.x(), origin.y(), origin.z()) : glm::dvec3(p);
      Teleport(*rec, position, t.Rotation(), false);
    }
  }
}

void PhysicsWorld::SyncIn() {
  // The order counts: statics that now lie under a body join it first, then bodies take their new
  // poses, then parts that left their body move on, and last the local poses are computed for the
  // parts that remain.
  SyncStatics();
  SyncBodies();
  // Colliders on children that were re-parented away from their body.
  for (BodyRecord* rec : active_) {
    // Collected first and moved by Rehome afterwards, because DetachCollider erases from the lists
    // being walked here.
    for (ColliderRecord* part : rec->solids)
      if (!part->onBodyObject && part->collider->gameObject().GetComponentInParent<Rigidbody>() != rec->rigidbody)
        rehome_.push_back(part);
    for (ColliderRecord* part : rec->triggers)
      if (!part->onBodyObject && part->collider->gameObject().GetComponentInParent<Rigidbody>() != rec->rigidbody)
        rehome_.push_back(part);
  }
  Rehome();
  for (BodyRecord* rec : active_) {
    // Colliders on children may have been moved relative to the body.
    bool reshape = false;
    for (size_t i = 0; i < rec->solids.size(); ++i) {
      ColliderRecord* part = rec->solids[i];
      if (part->onBodyObject) continue;
      const btTransform local = LocalToBody(*part, *rec);
      if (SameTransform(local, part->localToBody)) continue;
      part->localToBody = local;
      if (rec->direct)
        reshape = true;
      else
        rec->compound->updateChildTransform(static_cast<int>(i), local);
    }
    // A shape used directly has no place for an offset, so the body must change to a compound. A
    // part of a compound just has its child pose updated above.
    if (reshape) RebuildBodyShape(*rec);
    for (ColliderRecord* trigger : rec->triggers) {
      if (!trigger->onBodyObject) trigger->localToBody = LocalToBody(*trigger, *rec);
      // Uses the body's pose after SyncBodies, so a trigger follows a teleported body within the
      // same step.
      trigger->object->setWorldTransform(rec->body->getWorldTransform() * trigger->localToBody);
    }
    // Taken before the tick, because the solver overwrites the velocity.
    rec->preStepVelocity = rec->body->getLinearVelocity();
  }
}

void PhysicsWorld::SyncOut() {
  for (BodyRecord* rec : active_) {
    const bool kinematic = rec->rigidbody->IsKinematic();
    // Kinematic bodies are kept awake, so activity says nothing about them and their own flag
    // decides. Sleeping dynamic bodies are skipped, which leaves their transform versions
    // unchanged.
    if (kinematic ? !rec->kinematicMoved : !rec->body->isActive()) continue;
    rec->kinematicMoved = false;
    const btTransform& pose = rec->body->getWorldTransform();
    Transform& t = rec->rigidbody->transform();
    t.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
    rec->writtenVersion = t.Version();
    // Read back from the transform and not from the body, so that SyncBodies later compares the
    // same rounded values.
    rec->writtenPosition = t.Position();
    rec->writtenRotation = t.Rotation();
  }
}

void PhysicsWorld::FixedStep(float dt) {
  // Written this way round so that a NaN is turned away along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  SyncIn();
  // With a maximum of 0 substeps Bullet runs exactly one tick of length dt, without saving up time
  // or interpolating poses.
  world_->stepSimulation(dt, 0, dt);
  SyncOut();
  GatherContacts();
  DeliverEvents();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
  // Reset first, so a miss or a refused call leaves no data from an earlier hit.
  hit = RaycastHit{};
  const float length = glm::length(direction);
  // A NaN or infinity in one coordinate makes the sum non-finite, so a single test covers all
  // three.
  if (!std::isfinite(length) || length <= 0.0f || !std::isfinite(origin.x + origin.y + origin.z)) {
    Log::Warn("Physics.Raycast: the origin must be finite and the direction non-zero");
    return false;
  }
  // Zero, negative and NaN distances are a plain miss, without a warning.
  if (!(maxDistance > 0.0f)) return false;
  // Brings in moves made since the last step, so the ray meets colliders where their transforms
  // are now.
  SyncStatics();
  SyncBodies();
  // An infinite range is replaced by a finite one, because the end point and the hit distance are
  // computed from it.
  const btScalar distance = std::isfinite(maxDistance) ? static_cast<btScalar>(maxDistance) : 1e9;
  const btVector3 from = ToBt(origin);
  const btVector3 to = from + ToBt(direction / length) * distance;
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  RayCallback callback(from, to, layerMask, hitTriggers, &PhysicsWorld::ColliderAt);
  world_->rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  ColliderRecord* rec = ColliderAt(callback.m_collisionObject, callback.part);
  if (!rec) return false;
  hit.point = ToVec3(callback.m_hitPointWorld);
  hit.normal = ToVec3(callback.m_hitNormalWorld.normalized());
  // The fraction refers to the distance actually used: 0.25 of a range of 40 is a hit at 10.
  hit.distance = static_cast<float>(callback.m_closestHitFraction * distance);
  hit.collider = rec->collider;
  hit.rigidbody = rec->body ? rec->body->rigidbody : nullptr;
  return true;
}

ColliderRecord* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
  const ObjectTag* tag = TagOf(object);
  if (!tag) return nullptr;
  // Static colliders and triggers have an object each, so the tag names the collider and the child
  // index is not needed.
  if (tag->collider) return tag->collider;
  const BodyRecord* body = tag->body;
  if (!body || body->solids.empty()) return nullptr;
  // With a single solid the answer is certain, even when the hit reported no child.
  if (body->direct || body->solids.size() == 1) return body->solids[0];
  if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size())) return body->solids[childIndex];
  return body->solids[0];  // a mesh inside a compound reports its triangle instead
}

}  // namespace engine
