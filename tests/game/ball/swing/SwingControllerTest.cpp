// The sweep, the kick tap and its judgement, the kick force and the arrow skins.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeServices.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIWidget.h"
#include "game/ball/ArrowItem.h"
#include "game/shared/Tools.h"
#include "game/shared/UICurve.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

// Exercises the sweeping arrow from its timer to the kick it produces. Some tests set the sweep's
// fields directly and ask for the judgement or the force; others feed taps and run frames, then
// look at the controller, the game state and the recorded events. Two fields matter separately:
// CureularAngel decides the judgement, while curNormalizedValue decides the force's direction and
// size. The remaining tests cover resetting the sweep and swapping or hiding the arrow skin. Each
// test gets a new KickScene, so profile and game changes start afresh.
class SwingTest : public ::testing::Test {
 protected:
  void SetUp() override { scene = std::make_unique<balltest::KickScene>(); }
  void TearDown() override { scene.reset(); }
  // Press and release are both queued before a frame runs, so nothing reacts until the caller runs
  // one.
  void Tap(engine::Vec2 at = engine::Vec2(240, 400)) {
    scene->runtime->GetInput().Feed({engine::InputEvent::Kind::PointerDown, at});
    scene->runtime->GetInput().Feed({engine::InputEvent::Kind::PointerUp, at});
  }
  SwingController& swing() { return *scene->swing; }
  std::unique_ptr<balltest::KickScene> scene;
};

struct JudgementCase {
  float yaw;
  EularEvaluation expected;
};

// The judgement looks at the yaw's size and not its side. 1.711111 already counts as Normal, while
// 1.7 is still Perfect.
TEST_F(SwingTest, JudgesPerfectOnlyStrictlyInsideTheLimit) {
  const JudgementCase cases[] = {{0.0f, EularEvaluation::Perfect},  {1.7f, EularEvaluation::Perfect},
                                 {-1.7f, EularEvaluation::Perfect}, {1.711111f, EularEvaluation::Normal},
                                 {1.72f, EularEvaluation::Normal},  {-1.72f, EularEvaluation::Normal},
                                 {22.0f, EularEvaluation::Normal}};
  for (const auto& c : cases) {
    swing().CureularAngel = engine::Vec3(0, c.yaw, 0);
    EXPECT_EQ(swing().GetInputEvaluate(), c.expected) << "yaw " << c.yaw;
  }
}

// One frozen sweep position with the force it must give; direction and magnitude are compared
// separately.
struct ForceCase {
  float sweep;
  engine::Vec3 direction;  // unnormalised
  float magnitude;
};

// The magnitude falls in a straight line from 3500 in the middle to 2000 at either end, before the
// factor 3.92: at 0.5 it is 3500 - 1500 * 0.5 = 2750. The sideways part is the yaw over 90, so
// half a sweep gives 11 / 90. A sweep of 1.3 is limited to 1 for both.
TEST_F(SwingTest, ForceFollowsTheFrozenSweep) {
  // A fresh profile: strength level 1, only ball 1, so the force is m × 3.92.
  const ForceCase cases[] = {
      {0.0f, {0.0f, 0.5f, 1.0f}, 3500.0f * 3.92f},
      {1.0f, {22.0f / 90.0f, 0.5f, 1.0f}, 2000.0f * 3.92f},
      {-1.0f, {-22.0f / 90.0f, 0.5f, 1.0f}, 2000.0f * 3.92f},
      {0.5f, {11.0f / 90.0f, 0.5f, 1.0f}, 2750.0f * 3.92f},
      // A curve that overshoots turns the shown arrow further, but the kick stays at ±22 and 2000.
      {1.3f, {22.0f / 90.0f, 0.5f, 1.0f}, 2000.0f * 3.92f},
  };
  for (const auto& c : cases) {
    swing().curNormalizedValue = c.sweep;
    const engine::Vec3 force = swing().GetForce();
    EXPECT_NEAR(glm::length(force), c.magnitude, 0.05f) << "sweep " << c.sweep;
    const engine::Vec3 expected = glm::normalize(c.direction);
    EXPECT_NEAR(glm::distance(glm::normalize(force), expected), 0.0f, 1e-5f) << "sweep " << c.sweep;
    // forceAngle keeps the direction before normalising, so its x is compared with the raw table
    // value.
    EXPECT_NEAR(swing().forceAngle.x, c.direction.x, 1e-5f);
  }
}

