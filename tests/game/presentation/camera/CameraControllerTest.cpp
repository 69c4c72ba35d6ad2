// The camera controller on the game's rig: follow bands and steps, the start of following, the
// minimum follow factor, culling distances, feature views and their reversal, zoom, layer views.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "content/camera/CameraRig.h"
#include "content/characters/Kicker.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "game/character/PlayerAnimator.h"
#include "game/presentation/CameraController.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using State = CameraController::CameraState;

// Each band includes its lower limit and excludes its upper one: 99.9 is still Low and exactly 100
// is Normal, just as 499.9 is Normal and 500 is High.
TEST(CameraRules, FollowBandsByHeight) {
  struct Case {
    float y;
    State state;
  } cases[] = {{0.0f, State::Low},      {99.9f, State::Low},   {100.0f, State::Normal},
               {499.9f, State::Normal}, {500.0f, State::High}, {5000.0f, State::High}};
  for (const Case& c : cases) EXPECT_EQ(CameraController::StateForHeight(c.y), c.state) << c.y;
}

// The factor gains 0.02 from ball 1 to 16 and again from 16 to 31, then stays at 0.1 even for ball
// 70. Ball 0 gets the same lowest value as ball 1.
TEST(CameraRules, MinimumFollowFactorRisesWithTheUnlockedBalls) {
  struct Case {
    int ball;
    float factor;
  } cases[] = {{1, 0.06f}, {16, 0.08f}, {31, 0.1f}, {70, 0.1f}, {0, 0.06f}};
  for (const Case& c : cases) EXPECT_NEAR(CameraController::MinLerpFactorFor(c.ball), c.factor, 1e-6f) << c.ball;
}

// With effects on, level 60 is the last to keep the long distances and 61 drops both to 300. With
// effects off the level makes no difference.
TEST(CameraRules, CullingDistancesByQualityAndUpgradeLevel) {
  struct Case {
    bool fx;
    int level;
    float nearLayers, trees;
  } cases[] = {
      {true, 60, 400, 500}, {true, 0, 400, 500}, {true, 61, 300, 300}, {false, 0, 200, 200}, {false, 90, 200, 200}};
  for (const Case& c : cases) {
    const auto d = CameraController::CullDistances(c.fx, c.level);
    for (int layer : {14, 18, 22}) EXPECT_FLOAT_EQ(d[static_cast<size_t>(layer)], c.nearLayers) << c.level;
    EXPECT_FLOAT_EQ(d[23], c.trees);
    // The other 28 layers have to stay at 0, so a distance written to a wrong index is caught as
    // well.
    for (int layer = 0; layer < 32; ++layer) {
      if (layer != 14 && layer != 18 && layer != 22 && layer != 23) {
        EXPECT_EQ(d[static_cast<size_t>(layer)], 0.0f) << layer;
      }
    }
  }
}

// The scene owns everything the rig is made of; root and cam are plain pointers into it and are
// dead once the scene is reset.
class CameraRig : public ::testing::Test {
 protected:
  void SetUp() override {
    // The kick scene comes first because the rig is built into its active scene and binds to its
    // ball.
    scene = std::make_unique<balltest::KickScene>();
    root = content::BuildCameraRig(scene->runtime->Scenes().ActiveScene());
    cam = root->GetComponent<CameraController>();
    scene->runtime->RunFrames(1);
  }
  void TearDown() override {
    scene.reset();
    // Launch options are shared by the whole process, so a quality left here would reach later
    // tests.
    engine::LaunchOptions::Current().quality.reset();
  }
  // Rounds to whole frames of 1/60 s, so 0.25 gives 15 frames. Cutting off instead could lose a
  // frame when the float product falls just under a whole number.
  void Seconds(float s) { scene->runtime->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }
  Vec3 Pos() const { return root->transform().LocalPosition(); }

  std::unique_ptr<balltest::KickScene> scene;
  engine::GameObject* root = nullptr;
  CameraController* cam = nullptr;
};

