// The projected shadows of the character and the ball: what each makes when created, the fit of
// camera and projector to the casters, following them every frame, switching on and off, the
// materials with and without a fall-off ramp, and the services they provide.
#include <gtest/gtest.h>

#include <vector>

#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SceneCounts.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/ball/BallShadow.h"
#include "game/character/CharacterShadow.h"
#include "game/presentation/ProjectedShadow.h"
#include "game/presentation/RealTimeShadow.h"
#include "game/presentation/RealTimeShadowBall.h"

namespace {

using engine::GameObject;
using engine::Vec3;

TEST(ShadowFit, TheBoxOfTheCastersGrownByTheMarginAndItsExtentsSevenTenthsOfItsSize) {
  struct Case {
    std::vector<engine::Bounds> casters;
    Vec3 center, extents;
  } cases[] = {
      // 2 × 2 × 2: 3.2 a side with 0.6 on each side, extents 2.24.
      {{engine::Bounds(Vec3(1, 2, 3), Vec3(2))}, Vec3(1, 2, 3), Vec3(2.24f)},
      // Two casters: the box round both.
      {{engine::Bounds(Vec3(0), Vec3(2)), engine::Bounds(Vec3(4, 0, 0), Vec3(2))},
       Vec3(2, 0, 0),
       Vec3(7.2f * 0.7f, 2.24f, 2.24f)},
      // A flat caster still gets the margin on every axis.
      {{engine::Bounds(Vec3(0), Vec3(1, 0, 1))}, Vec3(0), Vec3(1.54f, 0.84f, 1.54f)},
  };
  for (const Case& c : cases) {
    // The table's extents hold for a margin of 0.6 only; another value here means working them out
    // again.
    const ProjectedShadow::Fit fit = ProjectedShadow::FitBounds(c.casters, 0.6f);
    ASSERT_TRUE(fit.found);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(fit.center[i], c.center[i], 1e-5f);
      EXPECT_NEAR(fit.extents[i], c.extents[i], 1e-5f);
    }
  }
  // With no casters there is no box, and `found` is what tells a caller not to use the centre and
  // extents.
  EXPECT_FALSE(ProjectedShadow::FitBounds({}, 0.6f).found);
}

class ShadowTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    content::RegisterAll();  // the game's shadow shader and templates
  }
  // A 2 × 2 × 2 box at `at` on `layer`.
  GameObject* Caster(Vec3 at, int layer) {
    GameObject* box = GameObject::Create("Caster");
    box->SetLayer(layer);
    box->transform().SetPosition(at);
    auto* renderer = box->AddComponent<engine::MeshRenderer>();
    // A lone box of side 2 fits to (2 + 2 × 0.6) × 0.7 = 2.24, the figure the tests of Reset below
    // rely on. Changing the side changes their sizes and planes too.
    renderer->SetMesh(engine::MeshBuilder::Box(Vec3(2.0f)));
    renderer->SetSharedMaterial(engine::Material::Create("Lit/VertexColor"));
    return box;
  }
};

