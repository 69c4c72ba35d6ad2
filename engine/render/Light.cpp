/*
 * Lights register themselves for their whole lifetime, so the sun lookup can search them without a
 * scene walk.
 */
#include "engine/render/Light.h"

#include "engine/render/Registry.h"
#include "engine/scene/GameObject.h"

namespace engine {

Light::Light() {
  InstanceRegistry<Light>::Add(this);
}
Light::~Light() {
  InstanceRegistry<Light>::Remove(this);
  // The sun is a raw pointer, so it must not outlive its light.
  if (RenderSettings::sun == this) RenderSettings::sun = nullptr;
}

std::vector<Light*> Light::Active() {
  return InstanceRegistry<Light>::Active();
}

Vec3 Light::Direction() const {
  return transform().Forward();
}

Light* RenderSettings::ActiveSun() {
  // A disabled sun is passed over in favour of the first enabled light.
  if (sun && sun->IsActiveAndEnabled()) return sun;
  for (Light* l : InstanceRegistry<Light>::Items())
    if (l->IsActiveAndEnabled()) return l;
  return nullptr;
}

void RenderSettings::Reset() {
  RuntimeState<Statics>() = Statics{};
}

}  // namespace engine