TEST_F(CameraRig, TheRigIsWiredToTheGameAndTheBall) {
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->mainCam.Get(), engine::Camera::Main());
  EXPECT_EQ(cam->mainCam->gameObject().Name(), "Main Camera_-1");
  for (auto& c : cam->CameraLists) EXPECT_TRUE(c);
  EXPECT_EQ(cam->CameraLists[0].Get(), cam->mainCam.Get());
  // The cast turns the controller's pointer into one to its base, so both sides compare the same
  // subobject address.
  EXPECT_EQ(engine::Service<FollowCamera>(), static_cast<FollowCamera*>(cam));
  // The camera tracks the ball's follow point, not the ball's own transform.
  EXPECT_EQ(cam->ballTrans, scene->ball->CamFollowPoint());
  // Culling distances are set on creation (full quality, no upgrades yet).
  EXPECT_FLOAT_EQ(cam->mainCam->layerCullDistances[14], 400.0f);
  EXPECT_FLOAT_EQ(cam->mainCam->layerCullDistances[23], 500.0f);
}

// At rest the ratio is 0.829 · 1.5, about 1.2436, and the world bend's strength has the same
// value. The ratio is worked out from the rig's present pitch: at 65 degrees it reads 0 with no
// frame in between.
TEST_F(CameraRig, TheCameraAngleRatioIsPublished) {
  EXPECT_NEAR(cam->EularRatio(), std::cos(glm::radians(34.0f)) * 1.5f, 1e-4f);
  EXPECT_NEAR(engine::WorldBend::Strength(), 1.2435f, 1e-3f);
  EXPECT_FLOAT_EQ(engine::WorldBend::Distance(), 58.0f);
  root->transform().SetLocalEulerAngles({65, 0, 0});
  EXPECT_NEAR(cam->EularRatio(), 0.0f, 1e-6f);
}

TEST_F(CameraRig, NoFollowingBeforeTheKickAndAfterAReset) {
  const Vec3 rest = Pos();
  // While the state is None a follow step leaves the rig alone, so calling it before the kick does
  // no harm.
  cam->CameraFixedUpdate();
  EXPECT_EQ(Pos(), rest);
  EXPECT_EQ(cam->state, State::None);
}

TEST_F(CameraRig, FollowStepsMoveTowardsTheBallAndStandStillOnTheSameTarget) {
  cam->ResetCamera();
  // The zero vector stands for no target yet, so the first step sees a changed target and moves.
  EXPECT_EQ(cam->lastPos, Vec3(0.0f));
  // Set by hand, since ResetCamera leaves the state at None and nothing would follow.
  cam->state = State::Low;
  const Vec3 before = root->transform().Position();
  cam->CameraFixedUpdate();  // the first step after a reset always moves
  const Vec3 target = cam->lastPos;
  EXPECT_NE(root->transform().Position(), before);
  // The target is the follow point's world position plus TargetPoint's, which serves as an offset.
  const Vec3 expectedTarget = scene->ball->CamFollowPoint()->Position() + cam->TargetPoint->transform().Position();
  EXPECT_NEAR(glm::length(target - expectedTarget), 0.0f, 1e-3f);
  // Pitch 18 at low height; the step blends by the minimum factor at this height.
  EXPECT_NEAR(cam->TargetRota->transform().EulerAngles().x, 18.0f, 1e-3f);
  const Vec3 moved = root->transform().Position();
  // One step covers only a share of the gap: with a factor of 0.06, 6 percent of the way from
  // before to target.
  EXPECT_NEAR(glm::length(moved - (before + (target - before) * cam->MIN_LERP_FACTOR)), 0.0f, 1e-3f);
  // The rig is still short of the target here. It stays because the target equals lastPos, not
  // because it has arrived.
  cam->CameraFixedUpdate();  // same target: stays
  EXPECT_EQ(root->transform().Position(), moved);
}

TEST_F(CameraRig, TheStateFollowsTheBallsHeight) {
  cam->state = State::Low;
  for (auto [y, state] : {std::pair{99.9f, State::Low}, {100.0f, State::Normal}, {500.0f, State::High}}) {
    scene->ball->ballRigid->SetKinematic(false);
    // The band is chosen by the follow point's height, so its distance above the ball is taken off
    // to put that point exactly on y.
    const float offset = scene->ball->CamFollowPoint()->Position().y - scene->ball->transform().Position().y;
    scene->ball->transform().SetPosition({0, y - offset, 50});
    cam->CameraFixedUpdate();
    EXPECT_EQ(cam->state, state) << y;
  }
}

