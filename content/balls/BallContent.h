#pragma once
// The kicked ball and its looks: the seventy ball models "Prefabs/Balls/Ball_1" … "Ball_70", the
// outline material "Items/Balloutline", and the ball object with its trails and effects.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace content {

// Scene data of the ball's body, chosen so a fresh profile's straight Perfect kick rests 250–400 m
// down the road and a full-yaw Normal kick 100–200 m.
struct BallTuning {
  static constexpr float mass = 4.0f;  // kg
  static constexpr float angularDrag = 0.05f;
  static constexpr float friction = 0.6f;        // the ball material; bounciness comes from the upgrade
  static constexpr float flightRadius = 0.2f;    // the sphere of a round ball (0.27 for an egg)
  static constexpr float capsuleRadius = 0.22f;  // an egg's rest shape, along its long (y) axis
  static constexpr float capsuleHeight = 0.6f;
  static constexpr float triggerRadius = 0.45f;  // the car trigger
  // How the ball reads on screen in flight: the outline's width (a fraction of the screen's
  // height, so about 3 pixels of 800 at any distance) and the widths of the perfect trail's core
  // and glow and of the bounce trail, in metres.
  static constexpr float outlineWidth = 0.0035f;
  static constexpr float perfectTrailWidth = 0.45f;
  static constexpr float perfectGlowWidth = 0.9f;
  static constexpr float bounceTrailWidth = 0.45f;
};

// The model of ball `id` (1–70) under `parent`: a root "Ball_<id>" with its mesh renderer.
// nullptr for an id outside 1–70.
engine::GameObject* BuildBallModel(int id, engine::GameObject* parent);
// The mesh of ball `id`, made once and shared (nullptr outside 1–70).
std::shared_ptr<engine::Mesh> BallModelMesh(int id);
// True for the balls the ball table makes egg-shaped (ColliderType 1, capsule at rest).
bool IsEggBall(int id);
// True for the balls the ball table gives their own animated light (LightFlag 1).
bool HasOwnLight(int id);
// The model's main colour, for pictures and tests.
engine::Color BallMainColor(int id);

// The ball as the game scene holds it: root "Ball" (tag "Ball", layer 12) with Rigidbody,
// SphereCollider and its material, CapsuleCollider, Trajectory and Ball; children "Ball_Parent",
// "Ball_Trigger" (BallTrigger) and "Fx_Point" with the trails "Trail_1" (TrailControl), its colour
// variants "Trail_1_red" and "Trail_1_yew", "Trail_2", and the effects "GoldEat" and
// "BouncerEffect". Placed on the tee at (0, 20.4, 0), at rest. Also the template "Prefabs/Ball".
engine::GameObject* BuildBall(engine::GameObject* parent = nullptr);

}  // namespace content
