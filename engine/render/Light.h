#pragma once
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/RuntimeState.h"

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

// The values of RenderSettings, one set per runtime.
struct RenderSettingsStatics {
  Color ambientSkyColor = Color::Hex(0x9CCBFF);
  Color ambientEquatorColor = Color::Hex(0xB5C7D6);
  Color ambientGroundColor = Color::Hex(0x7D8A6E);
  float ambientIntensity = 0.55f;
  bool fog = true;
  Color fogColor = Color::Hex(0xCDEBFF);
  float fogStartDistance = 150.0f;
  float fogEndDistance = 900.0f;
  std::shared_ptr<Material> skybox;
  Light* sun = nullptr;
};

// Scene-wide look: ambient light, linear fog, the sky material and the sun. One set for the
// whole world, like the current scene's lighting settings: each runtime has its own.
struct RenderSettings {
  // Hemispheric ambient: sky colour from above, equator at the horizon, ground from below.
  static inline RuntimeField<&RenderSettingsStatics::ambientSkyColor> ambientSkyColor;
  static inline RuntimeField<&RenderSettingsStatics::ambientEquatorColor> ambientEquatorColor;
  static inline RuntimeField<&RenderSettingsStatics::ambientGroundColor> ambientGroundColor;
  static inline RuntimeField<&RenderSettingsStatics::ambientIntensity> ambientIntensity;
  // Linear fog by distance from the camera: none before fogStartDistance, all fogColor after fogEndDistance.
  static inline RuntimeField<&RenderSettingsStatics::fog> fog;
  static inline RuntimeField<&RenderSettingsStatics::fogColor> fogColor;
  static inline RuntimeField<&RenderSettingsStatics::fogStartDistance> fogStartDistance;
  static inline RuntimeField<&RenderSettingsStatics::fogEndDistance> fogEndDistance;
  // Drawn behind everything by cameras that clear to the skybox ("Skybox/Gradient").
  static inline RuntimeField<&RenderSettingsStatics::skybox> skybox;
  // The light the lit shaders use; nullptr: the first enabled Light.
  static inline RuntimeField<&RenderSettingsStatics::sun> sun;

  // The light in use (sun, else the first enabled light, else none).
  static Light* ActiveSun();
  // Back to the defaults above (tests).
  static void Reset();
};

}  // namespace engine