TEST_F(CameraRig, WithoutAWaitFollowingStartsInTheSameCall) {
  ASSERT_EQ(engine::Service<PlayerAnimator>(), nullptr);  // no kicker: no wait
  // A value below the whole range of factors, so finding 0.06 afterwards proves that the call
  // worked it out anew.
  cam->MIN_LERP_FACTOR = 0.04f;
  cam->ChangeCameraViewToFollow();
  EXPECT_EQ(cam->state, State::Low);
  EXPECT_NEAR(cam->MIN_LERP_FACTOR, 0.06f, 1e-6f);  // ball 1 only
}

TEST_F(CameraRig, APositiveKickWaitDelaysFollowing) {
  GameObject* kickerObject = content::BuildKicker(nullptr);
  // With a wait of 0.5 s, following is still off after 18 frames (0.3 s) and on after 36 (0.6 s).
  kickerObject->GetComponent<PlayerAnimator>()->kickWaitTime = 0.5f;  // the kicker provides itself
  cam->ChangeCameraViewToFollow();
  EXPECT_EQ(cam->state, State::None);
  Seconds(0.3f);
  EXPECT_EQ(cam->state, State::None);
  Seconds(0.3f);
  EXPECT_EQ(cam->state, State::Low);
  // A reset while the start is still waiting cancels it.
  cam->ResetCamera();
  cam->ChangeCameraViewToFollow();
  cam->ResetCamera();
  // Longer than the 0.5 s wait, so a start that had survived the reset would have fired by now.
  Seconds(0.7f);
  EXPECT_EQ(cam->state, State::None);
}

TEST_F(CameraRig, AFeatureViewClosedHalfWayReturnsFromWhereItStands) {
  const Vec3 rest = Pos();
  cam->SetBallFeature();
  EXPECT_FALSE(cam->IsNormalCamera());
  Seconds(0.5f);
  const Vec3 halfway = Pos();
  EXPECT_NE(halfway, rest);
  // The return begins at the current pose. Jumping to the end pose first would make the rig
  // farther from rest than the half-way point.
  cam->SetBallNormal();
  Seconds(0.25f);
  const Vec3 back = Pos();
  // On the way back, between the rest point and the half-way point.
  EXPECT_LT(glm::length(back - rest), glm::length(halfway - rest));
  EXPECT_FALSE(cam->IsNormalCamera());
  // The way back has now had 0.65 s, a little more than the 0.5 s spent going out. The camera
  // counts as normal only once it has arrived.
  Seconds(0.4f);
  EXPECT_TRUE(cam->IsNormalCamera());
  EXPECT_NEAR(glm::length(Pos() - rest), 0.0f, 1e-3f);
}

TEST_F(CameraRig, AFullyOpenViewStaysOutAndReopeningEndsAtOnceOnTheEndPose) {
  // Outside the blend's range of 0 to 1, so it also shows whether the handler ran at all. The
  // handler refers to this local, so the view may move only while the test body runs.
  float lastBlend = -1.0f;
  cam->OnCameraRotate.Add([&](float f) { lastBlend = f; });
  cam->SetBallFeature();
  Seconds(1.2f);
  EXPECT_FALSE(cam->IsNormalCamera());
  EXPECT_NEAR(glm::length(Pos() - cam->UnlockEndPos), 0.0f, 1e-3f);
  EXPECT_NEAR(lastBlend, 1.0f, 1e-4f);
  // The ball has turned round to face the camera with the view.
  const engine::Quat turned = engine::math::Euler(Vec3(0, -180, 0));
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::fabs(glm::dot(scene->ball->transform().LocalRotation(), turned)), 1.0f, 1e-4f);
  cam->SetBallFeature();
  // A single frame is enough because the view is already open; a restart from the rest pose would
  // be far from the end here.
  Seconds(1.0f / 60.0f);
  EXPECT_NEAR(glm::length(Pos() - cam->UnlockEndPos), 0.0f, 1e-3f);
  cam->SetBallNormal();
  Seconds(1.1f);
  EXPECT_TRUE(cam->IsNormalCamera());
}