TEST_F(SwingTest, ForceGrowsWithStrengthAndTheHighestBall) {
  swing().curNormalizedValue = 0.0f;
  PlayerPrefsManager::SetStength_Level(10);  // factor 1.9
  EXPECT_NEAR(glm::length(swing().GetForce()), 13720.0f * 1.9f, 0.1f);
  // The bonus follows the highest ball owned: ball 5 gives 0.05 * 4 = 0.2, a factor of 1.2 on top
  // of the strength's 1.9, so 13720 becomes about 31282.
  for (int id = 2; id <= 5; ++id) PlayerPrefsManager::SetHasBall(id, true);  // ball bonus 0.05 × 4
  EXPECT_NEAR(glm::length(swing().GetForce()), 13720.0f * 1.9f * 1.2f, 0.2f);
}

// Asking for the force has a side effect on the missions. The request at yaw 1 is Perfect and
// counts; the one at yaw 5 is Normal and must leave the count at 1.
TEST_F(SwingTest, PerfectForceRequestCountsAPerfectKick) {
  MissionManager* missions = scene->game->CurMissionManager.Get();
  ASSERT_NE(missions, nullptr);
  swing().CureularAngel = engine::Vec3(0, 1.0f, 0);
  swing().GetForce();
  swing().CureularAngel = engine::Vec3(0, 5.0f, 0);
  swing().GetForce();
  EXPECT_EQ(missions->MissionValues[GameDefine::PERFECT_TIMES], 1);
}

TEST_F(SwingTest, SweepTurnsTheArrowAlongTheCurve) {
  swing().ResetSwingController();
  const engine::AnimationCurve& curve = UICurve::GetCurve()->swingCurve;
  float timer = 0.0f;
  for (int step = 0; step < 130; ++step) {  // 2.6 s: past one whole cycle
    scene->runtime->Frame(0.02f);
    // The expected timer wraps before the curve is read and advances after it. This order matters:
    // the first step shows the curve at time 0, and a different order would put every expected
    // value one step off.
    if (timer >= 2.0f) timer -= 2.0f;
    const float expected = 22.0f * curve.Evaluate(timer * 0.5f);
    timer += 0.02f;
    ASSERT_NEAR(swing().CureularAngel.y, expected, 1e-3f) << "step " << step;
    // Euler angles may be read back in the range 0 to 360, so a yaw of -22 can appear as 338. The
    // signed difference from 0 brings it back to -22.
    const float shown = engine::math::DeltaAngle(0.0f, swing().ArrowTra()->LocalEulerAngles().y);
    ASSERT_NEAR(shown, expected, 1e-2f) << "step " << step;
  }
  // The timer is wrapped only at the start of the next step, so it may stand up to one step past 2
  // seconds.
  EXPECT_LT(swing().curTimer, 2.0f + 0.02f);
  EXPECT_TRUE(swing().isSwingNow);
}

