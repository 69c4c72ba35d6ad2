#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

// The kick's calls into classes that live in the subsystems above the ball: the following camera,
// the road, the pick-up spawner, the effects, the sound, the quality level and the ball's projected
// shadow. Each slot stands for one method of the class named beside it; that class fills the slot
// when it is created and empties it when destroyed. An empty slot is skipped (or reads the default
// named beside it), so the swing and the flight run over a bare test ground.
struct BallLinks {
  // CameraController
  static inline std::function<void()> cameraFixedUpdate;  // CameraFixedUpdate, each physics step
  static inline std::function<bool()> isNormalCamera;     // IsNormalCamera; unset reads true
  static inline std::function<float()> targetRotaPitch;   // TargetRota's local x Euler angle; unset 0

  // RoadManager
  static inline std::function<void(float bounciness)> setFloorMaterial;  // SetFloorMaterial

  // ItemsToolManager (SimulateAirItemPath), when the spawner exists
  static inline std::function<void(engine::Rigidbody& body, engine::Vec3 force)> simulateAirItemPath;

  // FxManager
  static inline std::function<void(engine::Vec3 point, engine::Vec3 normal)> showBounce;  // ShowBounce
  static inline std::function<void(engine::Vec3 position)> showSmokeFx;                   // ShowSmokeFx

  // SoundManager
  static inline std::function<void(float volume)> playUpspringEffect;  // PlayUpspringEffect
  static inline std::function<void()> playCarDestroyEffect;            // PlayCarDestroyEffect
  static inline std::function<void()> playBouncerEffect;               // PlayBouncerEffect

  // QualityManager.WillShowFx; unset reads true
  static inline std::function<bool()> willShowFx;

  // RealTimeShadowBall on the shadow template "Items/BallRealTimeShadow"
  struct Shadow {
    std::function<void(engine::GameObject& shadowObject, bool enabled)> setEnabled;  // Enable/DisableRealTimeShadow
    std::function<void(engine::GameObject& shadowObject, const std::vector<engine::GameObject*>& targets)> reset;
  };
  static inline Shadow shadow;

  static bool EffectsOn() { return !willShowFx || willShowFx(); }
  static bool NormalCamera() { return !isNormalCamera || isNormalCamera(); }

  // Empties every slot (tests, and a scene being torn down).
  static void Clear() {
    cameraFixedUpdate = nullptr;
    isNormalCamera = nullptr;
    targetRotaPitch = nullptr;
    setFloorMaterial = nullptr;
    simulateAirItemPath = nullptr;
    showBounce = nullptr;
    showSmokeFx = nullptr;
    playUpspringEffect = nullptr;
    playCarDestroyEffect = nullptr;
    playBouncerEffect = nullptr;
    willShowFx = nullptr;
    shadow = {};
  }
};
