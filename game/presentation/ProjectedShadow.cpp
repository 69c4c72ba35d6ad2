/*
 * Draws the casters into a texture from a camera and projects that texture from the same object,
 * so both share one position and angle. Create builds the pair switched off; Reset then collects
 * the casters' renderers, sizes both views to them and switches them on. After that Follow only
 * moves the object to the casters' centre, so the sizes hold until the next Reset. SetEnabled
 * switches the pair together.
 */
#include "game/presentation/ProjectedShadow.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

std::shared_ptr<engine::Material> ProjectedShadow::shadowMaterial() {
  if (!m_ShadowMaterial) m_ShadowMaterial = engine::Material::Create("MyShader/ShadowMat");
  return m_ShadowMaterial;
}

std::shared_ptr<engine::Material> ProjectedShadow::projectorMaterial() {
  if (!m_ProjectorMaterial) m_ProjectorMaterial = engine::Material::Create("Projector/Multiply");
  return m_ProjectorMaterial;
}

std::shared_ptr<engine::Material> ProjectedShadow::projectorNoFallOffMaterial() {
  // Uses the same shader as projectorMaterial but stays a separate material, so a falloff texture
  // set on that one never reaches this one.
  if (!m_ProjectorNoFallOffMaterial) m_ProjectorNoFallOffMaterial = engine::Material::Create("Projector/Multiply");
  return m_ProjectorNoFallOffMaterial;
}

// The picture size, angle, layers, lightness and FalloffTex are read here once, so they must be
// set before the call.
void ProjectedShadow::Create(engine::GameObject& owner) {
  mRenderList.clear();
  const engine::TextureFormat format = engine::RenderTexture::SupportsFormat(engine::TextureFormat::RGBA5551)
                                           ? engine::TextureFormat::RGBA5551
                                           : engine::TextureFormat::RGBA8;
  mShadowPic = engine::RenderTexture::Create(ShadowPicSizeW, ShadowPicSizeH, 0, format);

  engine::GameObject* projecter = engine::GameObject::Create("ShadowProjecter", &owner);
  projecter->transform().SetEulerAngles(ShadowAngle);
  mShadowProjectorTrans.Reset(projecter);
  mShadowShader = shadowMaterial()->GetShader();

  auto* camera = projecter->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // The projector multiplies, so white leaves the receiver unchanged and only the drawn
  // silhouettes darken it.
  camera->backgroundColor = engine::Color::White();
  camera->cullingMask = ShadowCasterLayer;
  camera->orthographic = true;
  camera->aspect = 1.0f;
  camera->targetTexture = mShadowPic;
  camera->SetReplacementShader(mShadowShader, "RenderType");
  mShadowCamera.Reset(camera);

  std::shared_ptr<engine::Material> material = FalloffTex ? projectorMaterial() : projectorNoFallOffMaterial();
  material->SetTexture("_ShadowTex", mShadowPic);
  if (FalloffTex) material->SetTexture("_FalloffTex", FalloffTex);
  auto* projector = projecter->AddComponent<engine::Projector>();
  projector->orthographic = true;
  // The projector takes the layers to skip, hence the inverted mask: with the default receiver bit
  // 15, every layer but 15 is ignored.
  projector->ignoreLayers = ~ShadowReceiverLayer;
  projector->material = material;
  mShadowProjector.Reset(projector);

  engine::Shader::SetGlobalVector("_ShadowLightness", engine::Vec4(mLightNess, mLightNess, mLightNess, 0.0f));
  // Both stay off until Reset has casters to fit.
  projector->SetEnabled(false);
  camera->SetEnabled(false);
  projecter->transform().SetEulerAngles(ShadowAngle);
}

namespace {

// Grows a box from the bounds handed to it, each with a margin on every side.
struct BoxGrower {
  // The corners start inverted, at the largest and lowest floats, so the first box added replaces
  // both.
  engine::Vec3 lo{std::numeric_limits<float>::max()};
  engine::Vec3 hi{-std::numeric_limits<float>::max()};
  bool found = false;
  void Add(const engine::Bounds& b, float margin) {
    lo = glm::min(lo, b.center - b.extents - engine::Vec3(margin));
    hi = glm::max(hi, b.center + b.extents + engine::Vec3(margin));
    found = true;
  }
  ProjectedShadow::Fit Result() const {
    ProjectedShadow::Fit fit;
    fit.found = found;
    if (!found) return fit;
    fit.center = (lo + hi) * 0.5f;
    // Leaves room around the casters: a box from -1 to 1 gets 1.4 here, where half its size would
    // be 1.
    fit.extents = (hi - lo) * 0.7f;
    return fit;
  }
};

}  // namespace

