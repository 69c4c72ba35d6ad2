#pragma once
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports triggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The closest hit of a ray cast.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if it has one
  Transform* transform() const;    // the body's transform, else the collider's
};

// Scene queries and settings of the current runtime's physics world.
class Physics {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;

  // Casts a ray from `origin` along `direction` (need not be unit length) up to `maxDistance`;
  // fills `hit` with the closest collider on a layer of `layerMask` and returns true on a hit.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);

  // Gravity of the world, (0, −9.81, 0) by default.
  static Vec3 Gravity();
  static void SetGravity(Vec3 gravity);

  // The collision matrix: whether colliders on layers a and b ignore each other. Takes effect at once.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Whether ray casts report triggers when they do not say (true by default).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
