// Contact and trigger callbacks: the touching pairs of each step are compared with the last step's
// to find what began, continued and ended, then delivered in the order of the colliders' ids.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Bullet keeps contact points across small gaps, so a pair counts as touching up to this distance
// and not just while it overlaps.
constexpr btScalar kTouchDistance = 0.02;

bool IsKinematic(const BodyRecord* body) {
  return body && body->rigidbody->IsKinematic();
}

// Colliders of the same body don't form a pair. A trigger pair needs a body on at least one side,
// and a kinematic one will do; a solid pair needs a body that is not kinematic. So a kinematic
// body against a static collider reports as a trigger pair but not as a solid one.
bool Allowed(const ColliderRecord& a, const ColliderRecord& b) {
  if (a.body && a.body == b.body) return false;
  if (a.collider->IsTrigger() || b.collider->IsTrigger()) return a.body || b.body;
  return (a.body && !IsKinematic(a.body)) || (b.body && !IsKinematic(b.body));
}

// A static collider counts as not awake, so the body on the other side decides whether the pair
// sleeps.
bool Awake(const ColliderRecord& rec) {
  return rec.body && rec.body->body->isActive();
}

// The velocity saved before the step is used because the solver has changed the current one by the
// time contacts are read.
btVector3 PreStepVelocity(const ColliderRecord& rec) {
  return rec.body ? rec.body->preStepVelocity : btVector3(0, 0, 0);
}

}  // namespace