ProjectedShadow::Fit ProjectedShadow::FitBounds(const std::vector<engine::Bounds>& bounds, float margin) {
  BoxGrower box;
  for (const engine::Bounds& b : bounds) box.Add(b, margin);
  return box.Result();
}

// Casters that are gone or have no geometry are skipped; if none remain, found is false and the
// callers leave position and sizes alone.
ProjectedShadow::Fit ProjectedShadow::CasterBounds() const {
  // Every frame: no list is built.
  BoxGrower box;
  for (const auto& ref : mRenderList)
    if (const engine::RenderComponent* renderer = ref.Get(); renderer && renderer->HasGeometry())
      box.Add(renderer->WorldBounds(), extraWidth);
  return box.Result();
}

void ProjectedShadow::Reset(const std::vector<engine::GameObject*>& targetRenderObjList, bool skipEmpty) {
  mRenderList.clear();
  TargetRenderObjList.clear();
  for (engine::GameObject* target : targetRenderObjList) {
    if (!target && skipEmpty) continue;
    // With skipEmpty false an empty entry keeps its place in this list, but it adds no renderer
    // below.
    TargetRenderObjList.emplace_back(target);
    if (!target) continue;
    // Every part of the caster (a skin's hair and mascot heads are renderers of their own), but
    // not its trails or sparks, which cast nothing.
    for (engine::RenderComponent* renderer : target->GetComponentsInChildren<engine::RenderComponent>(true))
      if (!dynamic_cast<engine::ParticleSystem*>(renderer) && !dynamic_cast<engine::TrailRenderer*>(renderer))
        mRenderList.emplace_back(renderer);
  }
  const Fit fit = CasterBounds();
  // No caster to fit: the sizes stay as they were (callers always pass a visible caster).
  if (fit.found) {
    // The largest axis serves both views, since the picture is square and seen at an angle.
    const float s = std::max({fit.extents.x, fit.extents.y, fit.extents.z});
    if (engine::Camera* camera = mShadowCamera.Get()) {
      camera->orthographicSize = s;
      // The camera stands at the casters' centre, so the near plane must lie behind it to include
      // the half facing the light. With s = 1.4 it sees from -1.4 to 1.4.
      camera->nearClipPlane = -s;
      camera->farClipPlane = s;
    }
    if (engine::Projector* projector = mShadowProjector.Get()) {
      projector->orthographicSize = s;
      // Starts slightly behind the centre and shifts the far plane by the same amount, so the
      // depth stays CastingDistance: with s = 1.4 and distance 10 it runs from -0.252 to 9.748.
      projector->nearClipPlane = -0.18f * s;
      projector->farClipPlane = CastingDistance - 0.18f * s;
    }
  }
  // Moves the pair before enabling it, so the shadow does not first appear at the previous
  // casters' place.
  Follow();
  SetEnabled(true);
}

void ProjectedShadow::SetEnabled(bool enabled) {
  if (engine::Projector* projector = mShadowProjector.Get(); projector && projector->Enabled() != enabled)
    projector->SetEnabled(enabled);
  if (engine::Camera* camera = mShadowCamera.Get(); camera && camera->Enabled() != enabled) camera->SetEnabled(enabled);
}

// Does nothing before Create, and without casters the object stays where it last stood. The box is
// measured anew at each call, so moving or animated casters are followed.
void ProjectedShadow::Follow() {
  engine::GameObject* projecter = mShadowProjectorTrans.Get();
  if (!projecter) return;
  const Fit fit = CasterBounds();
  if (fit.found) projecter->transform().SetPosition(fit.center);
}

// Also false before Create, while the projector's object is inactive, or when it has no material.
bool ProjectedShadow::Drawing() const {
  const engine::Projector* projector = mShadowProjector.Get();
  return projector && projector->IsActiveAndEnabled() && projector->material;
}
