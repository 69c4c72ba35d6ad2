#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Projector;
class RenderComponent;
class RenderTexture;
class Shader;
class Texture;
}  // namespace engine

// A soft real-time shadow without the engine's shadow system: an orthographic camera draws the
// casters' silhouettes in grey into a small texture, and a projector multiplies that texture onto
// the receiving layers. The character's and the ball's shadows (RealTimeShadow,
// RealTimeShadowBall) each own one, with their own settings; this class does the work.
class ProjectedShadow {
 public:
  // The casters' box: its centre and, on each axis, 0.7 × its full size (not half the size).
  struct Fit {
    engine::Vec3 center{0.0f};
    engine::Vec3 extents{0.0f};
    bool found = false;
  };

  std::vector<engine::Ref<engine::GameObject>> TargetRenderObjList;
  engine::Ref<engine::GameObject> TargetRenderObj;
  uint32_t ShadowReceiverLayer = 1u << 15;
  uint32_t ShadowCasterLayer = 1u << 21;
  float CastingDistance = 10.0f;
  std::shared_ptr<engine::Texture> FalloffTex;
  int ShadowPicSizeW = 1024;
  int ShadowPicSizeH = 1024;
  engine::Vec3 ShadowAngle{63.0f, -19.0f, 0.0f};
  std::shared_ptr<engine::RenderTexture> mShadowPic;
  engine::Ref<engine::GameObject> mShadowProjectorTrans;
  std::shared_ptr<engine::Shader> mShadowShader;
  engine::Ref<engine::Camera> mShadowCamera;
  engine::Ref<engine::Projector> mShadowProjector;
  std::vector<engine::Ref<engine::RenderComponent>> mRenderList;
  float mLightNess = 0.7f;
  float extraWidth = 0.6f;

  // Made on first use: a material on "MyShader/ShadowMat", and two on "Projector/Multiply".
  std::shared_ptr<engine::Material> shadowMaterial();
  std::shared_ptr<engine::Material> projectorMaterial();
  std::shared_ptr<engine::Material> projectorNoFallOffMaterial();

  // What the component does when created: the texture, the "ShadowProjecter" object under
  // `owner` with its camera and projector (both off), the global "_ShadowLightness".
  void Create(engine::GameObject& owner);
  // New casters (`skipEmpty`: leave out empty entries); fits the camera and projector and enables
  // the shadow.
  void Reset(const std::vector<engine::GameObject*>& targetRenderObjList, bool skipEmpty);
  // Switches the camera and projector, each only when its state differs.
  void SetEnabled(bool enabled);
  // After every other update: the projector to the casters' centre, when there are casters.
  void Follow();

  // The box of these world bounds, each grown by `margin` on every side.
  static Fit FitBounds(const std::vector<engine::Bounds>& bounds, float margin);
  // The box of the casters now.
  Fit CasterBounds() const;
  // The projector draws this frame.
  bool Drawing() const;

 private:
  std::shared_ptr<engine::Material> m_ShadowMaterial;
  std::shared_ptr<engine::Material> m_ProjectorMaterial;
  std::shared_ptr<engine::Material> m_ProjectorNoFallOffMaterial;
};
