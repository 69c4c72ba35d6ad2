#pragma once
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// A directional light shining along its object's +z axis. The lit shaders use one: the render
// settings' sun, or the first enabled light.
class Light : public Component {
 public:
  Light();
  ~Light() override;
  Color color = Color::Hex(0xFFF1DC);
  float intensity = 1.0f;

  // Direction the light travels (the object's forward axis).
  Vec3 Direction() const;
  static std::vector<Light*> Active();
};

// Scene-wide look: ambient light, linear fog, the sky material and the sun.
// One set for the whole program, like the current scene's lighting settings.
struct RenderSettings {
  // Hemispheric ambient: sky colour from above, equator at the horizon, ground from below.
  static inline Color ambientSkyColor = Color::Hex(0x9CCBFF);
  static inline Color ambientEquatorColor = Color::Hex(0xB5C7D6);
  static inline Color ambientGroundColor = Color::Hex(0x7D8A6E);
  static inline float ambientIntensity = 0.55f;
  // Linear fog by distance from the camera: none before fogStartDistance, all fogColor after fogEndDistance.
  static inline bool fog = true;
  static inline Color fogColor = Color::Hex(0xCDEBFF);
  static inline float fogStartDistance = 150.0f;
  static inline float fogEndDistance = 900.0f;
  // Drawn behind everything by cameras that clear to the skybox ("Skybox/Gradient").
  static inline std::shared_ptr<Material> skybox;
  // The light the lit shaders use; nullptr: the first enabled Light.
  static inline Light* sun = nullptr;

  // The light in use (sun, else the first enabled light, else none).
  static Light* ActiveSun();
  // Back to the defaults above (tests).
  static void Reset();
};

}  // namespace engine