TEST_F(SwingTest, TapFreezesTheArrowJudgesAndStartsTheRun) {
  std::vector<std::string> order;
  swing().EvaluateHandler.Add([&](EularEvaluation) { order.push_back("evaluate"); });
  swing().InputHandler.Add([&] { order.push_back("input"); });
  scene->runtime->RunFrames(20);
  Tap();
  scene->runtime->Frame(0.02f);
  const float frozen = swing().CureularAngel.y;
  EXPECT_FALSE(swing().isSwingNow);
  EXPECT_EQ(GameController::gameState, GameState::Run);
  // The judgement must reach its listeners before the input handlers run.
  EXPECT_EQ(order, (std::vector<std::string>{"evaluate", "input"}));
  auto kicks = scene->EventsOf("kick");
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_EQ(kicks[0]["evaluation"], swing().GetInputEvaluate() == EularEvaluation::Perfect ? "Perfect" : "Normal");
  EXPECT_NEAR(kicks[0]["yaw"].get<float>(), frozen, 1e-4f);
  // The logged angle is a whole number cut towards zero: a yaw of -7.8 is recorded as -7.
  bool angleLogged = false;
  for (const auto& e : scene->EventsOf("analytics"))
    if (e["title"] == "Play" && e["name"] == "PlayAngle")
      angleLogged = e["value"] == std::to_string(static_cast<int>(frozen));
  EXPECT_TRUE(angleLogged);
  // Frozen: further steps keep the yaw.
  scene->runtime->RunFrames(30);
  EXPECT_EQ(swing().CureularAngel.y, frozen);
}

// Two separate reasons to refuse a tap, tried one after the other. In both cases the sweep goes on
// and the game state stays Normal.
TEST_F(SwingTest, TapOverTheInterfaceOrOutOfTheNormalViewIsIgnored) {
  // A control in the middle of the screen, where the tap lands.
  engine::GameObject* control = engine::GameObject::Create("control", content::BuildInterfaceRoot());
  control->SetLayer(9);  // the interface layer
  control->AddComponent<engine::ui::UIWidget>()->SetSize(200, 200);
  control->AddComponent<engine::ui::UICollider>();
  // Confirms the control really covers the tapped point; otherwise the test would not be
  // exercising the interface check.
  ASSERT_TRUE(Tools::IsCurPointOverUI(engine::Vec2(240, 400)));
  Tap();
  scene->runtime->RunFrames(3);
  EXPECT_TRUE(swing().isSwingNow);
  EXPECT_EQ(GameController::gameState, GameState::Normal);
  // The control has to be gone before the second half, so that only the camera's view can be the
  // reason for refusing the tap.
  engine::Destroy(control);
  scene->runtime->RunFrames(1);
  EXPECT_FALSE(Tools::IsCurPointOverUI(engine::Vec2(240, 400)));

  fakes::Make<fakes::FakeFollowCamera>("Camera")->normal = false;
  Tap();
  scene->runtime->RunFrames(3);
  EXPECT_TRUE(swing().isSwingNow);
  EXPECT_EQ(GameController::gameState, GameState::Normal);
  EXPECT_TRUE(scene->EventsOf("kick").empty());
}

// With no judgement listener the input handlers are not called either and no kick is recorded, yet
// the sweep stops and the state moves to Run.
TEST_F(SwingTest, WithoutListenersTheTapStillStartsTheRunButJudgesNothing) {
  swing().EvaluateHandler.Clear();
  int inputs = 0;
  swing().InputHandler.Add([&] { ++inputs; });
  Tap();
  scene->runtime->Frame(0.02f);
  EXPECT_FALSE(swing().isSwingNow);
  EXPECT_EQ(GameController::gameState, GameState::Run);
  EXPECT_EQ(inputs, 0);
  EXPECT_TRUE(scene->EventsOf("kick").empty());
}

TEST_F(SwingTest, TapInAFrameWithoutAPhysicsStepIsKeptForTheNext) {
  // Runs a whole step first, so that the 2 ms frame after the tap falls short of another.
  scene->runtime->Frame(0.02f);
  Tap();
  // 2 ms: no physics step runs in this frame; the press must wait for the next step, not vanish.
  scene->runtime->Frame(0.002f);
  EXPECT_TRUE(swing().isSwingNow);
  scene->runtime->Frame(0.02f);
  EXPECT_FALSE(swing().isSwingNow);
  // The waiting press is used once, not once for each frame it was held over.
  EXPECT_EQ(scene->EventsOf("kick").size(), 1u);
}

