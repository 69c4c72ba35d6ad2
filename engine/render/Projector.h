#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// Projects its material along its object's +z onto the objects it reaches (the receivers are
// drawn again with the material): projected shadows, decals. The material's shader reads
// u_Projector (world to the projector's texture space: xy 0..1 across, z 0..1 near to far) and
// u_ProjectorClip (the same for the fall-off ramp).
class Projector : public Component {
 public:
  Projector();
  ~Projector() override;

  float nearClipPlane = 0.1f;
  float farClipPlane = 100.0f;
  float fieldOfView = 60.0f;
  float aspectRatio = 1.0f;
  bool orthographic = true;
  float orthographicSize = 10.0f;
  // Layers the projector does NOT draw on.
  uint32_t ignoreLayers = 0;
  std::shared_ptr<Material> material;

  // World to the projector's clip space (-1..1 on every axis inside).
  Mat4 ViewProjectionMatrix() const;
  // World to texture space (0..1 on every axis inside).
  Mat4 TextureMatrix() const;
  static std::vector<Projector*> Active();
  static void Active(std::vector<Projector*>& out);
};

}  // namespace engine
