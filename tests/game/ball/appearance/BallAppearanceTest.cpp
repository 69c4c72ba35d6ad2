// How the ball looks: models, outline, light, trails, trail lengths and effects.
#include <gtest/gtest.h>

#include <set>

#include "FakeServices.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Resources.h"
#include "game/ball/TrailControl.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// Holds a kick scene that some tests replace with their own. It is kept by pointer so that the old
// scene can be destroyed before the next one is built.
class AppearanceTest : public ::testing::Test {
 protected:
  void SetUp() override { scene = std::make_unique<balltest::KickScene>(); }
  void TearDown() override { scene.reset(); }
  Ball& ball() { return *scene->ball; }
  // Ball ids start at 1 and the list at 0, so ball 70 is entry 69. The result is null for a model
  // that is not there, so check it before calling Renderer.
  engine::GameObject* Model(int id) { return ball().Balls[static_cast<size_t>(id - 1)].Get(); }
  engine::MeshRenderer* Renderer(int id) { return Model(id)->GetComponent<engine::MeshRenderer>(); }
  int ModelsUnderTheHolder() { return ball().CamFollowPoint()->ChildCount(); }
  std::unique_ptr<balltest::KickScene> scene;
};

TEST_F(AppearanceTest, ShowsTheProfilesBallWithItsOutline) {
  EXPECT_EQ(ball().CurBallID, 1);
  ASSERT_NE(Model(1), nullptr);
  EXPECT_TRUE(Model(1)->ActiveSelf());
  const auto& materials = Renderer(1)->GetSharedMaterials();
  // The first material is the ball's own and the second is the outline.
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[1]->name, "Balloutline");
}

TEST_F(AppearanceTest, ABallAboveSeventyShowsBallSeventy) {
  ball().ChangeBall(75);
  EXPECT_EQ(ball().CurBallID, 70);
  ASSERT_NE(Model(70), nullptr);
  EXPECT_TRUE(Model(70)->ActiveSelf());
  EXPECT_FALSE(Model(1)->ActiveSelf());
}

TEST_F(AppearanceTest, ABallBelowOneShowsBallOneAndSaysSo) {
  // The scene starts with ball 1, so another ball is shown first; otherwise falling back to ball 1
  // would change nothing.
  ball().ChangeBall(5);
  engine::LogCapture log;
  ball().ChangeBall(0);
  EXPECT_EQ(ball().CurBallID, 1);
  EXPECT_TRUE(log.Contains("no ball 0"));
  EXPECT_TRUE(Model(1)->ActiveSelf());
  EXPECT_FALSE(Model(5)->ActiveSelf());
}

TEST_F(AppearanceTest, DestroyingTheBallTakesItsDetachedEffectsWithIt) {
  engine::Ref<engine::GameObject> fx = ball().fxParentObj;
  ASSERT_TRUE(fx);
  // The effects have no parent, so destroying the ball's object does not take them along by
  // itself; the ball has to see to it.
  EXPECT_EQ(fx->transform().Parent(), nullptr);
  engine::Destroy(&ball().gameObject());
  // Destroy takes effect with the frame, so the reference is checked only after one has run.
  scene->runtime->RunFrames(1);
  EXPECT_FALSE(fx);
}

TEST_F(AppearanceTest, ShowingABallAgainReusesItsModelAndOutline) {
  ball().ChangeBall(5);
  engine::GameObject* five = Model(5);
  ball().ChangeBall(1);
  ball().ChangeBall(5);
  EXPECT_EQ(Model(5), five);
  // Balls 1 and 5 make two models. A third would mean that ball 5 was built again.
  EXPECT_EQ(ModelsUnderTheHolder(), 2);
  // Showing the ball a second time must not append a second outline.
  EXPECT_EQ(Renderer(5)->GetSharedMaterials().size(), 2u);
}

TEST_F(AppearanceTest, MovableLightSpansBothSidesOfTheBall) {
  ball().ChangeBall(43);  // a metal ball: its light was authored at z = −0.6
  ASSERT_TRUE(ball().curBallMat);
  EXPECT_FLOAT_EQ(ball().startL.z, -0.6f);
  EXPECT_FLOAT_EQ(ball().endL.z, 0.6f);
  // Changing to the ball leaves its light at the end position, not at the authored one.
  EXPECT_FLOAT_EQ(ball().curBallMat->GetVector("_LightPos").z, 0.6f);
  // Shown again, its material now holds z = +0.6: the same pair comes out.
  ball().ChangeBall(1);
  // Ball 1 has no light that moves, so there is no material to steer.
  EXPECT_FALSE(ball().curBallMat);
  ball().ChangeBall(43);
  EXPECT_FLOAT_EQ(ball().startL.z, -0.6f);
  EXPECT_FLOAT_EQ(ball().endL.z, 0.6f);
  EXPECT_FLOAT_EQ(ball().startL.y, 0.49f);
}

