#include "engine/render/Light.h"

#include "engine/render/Registry.h"
#include "engine/scene/GameObject.h"

namespace engine {

Light::Light() {
  InstanceRegistry<Light>::Add(this);
}
Light::~Light() {
  InstanceRegistry<Light>::Remove(this);
  if (RenderSettings::sun == this) RenderSettings::sun = nullptr;
}

std::vector<Light*> Light::Active() {
  return InstanceRegistry<Light>::Active();
}

Vec3 Light::Direction() const {
  return transform().Forward();
}

Light* RenderSettings::ActiveSun() {
  if (sun && sun->IsActiveAndEnabled()) return sun;
  for (Light* l : InstanceRegistry<Light>::Items())
    if (l->IsActiveAndEnabled()) return l;
  return nullptr;
}

void RenderSettings::Reset() {
  ambientSkyColor = Color::Hex(0x9CCBFF);
  ambientEquatorColor = Color::Hex(0xB5C7D6);
  ambientGroundColor = Color::Hex(0x7D8A6E);
  ambientIntensity = 0.55f;
  fog = true;
  fogColor = Color::Hex(0xCDEBFF);
  fogStartDistance = 150.0f;
  fogEndDistance = 900.0f;
  skybox.reset();
  sun = nullptr;
}

}  // namespace engine
