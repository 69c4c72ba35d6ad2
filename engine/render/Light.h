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

// Scene-wide look: ambient light, linear fog, the sky material and the sun. One set for the
// whole world, like the current scene's lighting settings: each runtime has its own.
struct RenderSettings {
  // The values of the fields below, one set per runtime.
  struct Statics {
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
  // Hemispheric ambient: sky colour from above, equator at the horizon, ground from below.
  static inline RuntimeField<&Statics::ambientSkyColor> ambientSkyColor;
  static inline RuntimeField<&Statics::ambientEquatorColor> ambientEquatorColor;
  static inline RuntimeField<&Statics::ambientGroundColor> ambientGroundColor;
  static inline RuntimeField<&Statics::ambientIntensity> ambientIntensity;
  // Linear fog by distance from the camera: none before fogStartDistance, all fogColor after fogEndDistance.
  static inline RuntimeField<&Statics::fog> fog;
  static inline RuntimeField<&Statics::fogColor> fogColor;
  static inline RuntimeField<&Statics::fogStartDistance> fogStartDistance;
  static inline RuntimeField<&Statics::fogEndDistance> fogEndDistance;
  // Drawn behind everything by cameras that clear to the skybox ("Skybox/Gradient").
  static inline RuntimeField<&Statics::skybox> skybox;
  // The light the lit shaders use; nullptr: the first enabled Light.
  static inline RuntimeField<&Statics::sun> sun;

  // The light in use (sun, else the first enabled light, else none).
  static Light* ActiveSun();
  // Back to the defaults above (tests).
  static void Reset();
};

}  // namespace engine
