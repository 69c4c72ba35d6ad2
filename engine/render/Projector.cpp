/*
 * Builds the matrices that take world positions into a projector's clip and texture space, and
 * keeps each projector registered from construction to destruction.
 */
#include "engine/render/Projector.h"

#include "engine/render/Camera.h"
#include "engine/render/Registry.h"
#include "engine/scene/GameObject.h"

namespace engine {

Projector::Projector() {
  InstanceRegistry<Projector>::Add(this);
}
Projector::~Projector() {
  InstanceRegistry<Projector>::Remove(this);
}

std::vector<Projector*> Projector::Active() {
  return InstanceRegistry<Projector>::Active();
}

void Projector::Active(std::vector<Projector*>& out) {
  InstanceRegistry<Projector>::Active(out);
}

Mat4 Projector::ViewProjectionMatrix() const {
  const Mat4 view = Camera::ViewMatrix(transform().Position(), transform().Rotation());
  // A zero or negative aspect ratio falls back to square.
  const float a = aspectRatio > 0.0f ? aspectRatio : 1.0f;
  return Camera::Projection(orthographic, orthographic ? orthographicSize : fieldOfView, a, nearClipPlane,
                            farClipPlane) *
         view;
}

Mat4 Projector::TextureMatrix() const {
  // Clip space -1..1 to texture space 0..1 on all three axes.
  Mat4 bias(0.5f);
  // Halves and shifts each axis, so -1 becomes 0 and 1 becomes 1; w is unchanged for the
  // perspective divide.
  bias[3] = Vec4(0.5f, 0.5f, 0.5f, 1.0f);
  return bias * ViewProjectionMatrix();
}

}  // namespace engine
