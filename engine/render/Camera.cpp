/*
 * Converts points between world, viewport and screen space for one camera, and builds the matrices
 * that this needs. Each conversion reads the transform and the camera's fields afresh, so a moved
 * camera or resized target needs no update call. The screen conversions chain through the viewport
 * ones, where the flip between top-left pixels and bottom-left fractions is made. Construction and
 * destruction keep the camera in a shared registry, which the static lookups search.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Registry.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace engine {

Camera::Camera() {
  InstanceRegistry<Camera>::Add(this);
}
Camera::~Camera() {
  InstanceRegistry<Camera>::Remove(this);
}

std::vector<Camera*> Camera::Active() {
  return InstanceRegistry<Camera>::Active();
}

void Camera::Active(std::vector<Camera*>& out) {
  InstanceRegistry<Camera>::Active(out);
}

Camera* Camera::Main() {
  // Walks the registry's own list instead of asking for a filtered copy, so disabled cameras have
  // to be skipped here.
  for (Camera* c : InstanceRegistry<Camera>::Items())
    if (c->IsActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
  replacement_ = std::move(shader);
  replacementTag_ = std::move(tag);
}

void Camera::ResetReplacementShader() {
  replacement_.reset();
  replacementTag_.clear();
}

namespace {
glm::ivec2 TargetSize(const Camera& c) {
  if (c.targetTexture) return {c.targetTexture->Width(), c.targetTexture->Height()};
  return {Screen::Width(), Screen::Height()};
}
}  // namespace

int Camera::PixelWidth() const {
  // Adding 0.5 rounds to the nearest pixel: half of 1001 is 500.5, which becomes 501. The floor of
  // 1 keeps a tiny rectangle from giving Aspect a zero divisor.
  return std::max(1, static_cast<int>(rect.width * TargetSize(*this).x + 0.5f));
}
int Camera::PixelHeight() const {
  return std::max(1, static_cast<int>(rect.height * TargetSize(*this).y + 0.5f));
}

float Camera::Aspect() const {
  if (aspect > 0.0f) return aspect;
  return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Mat4 Camera::ViewMatrix(Vec3 eye, const Quat& rotation) {
  return glm::lookAtLH(eye, eye + rotation * Vec3(0, 0, 1), rotation * Vec3(0, 1, 0));
}

Mat4 Camera::Projection(bool ortho, float fieldOfViewOrSize, float aspectRatio, float nearPlane, float farPlane) {
  if (ortho) {
    const float s = fieldOfViewOrSize;
    // The size is half the height: 5 at aspect 1.6 spans -8..8 across and -5..5 up.
    return glm::orthoLH_NO(-s * aspectRatio, s * aspectRatio, -s, s, nearPlane, farPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfViewOrSize), aspectRatio, nearPlane, farPlane);
}

Mat4 Camera::WorldToCameraMatrix() const {
  return ViewMatrix(transform().Position(), transform().Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
  return Projection(orthographic, orthographic ? orthographicSize : fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
  // A point in the eye's plane has w near 0, so a tiny positive value stands in to avoid dividing
  // by zero.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const float depthAlong = glm::dot(world - transform().Position(), transform().Forward());
  return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depthAlong);
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  const Mat4 inv = glm::inverse(ViewProjectionMatrix());
  const float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
  // Clip depth runs from -1 at the near plane to 1 at the far plane, so these two unproject the
  // ends of the view line. The division by w must come before they are subtracted.
  Vec4 nearPoint = inv * Vec4(x, y, -1.0f, 1.0f);
  Vec4 farPoint = inv * Vec4(x, y, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.origin = Vec3(nearPoint);
  ray.direction = glm::normalize(Vec3(farPoint) - Vec3(nearPoint));
  return ray;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  // The point on the view ray whose distance along the forward axis is viewport.z.
  const Ray ray = ViewportPointToRay(viewport);
  const Vec3 forward = transform().Forward();
  const Vec3 eye = transform().Position();
  const float alongAtOrigin = glm::dot(ray.origin - eye, forward);
  const float rate = glm::dot(ray.direction, forward);
  // A ray at right angles to the forward axis never reaches the wanted depth, so its origin is
  // returned.
  if (std::abs(rate) < 1e-9f) return ray.origin;
  // With the near plane at 0.3 and z = 10, a ray whose rate is 0.8 travels 9.7 / 0.8 = 12.125
  // units.
  return ray.origin + ray.direction * ((viewport.z - alongAtOrigin) / rate);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  const glm::ivec2 target = TargetSize(*this);
  const float sx = (rect.x + v.x * rect.width) * static_cast<float>(target.x);
  // On a 1920×1080 target with the full rectangle, viewport (0.25, 0.75) becomes pixel (480, 270).
  const float sy = static_cast<float>(target.y) - (rect.y + v.y * rect.height) * static_cast<float>(target.y);
  return Vec3(sx, sy, v.z);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  const glm::ivec2 target = TargetSize(*this);
  // Exact inverse of ViewportToScreenPoint, so the rectangle's width and height must not be zero.
  const float vx = (s.x / static_cast<float>(target.x) - rect.x) / rect.width;
  const float vy = ((static_cast<float>(target.y) - s.y) / static_cast<float>(target.y) - rect.y) / rect.height;
  return Vec3(vx, vy, s.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}
Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
