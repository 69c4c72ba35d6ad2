/*
 * Builds one fixed scene for the render tests: BuildTestScene sets the global render settings,
 * creates the objects and returns a TestScene with the handles a test needs to animate the scene
 * and find pixels in it. The projected shadow runs through several parts: the shadow camera draws
 * the crate into a texture, and the projector on the same object lays that texture over ground and
 * road, with two layer numbers deciding who casts and who receives. Fog, skybox and the shadow
 * shade are global state that outlives the returned struct, so the caller has to reset them, as
 * RenderFrameTest does in TearDown.
 */
#pragma once
// The render test's scene: sky, fog, lit low-poly shapes on grass, a projected shadow, particles,
// a trail, a skinned mesh, and a label drawn by an overlay.
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

namespace testgl {

using namespace engine;

// Layer numbers are bit positions in the 32-bit masks below, so they must stay within 0 to 31. The
// two must also differ, or the crate would receive its own shadow and the ground would be drawn as
// a caster.
constexpr int kReceiverLayer = 15;
constexpr int kCasterLayer = 21;

// The raw pointers are plain handles into the scene and must not be used once its objects are
// gone; only shadowTexture shares ownership.
struct TestScene {
  Camera* camera = nullptr;
  GameObject* caster = nullptr;
  Camera* shadowCamera = nullptr;
  Projector* projector = nullptr;
  ParticleSystem* particles = nullptr;
  TrailRenderer* trail = nullptr;
  GameObject* trailHead = nullptr;
  SkinnedMeshRenderer* skinned = nullptr;
  Transform* bendBone = nullptr;
  std::shared_ptr<RenderTexture> shadowTexture;
};

inline std::shared_ptr<Texture> CloudBand() {
  // Soft white puffs along the bottom of the band, transparent above.
  const int w = 256, h = 64;
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Row 0 is the top: it gives fy = 1, while row 63 gives about 0.016.
      const float fx = static_cast<float>(x) / w, fy = 1.0f - static_cast<float>(y) / h;  // 0 at the bottom row
      // The product of sines stays within -1 to 1, so puff stays within 0 to 1. Both waves make a
      // whole number of turns (5 and 3) across the width, so the left and right edges meet.
      const float puff = 0.5f + 0.5f * std::sin(fx * 6.2831f * 5.0f) * std::sin(fx * 6.2831f * 3.0f + 1.0f);
      // A column with puff = 1 is opaque up to fy of about 0.27 and clear from 0.6; one with puff
      // = 0.5 is already clear at 0.3.
      const float a = std::clamp((puff * 0.6f - fy) * 3.0f, 0.0f, 1.0f);
      t->SetPixel(x, y, Color(1, 1, 1, a));
    }
  // Repeating shows no seam because the pattern is periodic across the width.
  t->wrap = TextureWrap::Repeat;
  return t;
}

// The mesh must not be null: its name becomes the object's name, and is read before the mesh is
// moved into the renderer. A material may be shared between several shapes.
inline MeshRenderer* AddShape(std::shared_ptr<Mesh> mesh, Vec3 position, std::shared_ptr<Material> material,
                              int layer = 0, GameObject* parent = nullptr) {
  GameObject* go = GameObject::Create(mesh->name, parent);
  go->transform().SetPosition(position);
  go->SetLayer(layer);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(material));
  return r;
}

