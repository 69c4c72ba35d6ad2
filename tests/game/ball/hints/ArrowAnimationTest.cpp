// The upgrade tutorial's hint arrows: half a path apart, rising and fading, frozen once the ball
// has flown past z = 20.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "game/ball/ArrowAnimation.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::Vec3;

// Drives a looping pair of arrows through the scene's own frames and reads back their heights and
// alphas. The expected numbers describe a path 8 units high climbed at 4 units a second, with
// alpha falling from 0.6 at the bottom towards zero at the top. The scene must be built before the
// arrows, because its constructor makes the runtime they live in. Each test calls StartAnimation
// first, and the last two then check that frames pass without moving a stopped arrow.
class HintArrowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<balltest::KickScene>();
    hints = content::BuildHintArrows()->GetComponent<ArrowAnimation>();
  }
  void TearDown() override { scene.reset(); }
  float Height(int i) const { return hints->transArray[static_cast<size_t>(i)]->LocalPosition().y; }
  float Alpha(int i) const { return hints->matsArray[static_cast<size_t>(i)]->GetColor("_Color").a; }
  std::unique_ptr<balltest::KickScene> scene;
  ArrowAnimation* hints = nullptr;
};

TEST_F(HintArrowsTest, ArrowsStartHalfAPathApartAndFadeAsTheyRise) {
  ASSERT_EQ(ArrowAnimation::Instance(), hints);
  ASSERT_EQ(hints->transArray.size(), 2u);
  hints->StartAnimation();
  EXPECT_FLOAT_EQ(Height(0), 0.0f);
  EXPECT_FLOAT_EQ(Height(1), 4.0f);
  EXPECT_FLOAT_EQ(Alpha(0), 0.6f);
  EXPECT_FLOAT_EQ(Alpha(1), 0.3f);
  // Each material is the arrow's own.
  EXPECT_NE(hints->matsArray[0], hints->matsArray[1]);
  // At 4 units a second, half a second adds 2 to each height: 0 becomes 2 and 4 becomes 6.
  for (int i = 0; i < 30; ++i) scene->runtime->Frame(1.0f / 60.0f);  // 0.5 s
  EXPECT_NEAR(Height(0), 2.0f, 0.05f);
  EXPECT_NEAR(Height(1), 6.0f, 0.05f);
  EXPECT_NEAR(Alpha(1), 0.6f * (1.0f - Height(1) / 8.0f), 1e-5f);
  // The 75 frames so far carry arrow 1 to 4 + 5 = 9, which wraps at 8 to 1.
  for (int i = 0; i < 45; ++i) scene->runtime->Frame(1.0f / 60.0f);  // 1.25 s: arrow 1 wrapped
  EXPECT_NEAR(Height(1), 1.0f, 0.05f);
}

TEST_F(HintArrowsTest, ArrowsFreezeOnceTheBallHasPassedTwentyMetres) {
  hints->StartAnimation();
  scene->runtime->RunFrames(10);
  // z = 25 lies beyond the limit of 20, so the frames that follow must stop the arrows.
  scene->ball->transform().SetPosition(Vec3(0, 5, 25));
  scene->runtime->RunFrames(2);
  EXPECT_FALSE(hints->IsAnimating());
  const float frozen = Height(0);
  scene->runtime->RunFrames(30);
  EXPECT_EQ(Height(0), frozen);
  // The next reset restarts them from the start of their paths.
  scene->ball->ResetBallState();
  hints->StartAnimation();
  EXPECT_FLOAT_EQ(Height(0), 0.0f);
  scene->runtime->RunFrames(5);
  EXPECT_GT(Height(0), 0.0f);
}

TEST_F(HintArrowsTest, StopHoldsTheArrowsWhereTheyAre) {
  hints->StartAnimation();
  scene->runtime->RunFrames(12);
  hints->StopAnimation();
  EXPECT_TRUE(hints->isStop);
  const float held = Height(1);
  scene->runtime->RunFrames(20);
  EXPECT_EQ(Height(1), held);
}

}  // namespace