TEST_F(AppearanceTest, RotateLerpTurnsTheBallAndMovesTheLightHalfWay) {
  ball().ChangeBall(44);
  ball().BallRotateLerp(0.5f);
  // The turn is compared as a signed difference, because the same angle may be reported as 270
  // instead of −90.
  EXPECT_NEAR(engine::math::DeltaAngle(0.0f, ball().transform().LocalEulerAngles().y), -90.0f, 1e-3f);
  // Half way between −0.6 and 0.6 is 0; a factor of 0 below puts the light back at −0.6.
  EXPECT_NEAR(ball().curBallMat->GetVector("_LightPos").z, 0.0f, 1e-6f);
  ball().BallRotateLerp(0.0f);
  EXPECT_NEAR(ball().curBallMat->GetVector("_LightPos").z, -0.6f, 1e-6f);
}

TEST_F(AppearanceTest, BounceTrailShowsForOneAndAHalfSecondsFromTheFirstBounce) {
  GameController::gameState = GameState::Run;
  ball().FXElastTrail();
  ASSERT_TRUE(ball().greatTrail->ActiveSelf());
  for (int i = 0; i < 60; ++i) scene->runtime->Frame(1.0f / 60.0f);
  ball().FXElastTrail();  // a second bounce 1 s later does not extend it
  // 88 frames are 1.47 s after the first bounce, just short of 1.5 s. Four more make 1.53 s. If
  // the second bounce restarted the time, the trail would still show then.
  for (int i = 0; i < 28; ++i) scene->runtime->Frame(1.0f / 60.0f);
  EXPECT_TRUE(ball().greatTrail->ActiveSelf());
  for (int i = 0; i < 4; ++i) scene->runtime->Frame(1.0f / 60.0f);
  EXPECT_FALSE(ball().greatTrail->ActiveSelf());
  EXPECT_FALSE(ball().IsShowFXElastTrail);
}

TEST_F(AppearanceTest, JudgementArmsThePerfectTrailForTheLaunch) {
  ball().FxSet(EularEvaluation::Perfect);
  EXPECT_TRUE(ball().willShowPerfectTrail);
  EXPECT_EQ(ball().CurEvaluation(), EularEvaluation::Perfect);
  // A perfect judgement only sets the flag; the trail itself stays hidden until the launch.
  EXPECT_FALSE(ball().perfectTrail->ActiveSelf());
  // A later normal judgement takes the flag back, so an old perfect one cannot show on the next
  // kick.
  ball().FxSet(EularEvaluation::Normal);
  EXPECT_FALSE(ball().willShowPerfectTrail);
  EXPECT_FALSE(ball().perfectTrail->ActiveSelf());
  EXPECT_FALSE(ball().greatTrail->ActiveSelf());
}

TEST_F(AppearanceTest, ColourButtonSwitchesThePerfectTrailVariant) {
  ball().ChangeBallColor("red");
  EXPECT_EQ(ball().perfectTrail->Name(), "Trail_1_red");
  // The control must move to the new variant together with the trail, or it would go on changing
  // the length of the hidden one.
  EXPECT_EQ(ball().trailControl->gameObject().Name(), "Trail_1_red");
  ball().ChangeBallColor("yew");
  EXPECT_EQ(ball().perfectTrail->Name(), "Trail_1_yew");
  ball().ChangeBallColor("blue");  // no such variant: unchanged
  EXPECT_EQ(ball().perfectTrail->Name(), "Trail_1_yew");
}

TEST_F(AppearanceTest, EffectsHolderFollowsTheBallDuringARun) {
  GameController::gameState = GameState::Run;
  scene->FreezeSweepAt(0.0f);
  ball().SwingTheBall();
  scene->runtime->RunFrames(30);
  const Vec3 holder = ball().CamFollowPoint()->Position();
  // The holder is not a child of the ball, so it stays with it only if its position is carried
  // over during the run.
  EXPECT_NEAR(glm::distance(ball().fxParentObj->transform().Position(), holder), 0.0f, 1e-4f);
  // More than two points show that the trail is really recording the flight.
  EXPECT_GT(ball().perfectTrail->GetComponent<engine::TrailRenderer>()->PositionCount(), 2);
}