TEST_F(SwingTest, ResetReturnsToTheStartOfTheSweep) {
  Tap();
  scene->runtime->RunFrames(5);
  ASSERT_FALSE(swing().isSwingNow);
  swing().ResetSwingController();
  EXPECT_TRUE(swing().isSwingNow);
  EXPECT_EQ(swing().curTimer, 0.0f);
  // After a reset the normalised value is -1 while the yaw is 0, so the two do not correspond
  // until the next step sets them from the start of the curve.
  EXPECT_EQ(swing().curNormalizedValue, -1.0f);
  EXPECT_EQ(swing().CureularAngel, engine::Vec3(0.0f));
  EXPECT_EQ(swing().ArrowTra()->LocalEulerAngles(), engine::Vec3(0.0f));
  scene->runtime->Frame(0.02f);
  EXPECT_NEAR(swing().curNormalizedValue, UICurve::GetCurve()->swingCurve.Evaluate(0.0f), 1e-6f);
}

TEST_F(SwingTest, ChangeArrowSwapsSkinsAndIgnoresTheShownOne) {
  ASSERT_EQ(swing().CurArrowIndex, 0);  // the profile's default skin
  engine::GameObject* first = swing().ArrowParentObj.Get();
  ASSERT_NE(first, nullptr);
  swing().ChangeArrow(0);
  EXPECT_EQ(swing().ArrowParentObj.Get(), first);
  // Choosing the skin already shown must not add a second one beside it.
  EXPECT_EQ(swing().transform().ChildCount(), 1);

  swing().ChangeArrow(3);
  engine::GameObject* third = swing().ArrowParentObj.Get();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Name(), "Arrow3");
  EXPECT_EQ(third->transform().Parent(), &swing().transform());
  EXPECT_EQ(third->transform().LocalPosition(), engine::Vec3(0.0f));
  EXPECT_EQ(swing().ArrowTra(), &third->GetComponent<ArrowItem>()->arrowtra->transform());
  // The old skin is hidden at once but leaves the controller only by the next frame, so it is
  // checked before that frame runs and the child count after it.
  EXPECT_FALSE(first->ActiveSelf());
  scene->runtime->RunFrames(1);
  EXPECT_EQ(swing().transform().ChildCount(), 1);

  engine::LogCapture log;
  // A skin that cannot be loaded is logged, and both the shown object and the index stay as they
  // were.
  swing().ChangeArrow(9);
  EXPECT_TRUE(log.Contains("not found file :Prefabs/Arrow/Arrow9"));
  EXPECT_EQ(swing().ArrowParentObj.Get(), third);
  EXPECT_EQ(swing().CurArrowIndex, 3);
}

TEST_F(SwingTest, SetObjectActiveHidesAndShowsTheWholeSkin) {
  swing().SetObjectActive(false);
  EXPECT_FALSE(swing().ArrowParentObj->ActiveSelf());
  // The turning part sits beneath the skin, so hiding the skin hides it through the hierarchy.
  EXPECT_FALSE(swing().ArrowTraObj->ActiveInHierarchy());
  swing().SetObjectActive(true);
  EXPECT_TRUE(swing().ArrowTraObj->ActiveInHierarchy());
}

TEST_F(SwingTest, EverySkinHasATurningPartWithAMesh) {
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* skin = engine::Resources::Instantiate("Prefabs/Arrow/Arrow" + std::to_string(i));
    ASSERT_NE(skin, nullptr) << i;
    ArrowItem* item = skin->GetComponent<ArrowItem>();
    ASSERT_NE(item, nullptr) << i;
    ASSERT_TRUE(item->arrowtra) << i;
    EXPECT_EQ(item->arrowtra->Name(), "arrowtra");
    auto* renderer = item->arrowtra->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(renderer->GetMesh()->TriangleCount(), 10) << i;
    // Lies flat on the ground and points down the road.
    const engine::Bounds b = renderer->GetMesh()->bounds;
    EXPECT_GT(b.Size().z, 1.5f) << i;
    EXPECT_LT(b.Size().y, 0.2f) << i;
    // The mesh begins ahead of its own origin, which is the point it turns about, so the arrow
    // swings round the tee and leaves the middle free.
    EXPECT_GT(b.Min().z, 0.1f) << i;
  }
}

}  // namespace
