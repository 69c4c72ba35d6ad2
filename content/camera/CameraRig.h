#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// Layers the rig's cameras draw.
struct CameraLayers {
  static constexpr int Interface = 9;
  static constexpr int Ball = 12;
  static constexpr int PassBall = 19;
  static constexpr int Character = 21;
  // The effects' own world, drawn over the interface by the effects camera alone.
  static constexpr int Effects = 10;
};

// The camera rig of the game scene: "Camera" (CameraController, at rest at (0, 24, −10.4) pitched
// 4°) → "Camera_Parent" (shaken) → "Main Camera_-1" (the world), "Ball Camera" (the ball's
// layers) and "Player Camera" (the kicker), all three in CameraLists; and the follow pivot
// "TargetRota" at the world origin with its child "TargetPoint". Returns the rig's root.
engine::GameObject* BuildCameraRig(engine::Scene& scene);

}  // namespace content
