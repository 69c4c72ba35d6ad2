#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags {
  Skybox,      // the render settings' sky material (solid background colour when there is none)
  SolidColor,  // backgroundColor
  Depth,       // keep colour, clear depth
  Nothing,
};

// A ray from an origin along a unit direction.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A viewport rectangle in normalised coordinates (0..1, origin bottom left).
struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

// A camera at its object's transform looking along +z. The renderer draws every enabled camera
// each frame: cameras with a target texture first, then the rest, each group by depth.
//
// Coordinate spaces of the conversions:
//   viewport: x, y in 0..1 from the bottom left of the camera's rectangle; z = distance in world
//             units in front of the camera (along its forward axis).
//   screen:   pixels from the TOP left of the screen (like engine::Input); z as for viewport.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float depth = 0.0f;             // draw order among cameras, lower first
  uint32_t cullingMask = 0xFFFFFFFFu;
  // Per-layer maximum distance of drawn objects (0: the far clip plane).
  std::array<float, 32> layerCullDistances{};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color::Hex(0x3E9BFF);
  std::shared_ptr<RenderTexture> targetTexture;
  ViewportRect rect;
  // Width / height; 0 means from the target (texture or screen) and the rectangle.
  float aspect = 0.0f;
  // Set: drawn among the renderer's overlays instead of before them, after every overlay of this
  // order or lower (effects over the interface). Only for cameras that draw to the screen.
  std::optional<int> overlayOrder;

  // Draws everything with `shader` instead; with a tag, an object is drawn with the replacement's
  // sub-shader whose tag value equals the object's shader's, and skipped when there is none.
  void SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag);
  void ResetReplacementShader();
  const std::shared_ptr<Shader>& ReplacementShader() const { return replacement_; }
  const std::string& ReplacementTag() const { return replacementTag_; }

  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* Main();
  // Every enabled camera in an active object, in creation order.
  static std::vector<Camera*> Active();
  static void Active(std::vector<Camera*>& out);

  // Size of what it draws into, in pixels (its rectangle of the target).
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // World to camera space (left-handed: +z forward), the projection and their product.
  Mat4 WorldToCameraMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
  // The engine's one place for view and projection matrices (left-handed world, GL clip space);
  // projectors and shadow cameras use these too.
  static Mat4 ViewMatrix(Vec3 eye, const Quat& rotation);
  static Mat4 Projection(bool orthographic, float fieldOfViewOrSize, float aspect, float nearPlane, float farPlane);

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  // Ray from the camera through a viewport or screen point (z ignored), starting on the near plane.
  Ray ViewportPointToRay(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;

 private:
  std::shared_ptr<Shader> replacement_;
  std::string replacementTag_;
};

}  // namespace engine