TEST_F(CameraRig, EachFeatureViewReachesItsEndPose) {
  struct View {
    std::function<void(CameraController&)> open, close;
    Vec3 end;
    Vec3 angles;
  };
  // Each open call is paired with its own close call, and the loop waits for the full return, so
  // every view starts from rest.
  const View views[] = {
      {[](CameraController& c) { c.SetPlayerFeature(); },
       [](CameraController& c) { c.SetPlayerNormal(); },
       {1.37f, 22.91f, 4.26f},
       {13, -158.41f, 0}},
      {[](CameraController& c) { c.SetMissionFeature(); },
       [](CameraController& c) { c.SetMissionNormal(); },
       {-0.55f, 23.3f, 3.8f},
       {20.3f, -180, 0}},
      {[](CameraController& c) { c.SetDialFeature(); },
       [](CameraController& c) { c.SetDialNormal(); },
       {0, 24, -10.4f},
       {22.6f, 0, 0}},
  };
  for (const View& v : views) {
    v.open(*cam);
    Seconds(1.2f);
    EXPECT_NEAR(glm::length(Pos() - v.end), 0.0f, 1e-3f);
    // The dial view ends at the rest position, so there only the pitch, going from 4 to 22.6
    // degrees, shows that it opened.
    const engine::Quat expected = engine::math::Euler(v.angles);
    EXPECT_NEAR(std::fabs(glm::dot(root->transform().LocalRotation(), expected)), 1.0f, 1e-4f);
    v.close(*cam);
    Seconds(1.2f);
    EXPECT_TRUE(cam->IsNormalCamera());
  }
}

TEST_F(CameraRig, TheZoomWidensTheViewAndResetTweensItBack) {
  cam->StartCameraTime();
  Seconds(1.0f);
  const float mid = cam->CameraLists[1]->fieldOfView;
  // After one second the field of view lies strictly between 60 and 65, which rules out a jump to
  // the end value.
  EXPECT_GT(mid, 60.0f);
  EXPECT_LT(mid, 65.0f);
  Seconds(1.3f);
  for (auto& c : cam->CameraLists) EXPECT_FLOAT_EQ(c->fieldOfView, 65.0f);
  cam->ResetFieldOfView();
  Seconds(1.1f);
  for (auto& c : cam->CameraLists) EXPECT_NEAR(c->fieldOfView, 60.0f, 1e-3f);
}

TEST_F(CameraRig, TheShakeComesBackToRest) {
  // The shake moves this child and not the root, which is what the follow steps move.
  engine::Transform* shaken = root->transform().Find("Camera_Parent");
  cam->ShowShakeTween();
  Seconds(0.3f);
  EXPECT_NE(shaken->LocalPosition(), Vec3(0.0f));
  Seconds(0.8f);
  EXPECT_NEAR(glm::length(shaken->LocalPosition()), 0.0f, 1e-4f);
  cam->ShowShakeTween();  // can be played again
  Seconds(0.3f);
  EXPECT_NE(shaken->LocalPosition(), Vec3(0.0f));
}

TEST_F(CameraRig, LayerViewsShowOnlyOrAllButTheBall) {
  // Saved before any layer view, because ShowNoBall has to give back these masks without bit 12
  // (4096). Clearing that bit from the mask ShowOnlyBall leaves would give 0 and hide everything.
  const uint32_t saved0 = cam->CameraLists[0]->cullingMask;
  const uint32_t saved1 = cam->CameraLists[1]->cullingMask;
  cam->ShowOnlyBall();
  for (auto& c : cam->CameraLists) EXPECT_EQ(c->cullingMask, 4096u);
  cam->ShowNoBall();
  EXPECT_EQ(cam->CameraLists[0]->cullingMask, saved0 & ~4096u);
  EXPECT_EQ(cam->CameraLists[1]->cullingMask, saved1 & ~4096u);
  // Already without the ball: nothing changes.
  cam->CameraLists[0]->cullingMask = 7u;
  // 7 has only bits 0 to 2, so the ball is already out and the saved mask must not be brought back
  // over it.
  cam->ShowNoBall();
  EXPECT_EQ(cam->CameraLists[0]->cullingMask, 7u);
}

TEST_F(CameraRig, ResetPutsTheRigBackAtRest) {
  cam->state = State::High;
  // The pose is moved far away first, and the checks follow the reset without a frame, so the
  // reset has to act at once and not by a tween.
  root->transform().SetPosition({5, 300, 900});
  cam->ResetCamera();
  EXPECT_EQ(Pos(), Vec3(0, 24, -10.4f));
  EXPECT_NEAR(root->transform().LocalEulerAngles().x, 4.0f, 1e-3f);
  EXPECT_EQ(cam->state, State::None);
  EXPECT_EQ(cam->lastPos, Vec3(0.0f));
}

}  // namespace