// Neither shadow has been given casters here, so everything checked is the state that creation
// alone leaves behind.
TEST_F(ShadowTest, EachVariantMakesItsCameraTextureAndProjectorOff) {
  auto* character = GameObject::Create("PlayerRealTimeShadow")->AddComponent<RealTimeShadow>();
  auto* ball = GameObject::Create("BallRealTimeShadow")->AddComponent<RealTimeShadowBall>();
  struct Case {
    ProjectedShadow* shadow;
    uint32_t casters;
    int size;
    Vec3 angle;
  } cases[] = {{&character->shadow, 1u << 21, 1024, {63, -19, 0}}, {&ball->shadow, 1u << 12, 512, {42, -15, 0}}};
  for (const Case& c : cases) {
    ProjectedShadow& s = *c.shadow;
    ASSERT_TRUE(s.mShadowPic);
    EXPECT_EQ(s.mShadowPic->Width(), c.size);
    EXPECT_EQ(s.mShadowPic->Height(), c.size);
    EXPECT_EQ(s.mShadowPic->DepthBits(), 0);
    EXPECT_EQ(s.mShadowPic->Format(), engine::TextureFormat::RGBA5551);
    ASSERT_TRUE(s.mShadowProjectorTrans);
    EXPECT_EQ(s.mShadowProjectorTrans->Name(), "ShadowProjecter");
    const Vec3 euler = s.mShadowProjectorTrans->transform().EulerAngles();
    // Directions are compared, not Euler angles, because different triples can describe the same
    // rotation. The tolerance allows about a quarter of a degree between the two, and a roll about
    // the light's own direction would go unnoticed.
    EXPECT_NEAR(glm::dot(s.mShadowProjectorTrans->transform().Forward(), engine::math::Euler(c.angle) * Vec3(0, 0, 1)),
                1.0f, 1e-5f)
        << euler.x;
    engine::Camera* camera = s.mShadowCamera.Get();
    ASSERT_NE(camera, nullptr);
    // The mask has a single bit, so a caster must be on that layer to be drawn: 21 for the
    // character, 12 for the ball.
    EXPECT_EQ(camera->cullingMask, c.casters);
    EXPECT_TRUE(camera->orthographic);
    // The texture is square, so a ratio of 1 keeps the casters undistorted and makes the half
    // width equal to the half height.
    EXPECT_EQ(camera->aspect, 1.0f);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
    // White is neutral for the multiplying material checked below: where no caster was drawn, the
    // ground keeps its colour.
    EXPECT_EQ(camera->backgroundColor, engine::Color::White());
    EXPECT_EQ(camera->targetTexture, s.mShadowPic);
    ASSERT_TRUE(camera->ReplacementShader());
    EXPECT_EQ(camera->ReplacementShader()->Name(), "MyShader/ShadowMat");
    EXPECT_EQ(camera->ReplacementTag(), "RenderType");
    engine::Projector* projector = s.mShadowProjector.Get();
    ASSERT_NE(projector, nullptr);
    EXPECT_TRUE(projector->orthographic);
    // A set bit is a layer to skip. Inverting 1 << 15 clears only bit 15, so layers 12 and 21 are
    // skipped and the casters get no shadow on themselves.
    EXPECT_EQ(projector->ignoreLayers, ~(1u << 15)) << "only the ground receives it";
    // No fall-off ramp: the plain material, without "_FalloffTex".
    EXPECT_EQ(projector->material, s.projectorNoFallOffMaterial());
    EXPECT_EQ(projector->material->GetShader()->Name(), "Projector/Multiply");
    EXPECT_EQ(projector->material->GetTexture("_ShadowTex"), s.mShadowPic);
    EXPECT_FALSE(projector->material->HasProperty("_FalloffTex"));
    // Projector and camera both stay off until Reset supplies casters to fit.
    EXPECT_FALSE(projector->Enabled());
    EXPECT_FALSE(camera->Enabled());
  }
  // This is a global shader value, so both shadows share one lightness.
  EXPECT_EQ(engine::Shader::GetGlobalVector("_ShadowLightness"), engine::Vec4(0.7f, 0.7f, 0.7f, 0.0f));
  EXPECT_EQ(engine::Service<CharacterShadow>(), static_cast<CharacterShadow*>(character));
  EXPECT_EQ(engine::Service<BallShadow>(), static_cast<BallShadow*>(ball));
  // Two projectors exist by now, but the count takes in only those switched on.
  EXPECT_EQ(engine::SceneCounts::Now().projectors, 0);
}

TEST_F(ShadowTest, AFallOffRampGivesTheRampMaterial) {
  RealTimeShadow* character = nullptr;
  auto ramp = engine::Texture::Solid(engine::Color::White());
  {
    // The scope holds back the component's set-up until it closes, so the ramp is already in place
    // when the projector's material is chosen. Without it the shadow would be set up before the
    // ramp is assigned.
    engine::BuildScope scope;
    character = GameObject::Create("PlayerRealTimeShadow")->AddComponent<RealTimeShadow>();
    character->shadow.FalloffTex = ramp;  // what a template may set
  }
  engine::Projector* projector = character->shadow.mShadowProjector.Get();
  EXPECT_EQ(projector->material, character->shadow.projectorMaterial());
  EXPECT_EQ(projector->material->GetTexture("_FalloffTex"), ramp);
}