// Collects Bullet's contact points, groups them into one record per collider pair, and compares
// the pairs with the last step's to fill events_. Pairs and points live in two buffers that swap
// roles each step: the new step overwrites the older one, while the last step's pairs stay
// readable for Exit events.
void PhysicsWorld::GatherContacts() {
  const int next = 1 - current_;
  std::vector<PairRecord>& pairs = pairs_[next];
  std::vector<ContactPoint>& points = points_[next];
  pairs.clear();
  points.clear();
  raw_.clear();

  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& cp = manifold->getContactPoint(p);
      if (cp.getDistance() > kTouchDistance) continue;
      ColliderRecord* c0 = ColliderAt(o0, cp.m_index0);
      ColliderRecord* c1 = ColliderAt(o1, cp.m_index1);
      if (!c0 || !c1 || c0 == c1 || !Allowed(*c0, *c1)) continue;
      // Bullet's normal points from body 1 towards body 0; ours from b towards a.
      const bool swap = c1->id < c0->id;
      RawPoint raw;
      raw.a = swap ? c1 : c0;
      raw.b = swap ? c0 : c1;
      // The smaller id goes in the high half, so a pair has the same key whichever way round
      // Bullet reports it, and sorting by key sorts by id. Ids 7 and 3 give a = 3, b = 7.
      raw.key = (static_cast<uint64_t>(raw.a->id) << 32) | raw.b->id;
      raw.order = static_cast<uint32_t>(raw_.size());
      const btVector3 normal = swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;
      raw.point.point = ToVec3((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5);
      raw.point.normal = ToVec3(normal);
      raw.point.separation = static_cast<float>(cp.getDistance());
      raw.impulse = static_cast<float>(cp.getAppliedImpulse());
      raw_.push_back(raw);
    }
  }
  // std::sort is not stable, so order breaks ties and keeps a pair's points in the order they were
  // read.
  std::sort(raw_.begin(), raw_.end(),
            [](const RawPoint& x, const RawPoint& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

  // The inner loop advances i over the run of equal keys; it takes at least the first point, so
  // the outer loop moves on.
  for (size_t i = 0; i < raw_.size();) {
    const RawPoint& first = raw_[i];
    PairRecord pair;
    pair.key = first.key;
    pair.a = first.a->collider;
    pair.b = first.b->collider;
    pair.firstPoint = static_cast<uint32_t>(points.size());
    pair.trigger = first.a->collider->IsTrigger() || first.b->collider->IsTrigger();
    pair.sleeping = !Awake(*first.a) && !Awake(*first.b);
    pair.relativeVelocity = ToVec3(PreStepVelocity(*first.b) - PreStepVelocity(*first.a));
    for (; i < raw_.size() && raw_[i].key == first.key; ++i) {
      points.push_back(raw_[i].point);
      // The applied impulse is a magnitude along the normal, which points towards a, so the sum is
      // the push on a. Friction is not included.
      pair.impulseOnA += raw_[i].point.normal * raw_[i].impulse;
    }
    pair.pointCount = static_cast<uint32_t>(points.size()) - pair.firstPoint;
    pairs.push_back(std::move(pair));
  }

  // Compare with the last step: both lists are sorted by key.
  const std::vector<PairRecord>& prev = pairs_[current_];
  events_.clear();
  size_t i = 0, j = 0;
  // A merge of two sorted lists: last keys 1, 2 and new keys 2, 3 give Exit for 1, Stay for 2 and
  // Enter for 3. Each event notes its buffer, because an ended pair exists only in the old one.
  while (i < prev.size() || j < pairs.size()) {
    if (j >= pairs.size() || (i < prev.size() && prev[i].key < pairs[j].key)) {
      events_.push_back({EventKind::Exit, static_cast<uint8_t>(current_), static_cast<uint32_t>(i)});
      ++i;
    } else if (i >= prev.size() || pairs[j].key < prev[i].key) {
      events_.push_back({EventKind::Enter, static_cast<uint8_t>(next), static_cast<uint32_t>(j)});
      ++j;
    } else {
      // A sleeping pair loses its Stay event but remains in the list, so falling asleep raises no
      // Exit and waking raises no second Enter.
      if (!pairs[j].sleeping)
        events_.push_back({EventKind::Stay, static_cast<uint8_t>(next), static_cast<uint32_t>(j)});
      ++i;
      ++j;
    }
  }
  // Switched last, since prev is read through current_ above.
  current_ = next;
}

// Must run before the next GatherContacts, which clears a buffer that Exit events refer to.
void PhysicsWorld::DeliverEvents() {
  for (size_t e = 0; e < events_.size(); ++e) {
    const Event event = events_[e];
    PairRecord& pair = pairs_[event.buffer][event.pair];
    Deliver(event.kind, pair, points_[event.buffer]);
  }
}

void PhysicsWorld::Deliver(EventKind kind, PairRecord& pair, const std::vector<ContactPoint>& points) {
  Collider* a = pair.a.Get();
  Collider* b = pair.b.Get();
  // If either collider is gone, the event is dropped for both sides.
  if (!a || !b) return;
  DeliverSide(kind, pair, *a, *b, true, points);
  // Callbacks on a's side may have destroyed either collider, so both are fetched again before b's
  // side is told.
  a = pair.a.Get();
  b = pair.b.Get();
  if (!a || !b) return;
  DeliverSide(kind, pair, *b, *a, false, points);
}

void PhysicsWorld::DeliverSide(EventKind kind, const PairRecord& pair, Collider& self, Collider& other, bool selfIsA,
                               const std::vector<ContactPoint>& points) {
  Collision collision;
  // A trigger pair leaves the collision empty, as its callbacks receive just the other collider.
  if (!pair.trigger) {
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.AttachedRigidbody();
    collision.relativeVelocity = selfIsA ? pair.relativeVelocity : -pair.relativeVelocity;
    collision.impulse = selfIsA ? pair.impulseOnA : -pair.impulseOnA;
    if (kind != EventKind::Exit && pair.pointCount > 0) {
      const ContactPoint* first = points.data() + pair.firstPoint;
      if (selfIsA) {
        collision.contacts = std::span<const ContactPoint>(first, pair.pointCount);
      } else {
        // Stored normals point towards a, so b gets a copy with them reversed. The flipped_ buffer
        // is reused by later deliveries, which is why the span must not be kept after the
        // callback.
        flipped_.assign(first, first + pair.pointCount);
        for (ContactPoint& p : flipped_) p.normal = -p.normal;
        collision.contacts = std::span<const ContactPoint>(flipped_.data(), flipped_.size());
      }
    }
  }

  // The collider's object hears it, and so does its body's object when that is another one.
  Ref<GameObject> receivers[2] = {Ref<GameObject>(&self.gameObject()), Ref<GameObject>()};
  // Adding the body's object only when it differs keeps components from hearing the same event
  // twice.
  if (Rigidbody* body = self.AttachedRigidbody(); body && &body->gameObject() != &self.gameObject())
    receivers[1].Reset(&body->gameObject());
  Ref<Collider> otherRef(&other);
  for (const Ref<GameObject>& receiver : receivers) {
    // A callback may destroy or deactivate the object, destroy the other collider or change the
    // component list. The object, its state and the list are therefore read again on each pass,
    // and an index is used in place of an iterator that a change could invalidate.
    for (size_t i = 0;; ++i) {
      GameObject* object = receiver.Get();
      if (!object || !object->ActiveInHierarchy() || !otherRef) break;
      const auto& components = object->Components();
      if (i >= components.size()) break;
      Component* c = components[i].get();
      // Disabled components are skipped, including those an earlier callback in this loop has just
      // disabled.
      if (!c->IsActiveAndEnabled()) continue;
      if (pair.trigger) {
        switch (kind) {
          case EventKind::Enter: c->OnTriggerEnter(other); break;
          case EventKind::Stay: c->OnTriggerStay(other); break;
          case EventKind::Exit: c->OnTriggerExit(other); break;
        }
      } else {
        switch (kind) {
          case EventKind::Enter: c->OnCollisionEnter(collision); break;
          case EventKind::Stay: c->OnCollisionStay(collision); break;
          case EventKind::Exit: c->OnCollisionExit(collision); break;
        }
      }
    }
  }
}

}  // namespace engine
