/*
 * Shakes a camera and checks how far it strays, how it ends and whether the path repeats. SetUp
 * fixes the random seed and the rest position before a shake is made, so a recorded path depends
 * on nothing else. Record then steps the frames and turns positions into offsets from rest, which
 * the tests compare by length, by window or as whole paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class ShakeTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Random::InitState(7);
    camera = GameObject::Create("Camera_Parent");
    camera->transform().SetLocalPosition(Vec3(0, 24, -10));
  }
  Transform& tr() { return camera->transform(); }
  // Offsets from the rest position, one a frame, for `frames` frames.
  std::vector<Vec3> Record(int frames) {
    std::vector<Vec3> path;
    for (int i = 0; i < frames; ++i) {
      Frames();
      path.push_back(tr().LocalPosition() - rest);
    }
    return path;
  }

  GameObject* camera = nullptr;
  const Vec3 rest{0, 24, -10};
};

TEST_F(ShakeTest, StaysWithinItsStrengthAndEndsExactlyWhereItStarted) {
  // The 70 recorded frames are about 1.17 s at 60 a second, so the tail of the path lies after the
  // one-second shake.
  Tween::ShakePosition(tr(), 1.0f, 0.4f, 40, 90.0f, true);
  std::vector<Vec3> path = Record(70);
  float largest = 0.0f;
  for (const Vec3& offset : path) largest = std::max(largest, glm::length(offset));
  EXPECT_GT(largest, 0.1f);  // it does shake
  EXPECT_LE(largest, 0.4f + 1e-4f);
  EXPECT_EQ(tr().LocalPosition(), rest);
}

TEST_F(ShakeTest, FadeOutShrinksTheMovesTowardsTheEnd) {
  auto spread = [](const std::vector<Vec3>& path, size_t from, size_t to) {
    float m = 0.0f;
    for (size_t i = from; i < to; ++i) m = std::max(m, glm::length(path[i]));
    return m;
  };
  Tween::ShakePosition(tr(), 2.0f, 1.0f, 20, 90.0f, true).SetEase(Ease::Linear);
  std::vector<Vec3> faded = Record(120);
  EXPECT_LT(spread(faded, 96, 120), 0.5f * spread(faded, 0, 24));

  Tween::ShakePosition(tr(), 2.0f, 1.0f, 20, 90.0f, false).SetEase(Ease::Linear);
  std::vector<Vec3> steady = Record(120);
  // The window stops at 114, short of the last frames, because even an unfaded shake has to travel
  // back to rest.
  EXPECT_GT(spread(steady, 96, 114), 0.5f);
}

TEST_F(ShakeTest, SameSeedSamePathAndRestartReplaysIt) {
  TweenHandle shake = Tween::ShakePosition(tr(), 0.5f, 0.4f, 40, 90.0f, true).SetAutoKill(false);
  std::vector<Vec3> first = Record(30);
  // The seed is not set again here, so equal paths mean that Restart reuses the first offsets and
  // draws no new ones.
  shake.Restart();
  std::vector<Vec3> replay = Record(30);
  EXPECT_EQ(first, replay);

  // A fresh runtime with the same seed shakes the same way.
  runtime.reset();
  runtime = std::make_unique<Runtime>();
  Random::InitState(7);
  camera = GameObject::Create("Camera_Parent");
  tr().SetLocalPosition(rest);
  Tween::ShakePosition(tr(), 0.5f, 0.4f, 40, 90.0f, true);
  EXPECT_EQ(Record(30), first);
}

TEST_F(ShakeTest, PreparedPausedShakePlaysFromTheStartWithItsDelay) {
  TweenHandle shake = Tween::ShakePosition(tr(), 1.0f, 0.4f, 40, 90.0f, true).SetDelay(0.1f).SetAutoKill(false).Pause();
  Frames(30);
  EXPECT_EQ(tr().LocalPosition(), rest);
  shake.Restart();
  // Five frames are 0.083 s of the 0.1 s delay; the next five reach 0.167 s, inside the shake.
  Frames(5);  // still inside the delay
  EXPECT_EQ(tr().LocalPosition(), rest);
  Frames(5);
  EXPECT_NE(tr().LocalPosition(), rest);
  Frames(70);
  EXPECT_EQ(tr().LocalPosition(), rest);
  EXPECT_TRUE(shake.IsActive());
}

TEST_F(ShakeTest, ZeroRandomnessGoesBackAndForthOnOneLine) {
  Tween::ShakePosition(tr(), 1.0f, Vec3(1.0f, 0.0f, 0.0f), 10, 0.0f, false);
  for (const Vec3& offset : Record(60)) {
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_EQ(offset.z, 0.0f);
  }
}

}  // namespace