inline TestScene BuildTestScene() {
  TestScene s;
  // The reset comes first so that settings left by an earlier scene do not leak in; done later, it
  // would wipe the fog and sky set here.
  RenderSettings::Reset();
  RenderSettings::fogStartDistance = 40.0f;
  // The frame test samples ground at z = 600, well past this end, and expects pure horizon colour
  // there; its near sample is about 19 units from the camera, before the fog starts.
  RenderSettings::fogEndDistance = 260.0f;
  auto sky = Material::Create("Skybox/Gradient");
  auto band = CloudBand();
  sky->SetTexture("_FrontTex", band);
  sky->SetTexture("_RightTex", band);
  sky->SetTexture("_BackTex", band);
  sky->SetFloat("_CloudHeight", 0.12f);
  RenderSettings::skybox = sky;

  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition(Vec3(0, 6, -14));
  camObj->transform().SetEulerAngles(Vec3(12, 0, 0));
  s.camera = camObj->AddComponent<Camera>();
  s.camera->farClipPlane = 1000.0f;
  // The two terms join to all 32 bits, so the crate shows in the main view as well as in the
  // shadow texture.
  s.camera->cullingMask = ~(1u << kCasterLayer) | (1u << kCasterLayer);  // everything

  GameObject* sun = GameObject::Create("Sun");
  // From the upper left, shining down to the right and forward.
  sun->transform().SetEulerAngles(Vec3(50, 35, 0));
  sun->AddComponent<Light>();

  auto lit = [](Color c) {
    auto m = Material::Create("Lit/VertexColor");
    m->SetColor("_Color", c);
    return m;
  };
  // Ground and road: receivers of the projected shadow.
  AddShape(MeshBuilder::Plane(2000, 2000, 1, 1, Color::Hex(0x79CF57)), Vec3(0, 0, 0), lit(Color::White()),
           kReceiverLayer);
  // The box is 0.1 high and centred at 0.05, so its top lies at y = 0.1, clear of the ground plane
  // at 0. The frame test finds the shadow by following the projector's axis down to that height.
  AddShape(MeshBuilder::Box(Vec3(8, 0.1f, 2000), Color::Hex(0x55606E)), Vec3(0, 0.05f, 0), lit(Color::White()),
           kReceiverLayer);

  // Shapes along the roadside.
  auto white = lit(Color::White());
  // Heights are mostly half the shape's own height, so that it stands on the ground: this 1.5 box
  // sits at 0.75, the 2.5 cone at 1.25.
  AddShape(MeshBuilder::Box(Vec3(1.5f), Color::Hex(0xE84A4A)), Vec3(-5, 0.75f, 2), white);
  AddShape(MeshBuilder::RoundedBox(Vec3(2, 1.2f, 1.4f), 0.3f, 3, Color::Hex(0x3FB6E8)), Vec3(5, 0.6f, 3), white);
  AddShape(MeshBuilder::Icosphere(0.9f, 1, Color::Hex(0xF4F4F4)), Vec3(-2.5f, 0.9f, 6), white);
  AddShape(MeshBuilder::Sphere(0.8f, 12, 8, Color::Hex(0xFFC93C)), Vec3(2.5f, 0.8f, 7), white);
  AddShape(MeshBuilder::Capsule(0.5f, 2.0f, 10, 4, Color::Hex(0xFF8A1F)), Vec3(-6, 1.0f, 9), white);
  AddShape(MeshBuilder::Cylinder(0.6f, 0.6f, 2.0f, 10, Color::Hex(0x9AA4B0)), Vec3(6.5f, 1.0f, 9), white);
  AddShape(MeshBuilder::Cone(1.0f, 2.5f, 8, Color::Hex(0x38C95A)), Vec3(-8, 1.25f, 14), white);
  AddShape(MeshBuilder::Torus(0.8f, 0.25f, 16, 8, Color::Hex(0xE39B17)), Vec3(8, 1.2f, 14), white);
  AddShape(MeshBuilder::Extrude({{0, 1.2f}, {-0.9f, 0}, {-0.35f, 0}, {-0.35f, -1}, {0.35f, -1}, {0.35f, 0}, {0.9f, 0}},
                                0.2f, Color::Hex(0xFFFFFF)),
           Vec3(0, 2.2f, 12), white);

  // A floating crate that casts the projected shadow onto the road.
  MeshRenderer* crate =
      AddShape(MeshBuilder::Box(Vec3(2.0f), Color::Hex(0xF0CF86)), Vec3(0, 3.0f, 4), white, kCasterLayer);
  s.caster = &crate->gameObject();

  // Shadow: an orthographic camera draws the caster layer flat grey into a texture, and a projector
  // multiplies that texture onto the receiver layer, both looking along the light.
  s.shadowTexture = RenderTexture::Create(256, 256, 0);
  GameObject* shadowRig = GameObject::Create("ShadowProjecter");
  shadowRig->transform().SetEulerAngles(Vec3(63, -19, 0));
  // The rig sits at the crate's centre, so the crate reaches both in front of and behind the
  // shadow camera.
  shadowRig->transform().SetPosition(Vec3(0, 3.0f, 4));
  s.shadowCamera = shadowRig->AddComponent<Camera>();
  s.shadowCamera->clearFlags = CameraClearFlags::SolidColor;
  // White leaves the receiver unchanged when multiplied, so only the crate's outline darkens it.
  s.shadowCamera->backgroundColor = Color::White();
  s.shadowCamera->cullingMask = 1u << kCasterLayer;
  s.shadowCamera->orthographic = true;
  // The crate's half diagonal is about 1.73, so it fits within 2.24 whatever the rig's angle and
  // leaves a white border around it.
  s.shadowCamera->orthographicSize = 2.24f;
  // Negative, to take in the half of the crate behind the camera.
  s.shadowCamera->nearClipPlane = -2.24f;
  s.shadowCamera->farClipPlane = 2.24f;
  s.shadowCamera->aspect = 1.0f;
  s.shadowCamera->targetTexture = s.shadowTexture;
  s.shadowCamera->SetReplacementShader(Shader::Find("Shadow/FlatCaster"), "RenderType");
  // The frame test expects the shaded road at 0.55 to 0.85 of the open road's brightness, a range
  // around this 0.7.
  Shader::SetGlobalColor("_ShadowLightness", Color(0.7f, 0.7f, 0.7f, 0.0f));
  s.projector = shadowRig->AddComponent<Projector>();
  s.projector->orthographic = true;
  // Must equal the shadow camera's size, or the shadow would be scaled against the crate that
  // casts it.
  s.projector->orthographicSize = 2.24f;
  s.projector->nearClipPlane = -0.4032f;
  // Along the axis the road is about 3.25 away (2.9 down at a 63 degree pitch), well inside this
  // range.
  s.projector->farClipPlane = 20.0f;
  // This mask names the layers to skip, so every bit is set except the receivers'.
  s.projector->ignoreLayers = ~(1u << kReceiverLayer);
  s.projector->material = Material::Create("Projector/Multiply");
  s.projector->material->SetTexture("_ShadowTex", s.shadowTexture);

  // Gold sparkles rising on the right.
  GameObject* fx = GameObject::Create("Sparkles");
  fx->transform().SetPosition(Vec3(3.5f, 0.5f, 1));
  fx->transform().SetEulerAngles(Vec3(-90, 0, 0));  // the cone's +z points up
  s.particles = fx->AddComponent<ParticleSystem>();
  s.particles->randomSeed = 7;
  s.particles->rateOverTime = 60.0f;
  // The frame test reads its picture after 40 frames of 1/60 s, about 0.67 s, so no sparkle has
  // reached the end of its life by then.
  s.particles->startLifetime = MinMax(0.8f, 1.2f);
  s.particles->startSpeed = MinMax(2.0f, 3.0f);
  s.particles->startSize = MinMax(0.25f, 0.4f);
  s.particles->startColor = Color::Hex(0xFFC93C);
  s.particles->startColorMax = Color::Hex(0xFFFFFF);
  s.particles->bursts.push_back({0.0f, 30, 1, 0.1f});
  s.particles->SetSharedMaterial(Material::Create("Particles/Additive"));

  // A trail swept across the view by the test.
  s.trailHead = GameObject::Create("TrailHead");
  s.trailHead->transform().SetPosition(Vec3(-4, 2.5f, 0));
  s.trail = s.trailHead->AddComponent<TrailRenderer>();
  // Longer than the test's 0.67 s sweep, so the trail's start has not expired when the frame is
  // read.
  s.trail->time = 2.0f;
  s.trail->widthMultiplier = 0.4f;
  s.trail->colorGradient = Gradient(Color::Hex(0xFF8A1F), Color::Hex(0xFFC93C, 0.0f));
  s.trail->SetSharedMaterial(Material::Create("Trail/Alpha"));

  // A skinned column of two bones; the upper bone bends it.
  GameObject* rig = GameObject::Create("Rig");
  rig->transform().SetPosition(Vec3(-3.5f, 0, 2));
  GameObject* lower = GameObject::Create("Lower", rig);
  GameObject* upper = GameObject::Create("Upper", lower);
  upper->transform().SetLocalPosition(Vec3(0, 1.5f, 0));
  s.bendBone = &upper->transform();
  // More rings so it bends smoothly: rebuild the side as stacked cylinders merged.
  std::vector<MeshBuilder::Part> rings;
  // The parts hold raw mesh pointers, so this list must keep the meshes alive until Merge has run.
  std::vector<std::shared_ptr<Mesh>> keep;
  // Six cylinders of height 0.5, centred at 0.25, 0.75 and so on, stack into a column from y = 0
  // to 3.
  for (int i = 0; i < 6; ++i) {
    keep.push_back(MeshBuilder::Cylinder(0.35f, 0.35f, 0.5f, 10, Color::Hex(0x8E6CFF)));
    rings.push_back(
        {keep.back().get(), math::TRS(Vec3(0, 0.25f + 0.5f * i, 0), math::Identity(), Vec3(1)), Color::White()});
  }
  auto skin = MeshBuilder::Merge(rings);
  for (const Vec3& p : skin->positions) {
    // The blend is centred on the upper bone's joint: y = 1.5 gives w = 0.5, half of each bone.
    // The two weights add up to 1.
    const float w = std::clamp((p.y - 1.0f) / 1.0f, 0.0f, 1.0f);  // 0 below 1 m, 1 above 2 m
    skin->boneIndices.push_back(glm::ivec4(0, 1, 0, 0));
    skin->boneWeights.push_back(Vec4(1.0f - w, w, 0, 0));
  }
  // Each bind pose undoes its bone's rest position, so the unbent column keeps its shape. The 1.5
  // must match the upper bone's local position, and the order must match SetBones and the bone
  // indices above.
  skin->bindPoses = {glm::inverse(math::TRS(Vec3(0), math::Identity(), Vec3(1))),
                     glm::inverse(math::TRS(Vec3(0, 1.5f, 0), math::Identity(), Vec3(1)))};
  skin->MarkChanged();
  GameObject* body = GameObject::Create("Body", rig);
  s.skinned = body->AddComponent<SkinnedMeshRenderer>();
  s.skinned->SetMesh(skin);
  s.skinned->SetBones({&lower->transform(), &upper->transform()});
  s.skinned->SetSharedMaterial(lit(Color::White()));
  return s;
}

}  // namespace testgl