TEST_F(AppearanceTest, GoldAndBouncerEffectsShowForTheirTime) {
  fakes::Make<fakes::FakeFollowCamera>("Camera")->pitch = 20.0f;
  ball().PlayEatGoldEffect();
  engine::GameObject& gold = ball().GoldEat->gameObject();
  EXPECT_TRUE(gold.ActiveSelf());
  const engine::Quat expected = engine::math::Euler(-110.0f, -180.0f, 0.0f);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::fabs(glm::dot(gold.transform().LocalRotation(), expected)), 1.0f, 1e-5f);
  ball().PlayBouncerEffect();
  // Both effects started together. The bouncer effect is over by 0.67 s, while the gold effect
  // lasts longer and is gone by 1.23 s.
  for (int i = 0; i < 40; ++i) scene->runtime->Frame(1.0f / 60.0f);  // 0.67 s
  EXPECT_FALSE(ball().BouncerEffect->gameObject().ActiveSelf());
  EXPECT_TRUE(gold.ActiveSelf());
  for (int i = 0; i < 34; ++i) scene->runtime->Frame(1.0f / 60.0f);  // 1.23 s
  EXPECT_FALSE(gold.ActiveSelf());
}

TEST_F(AppearanceTest, WithEffectsOffNoTrailOutlineOrShadow) {
  // The fixture's scene goes first so that two scenes are not alive at once. The inner block then
  // ends the plain scene before the test does.
  scene.reset();
  {
    balltest::KickScene plain;
    fakes::Make<fakes::FakeDeviceQuality>("QualityManager")->level = Quality::Low;
    auto* shadow = fakes::Make<fakes::FakeBallShadow>("BallShadow");
    // The quality level and the shadow are in place before this ball is built, so it meets them
    // from its first frame.
    engine::GameObject* object = content::BuildBall();
    Ball* b = object->GetComponent<Ball>();
    plain.runtime->RunFrames(1);
    EXPECT_FALSE(b->fxParentObj->ActiveSelf());
    auto* renderer = b->Balls[0]->GetComponent<engine::MeshRenderer>();
    // One material means the ball's own, without the outline.
    EXPECT_EQ(renderer->GetSharedMaterials().size(), 1u);
    b->FxSet(EularEvaluation::Perfect);
    EXPECT_FALSE(b->willShowPerfectTrail);
    b->FXElastTrail();
    EXPECT_FALSE(b->IsShowFXElastTrail);
    // With effects off the ball leaves the shadow alone until ResetBallShadow is called, and that
    // switches it off once.
    EXPECT_EQ(shadow->Count("Reset"), 0);
    EXPECT_EQ(shadow->Count("EnableRealTimeShadow"), 0);
    b->ResetBallShadow();
    EXPECT_EQ(shadow->Count("DisableRealTimeShadow"), 1) << "an existing shadow is switched off";
  }
}

TEST_F(AppearanceTest, ShadowIsMadeOnceAndGivenTheShownModels) {
  // A recording shadow in place of the game's template, for a ball made afresh.
  scene.reset();
  // The function registers the recording template while the scene is being set up, so the new ball
  // makes its shadow from it.
  scene = std::make_unique<balltest::KickScene>(7, [] {
    engine::Resources::RegisterTemplate(Ball::SHADOW_TEMPLATE, [](engine::GameObject* parent) {
      engine::GameObject* made = engine::GameObject::Create("Shadow", parent);
      made->AddComponent<fakes::FakeBallShadow>();
      return made;
    });
  });
  engine::GameObject* made = ball().ballShadowObj.Get();
  ASSERT_NE(made, nullptr) << "made when the ball first shows a model";
  auto* shadow = made->GetComponent<fakes::FakeBallShadow>();
  ASSERT_EQ(engine::Service<BallShadow>(), static_cast<BallShadow*>(shadow));
  ball().ChangeBall(2);
  ball().ChangeBall(3);
  EXPECT_EQ(ball().ballShadowObj.Get(), made) << "made once";
  // Balls 1, 2 and 3 were shown in turn, and each time the shadow got a list of one model. Hidden
  // models that stayed in the list would raise the later counts.
  EXPECT_EQ(shadow->casters, (std::vector<size_t>{1, 1, 1})) << "the one shown model each time";
  // The order is compared as a whole, so an extra, missing or swapped call fails too.
  EXPECT_EQ(shadow->calls,
            (std::vector<std::string>{"Reset", "EnableRealTimeShadow", "Reset", "EnableRealTimeShadow", "Reset"}));
}

