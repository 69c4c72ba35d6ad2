#pragma once
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, as seen by the collider that receives the callback.
struct ContactPoint {
  Vec3 point{0.0f};         // world position, half-way between the two surfaces
  Vec3 normal{0.0f};        // unit normal pointing from the other collider towards this one
  float separation = 0.0f;  // distance between the surfaces; negative while they overlap
};

// What a collision callback receives: the other side of the contact. The pointers and the points
// are valid for the duration of the callback only.
struct Collision {
  Collider* collider = nullptr;            // the other collider
  GameObject* gameObject = nullptr;        // the other collider's object
  Rigidbody* rigidbody = nullptr;          // the other collider's body, if it has one
  std::span<const ContactPoint> contacts;  // empty when the contact ends
  Vec3 relativeVelocity{0.0f};             // velocity of the other body relative to this one, before the step
  Vec3 impulse{0.0f};                      // total impulse the solver applied to this side in the step

  // The other body's transform, or the other collider's when it has no body.
  Transform* transform() const;
  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
