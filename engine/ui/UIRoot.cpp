/*
 * Converts points between screen pixels, the centred interface plane, virtual coordinates and the
 * 0..1 viewport. The conversions read the screen size afresh, so a resize needs no update here.
 * While enabled, a root is registered with UISystem, which walks the registered roots to draw and
 * to hit test.
 */
#include "engine/ui/UIRoot.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void UIRoot::Awake() {
  // The root is also the panel of every widget that has no panel of its own.
  if (!GetComponent<UIPanel>()) gameObject().AddComponent<UIPanel>();
  UISystem::Get();
}

void UIRoot::OnEnable() {
  UISystem::Get().AddRoot(this);
}

void UIRoot::OnDisable() {
  // Find adds no system when there is none, so disabling a root does not create one.
  if (UISystem* system = UISystem::Find()) system->RemoveRoot(this);
}

UIRoot* UIRoot::First() {
  UISystem* system = UISystem::Find();
  return system ? system->FirstRoot() : nullptr;
}

Vec2 UIRoot::ScreenPixels() {
  Vec2 s = Runtime::Current().GetInput().ScreenSize();
  // One bad dimension replaces both, so the divisions by s.y in the conversions never meet zero.
  if (s.x <= 0.0f || s.y <= 0.0f) s = {480.0f, 800.0f};
  return s;
}

Vec2 UIRoot::PlaneSize() const {
  const Vec2 s = ScreenPixels();
  return {ActiveHeight() * s.x / s.y, ActiveHeight()};
}

float UIRoot::UnitsPerPixel() const {
  return ActiveHeight() / ScreenPixels().y;
}

Vec2 UIRoot::ScreenToPlane(Vec2 pixels) const {
  const Vec2 s = ScreenPixels();
  const float k = UnitsPerPixel();
  // With manualHeight 800 on a 1080 × 1920 screen, k is about 0.4167, so pixel (0, 0) becomes
  // (-225, 400).
  return {(pixels.x - s.x * 0.5f) * k, (s.y * 0.5f - pixels.y) * k};
}

Vec2 UIRoot::PlaneToScreen(Vec2 plane) const {
  const Vec2 s = ScreenPixels();
  const float k = 1.0f / UnitsPerPixel();
  return {plane.x * k + s.x * 0.5f, s.y * 0.5f - plane.y * k};
}

Vec2 UIRoot::PlaneToVirtual(Vec2 plane) const {
  const Vec2 size = PlaneSize();
  return {plane.x + size.x * 0.5f, size.y * 0.5f - plane.y};
}

Vec2 UIRoot::PlaneToViewport(Vec2 plane) const {
  const Vec2 size = PlaneSize();
  return {plane.x / size.x + 0.5f, plane.y / size.y + 0.5f};
}

Vec2 UIRoot::ViewportToPlane(Vec2 viewport) const {
  const Vec2 size = PlaneSize();
  return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};
}

}  // namespace engine::ui