TEST(TrailControlTest, FirstChangeIsAFadeAndTheTrailGrowsBack) {
  engine::Runtime runtime;
  engine::GameObject* object = engine::GameObject::Create("Trail_1");
  auto* trail = object->AddComponent<engine::TrailRenderer>();
  trail->time = 0.1f;
  auto* control = object->AddComponent<TrailControl>();
  control->trais.emplace_back(trail);
  control->StartChangeTrail(true);  // already long: nothing
  EXPECT_FALSE(control->timer);
  control->StartChangeTrail(false);
  // −1 means fading or short, and 1 means growing or long.
  EXPECT_EQ(control->curState, -1);
  // The fade takes one second, so half a second leaves half of 0.1.
  control->timer->TimerUpdate(0.5f);
  EXPECT_NEAR(trail->time, 0.05f, 1e-6f);
  control->StartChangeTrail(false);  // already fading: keeps going
  // 0.5 + 0.6 = 1.1 s, past the end of the fade. Had the second call started it again, only 0.6 s
  // would have passed and the trail would still have some length.
  control->timer->TimerUpdate(0.6f);
  EXPECT_FLOAT_EQ(trail->time, 0.0f);
  control->StartChangeTrail(true);
  // A quarter of a second brings back a quarter of the full length, 0.025. The control must
  // remember the 0.1, because the trail's own time is 0 by now.
  control->timer->TimerUpdate(0.25f);
  EXPECT_NEAR(trail->time, 0.025f, 1e-6f);
  // Reset does not wait for the growth to finish: full length and the long state return at once.
  control->Reset();
  EXPECT_FLOAT_EQ(trail->time, 0.1f);
  EXPECT_EQ(control->curState, 1);
}

TEST(BallModelsTest, SeventyDistinctModelsWithEggsAmongThem) {
  engine::Runtime runtime;
  // The models are looked up by name, so the content has to be registered before the first one is
  // made.
  content::RegisterAll();
  // Equal signatures fall together in the set, so 70 entries at the end prove that no two balls
  // look alike.
  std::set<std::vector<float>> looks;
  int eggs = 0;
  for (int id = 1; id <= 70; ++id) {
    engine::GameObject* model = engine::Resources::Instantiate("Prefabs/Balls/Ball_" + std::to_string(id));
    ASSERT_NE(model, nullptr) << id;
    auto* renderer = model->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const engine::Mesh& mesh = *renderer->GetMesh();
    std::string error;
    ASSERT_TRUE(mesh.Validate(&error)) << id << ": " << error;
    // The colour signature of the design: a sample of face colours.
    std::vector<float> signature;
    // Every 37th vertex colour is sampled. Two balls that differed only in the skipped ones would
    // count as the same and fail the test.
    for (size_t v = 0; v < mesh.colors.size(); v += 37)
      signature.insert(signature.end(), {mesh.colors[v].r, mesh.colors[v].g, mesh.colors[v].b});
    looks.insert(signature);
    // The shape and the own light follow the ball table, and nothing else.
    const BallData* record = DataManager::GetBallDataById(std::to_string(id));
    ASSERT_NE(record, nullptr) << id;
    const Vec3 size = mesh.bounds.Size();
    EXPECT_EQ(content::IsEggBall(id), record->ColliderType == 1) << id;
    if (record->ColliderType == 1) {
      ++eggs;
      // An egg must be over 15 % taller than wide: at a width of 0.4 that is more than 0.46. The
      // other balls are 0.4 high, within 0.01.
      EXPECT_GT(size.y, size.x * 1.15f) << id;
    } else {
      EXPECT_NEAR(size.y, 0.4f, 0.01f) << id;
    }
    EXPECT_EQ(content::HasOwnLight(id), record->LightFlag == 1) << id;
    // The light is checked twice against the table, in the content's own answer and in the
    // material that was really built, so the two cannot drift apart.
    EXPECT_EQ(renderer->GetSharedMaterial()->HasProperty("_LightPos"), record->LightFlag == 1) << id;
  }
  EXPECT_EQ(looks.size(), 70u);
  EXPECT_EQ(eggs, 6);  // the table's six capsule balls
  EXPECT_NE(engine::Resources::Load<engine::Material>("Items/Balloutline"), nullptr);
}

}  // namespace