TEST_F(ShadowTest, ResetFitsCameraAndProjectorToTheCastersAndEnables) {
  auto* character = GameObject::Create("PlayerRealTimeShadow")->AddComponent<RealTimeShadow>();
  auto* ball = GameObject::Create("BallRealTimeShadow")->AddComponent<RealTimeShadowBall>();
  // The casters stand away from the origin, so a projector left at its starting place would fail
  // the position check.
  character->Reset({Caster({0, 21, 0}, 21), nullptr});
  ball->Reset({Caster({5, 1, 40}, 12)});
  struct Case {
    ProjectedShadow* shadow;
    Vec3 center;
    // The far planes differ while the near plane is the same -0.4032: 9.5968 is 10 units beyond it
    // for the character, 19.5968 is 20 for the ball.
    float far;
  } cases[] = {{&character->shadow, {0, 21, 0}, 9.5968f}, {&ball->shadow, {5, 1, 40}, 19.5968f}};
  for (const Case& c : cases) {
    const engine::Camera* camera = c.shadow->mShadowCamera.Get();
    // Half the diagonal of a box of side 2 is about 1.73, less than 2.24, so a box centred in the
    // view fits inside it whatever the light's angle.
    EXPECT_NEAR(camera->orthographicSize, 2.24f, 1e-5f);
    // A negative near plane puts the camera in the middle of its depth range, which reaches 2.24
    // behind it and 2.24 in front.
    EXPECT_NEAR(camera->nearClipPlane, -2.24f, 1e-5f);
    EXPECT_NEAR(camera->farClipPlane, 2.24f, 1e-5f);
    const engine::Projector* projector = c.shadow->mShadowProjector.Get();
    EXPECT_NEAR(projector->orthographicSize, 2.24f, 1e-5f);
    EXPECT_NEAR(projector->nearClipPlane, -0.4032f, 1e-5f);
    EXPECT_NEAR(projector->farClipPlane, c.far, 1e-4f);
    EXPECT_TRUE(c.shadow->Drawing());
    EXPECT_TRUE(camera->Enabled());
    const Vec3 at = c.shadow->mShadowProjectorTrans->transform().Position();
    EXPECT_NEAR(glm::distance(at, c.center), 0.0f, 1e-5f);
  }
  // The character's list leaves out the empty entry; the ball's takes what it is given.
  EXPECT_EQ(character->shadow.TargetRenderObjList.size(), 1u);
  EXPECT_EQ(engine::SceneCounts::Now().projectors, 2);
}

TEST_F(ShadowTest, TheProjectorFollowsTheCastersEveryFrameWithoutRefitting) {
  auto* ball = GameObject::Create("BallRealTimeShadow")->AddComponent<RealTimeShadowBall>();
  GameObject* caster = Caster({0, 1, 0}, 12);
  ball->Reset({caster});
  caster->transform().SetPosition({3, 40, 250});
  // Moving the caster does not move the projector by itself; the shadow catches up in its frame
  // update, so a frame must run before the check.
  Frames(1);
  EXPECT_NEAR(glm::distance(ball->shadow.mShadowProjectorTrans->transform().Position(), Vec3(3, 40, 250)), 0.0f, 1e-4f);
  EXPECT_NEAR(ball->shadow.mShadowProjector->orthographicSize, 2.24f, 1e-5f) << "sizes stay as fitted";
  // With no renderer left, the projector stays where it was.
  engine::Destroy(caster);
  // The first frame lets the destruction take effect, and the second runs the shadow with its
  // caster gone. A jump back to the origin would show as a distance of about 253.
  Frames(2);
  EXPECT_NEAR(glm::distance(ball->shadow.mShadowProjectorTrans->transform().Position(), Vec3(3, 40, 250)), 0.0f, 1e-4f);
}

TEST_F(ShadowTest, DisablingSwitchesComponentCameraAndProjectorOffAndEnablingBackOn) {
  auto* character = GameObject::Create("PlayerRealTimeShadow")->AddComponent<RealTimeShadow>();
  character->Reset({Caster({0, 21, 0}, 21)});
  character->DisableRealTimeShadow();
  EXPECT_FALSE(character->Enabled());
  EXPECT_FALSE(character->shadow.mShadowCamera->Enabled());
  EXPECT_FALSE(character->shadow.mShadowProjector->Enabled());
  EXPECT_EQ(engine::SceneCounts::Now().projectors, 0);
  // No second Reset is needed: the shadow goes on with the casters it was given before it was
  // switched off.
  character->EnableRealTimeShadow();
  EXPECT_TRUE(character->Enabled());
  EXPECT_TRUE(character->shadow.mShadowCamera->Enabled());
  EXPECT_TRUE(character->shadow.Drawing());
}

TEST_F(ShadowTest, TrailsAndSparksUnderACasterCastNothing) {
  auto* ball = GameObject::Create("BallRealTimeShadow")->AddComponent<RealTimeShadowBall>();
  GameObject* caster = Caster({0, 1, 0}, 12);
  GameObject* sparks = GameObject::Create("Sparks", caster);
  // The particle system is added before Reset, because Reset is what gathers the renderers.
  sparks->AddComponent<engine::ParticleSystem>();
  ball->Reset({caster});
  // The one entry is the box's own mesh renderer; the particle system on the child is left out, so
  // flying sparks cannot pull the shadow's centre away from the ball.
  EXPECT_EQ(ball->shadow.mRenderList.size(), 1u);
}

}  // namespace
