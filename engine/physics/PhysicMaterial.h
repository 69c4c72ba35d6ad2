#pragma once

namespace engine {

// How the values of the two touching materials are combined. When the two colliders ask for
// different modes, the one later in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Surface properties of a collider, shared between the colliders that hold it. The physics reads
// the values whenever a new contact is made, so a change takes effect on the next contact.
class PhysicMaterial {
 public:
  PhysicMaterial() = default;
  PhysicMaterial(float frictionValue, float bouncinessValue) : friction(frictionValue), bounciness(bouncinessValue) {}

  // Coefficient of friction (0 slides freely).
  float friction = 0.6f;
  // Share of the normal speed kept after a bounce (0 no bounce, 1 fully elastic).
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // Combines two values with the winning mode of `a` and `b`.
  static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace engine
