// Twenty kicks down the real course, headless: cars are smashed, bouncer pads and road boards
// throw the ball, coins are picked up, and each kick's mission counters match what happened and
// reach the profile when the kick is folded in.
#include <gtest/gtest.h>

#include <memory>

#include "content/camera/CameraRig.h"
#include "content/course/Course.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/course/ItemsToolManager.h"
#include "game/course/RoadManager.h"
#include "game/presentation/CameraController.h"
#include "game/progression/MissionManager.h"
#include "tests/game/ball/support/BallScene.h"

namespace {
TEST(CourseKicks, TwentyKicksMeetCarsPadsBoardsAndCoins) {
  balltest::KickScene scene(21);
  engine::LogCapture log;
  scene.ground.root->SetActive(false);  // the course's own hill, floors and walls carry the ball
  engine::Scene& active = scene.runtime->Scenes().ActiveScene();
  engine::GameObject* world = engine::GameObject::Create("World", active);
  content::BuildCourse(world);
  CameraController* cam = content::BuildCameraRig(active)->GetComponent<CameraController>();
  scene.runtime->RunFrames(2);
  ItemsToolManager* items = ItemsToolManager::Instance();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->GroundItemList.size(), 10u * content::kSpawnPointsPerPiece);
  EXPECT_EQ(items->MoneyItemCount, 84);
  MissionManager* missions = scene.game->CurMissionManager.Get();
  const int kinds[] = {GameDefine::DESTROY_CAR, GameDefine::HIT_TRAMP, GameDefine::ONCE_HIT_TRAMP};

  int cars = 0, pads = 0, coins = 0, boards = 0, landed = 0;
  for (int kick = 0; kick < 20; ++kick) {
    const size_t goldBefore = scene.EventsOf("gold").size();
    const size_t analyticsBefore = scene.EventsOf("analytics").size();
    const int boardsBefore = log.Count("Road board jump");
    std::array<int, GameDefine::COUNT> profileBefore{};
    for (int k : kinds) profileBefore[static_cast<size_t>(k)] = PlayerPrefsManager::GetMissionValue(k);

    // Every other kick near the middle of the arrow's sweep (Perfect: the ball flies through
    // cars and smashes them), the others spread round it, where players aim.
    const float sweep =
        kick % 2 == 0 ? 0.01f * static_cast<float>(kick / 2 - 5) : -0.35f + 0.035f * static_cast<float>(kick);
    scene.FreezeSweepAt(sweep);
    scene.runtime->RunFrames(1);  // the kick's wind-up: a frame in Run with the ball still on the tee
    cam->ChangeStateToFollow();
    const auto landing = scene.KickAndLand(240.0f);
    if (landing) ++landed;

    int pickups = 0;
    for (size_t i = goldBefore; i < scene.EventsOf("gold").size(); ++i)
      pickups += scene.EventsOf("gold")[i]["source"] == "pickup";
    const int kickCars = missions->MissionValues[GameDefine::DESTROY_CAR];
    const int kickPads = missions->MissionValues[GameDefine::HIT_TRAMP];
    EXPECT_EQ(kickCars, static_cast<int>(scene.ball->movedCars.size())) << "kick " << kick;
    EXPECT_EQ(missions->MissionValues[GameDefine::ONCE_HIT_TRAMP], kickPads);
    // Every ground coin and pad taken is in the stream as an item event naming its road piece.
    int itemEvents = 0;
    const auto analytics = scene.EventsOf("analytics");
    for (size_t i = analyticsBefore; i < analytics.size(); ++i)
      if (analytics[i]["title"] == "ItemTools") {
        ++itemEvents;
        EXPECT_EQ(analytics[i]["name"].get<std::string>().rfind("Road_", 0), 0u);
      }
    EXPECT_GE(itemEvents, kickPads) << "kick " << kick;
    cars += kickCars;
    pads += kickPads;
    coins += pickups;
    boards += log.Count("Road board jump") - boardsBefore;

    // The kick is folded into the profile, then the world goes back for the next one.
    missions->reset();
    for (int k : kinds) {
      const int counted = k == GameDefine::DESTROY_CAR ? kickCars : kickPads;
      const int before = profileBefore[static_cast<size_t>(k)];
      // The most pad hits of one kick is kept; the others add up.
      const int expected = k == GameDefine::ONCE_HIT_TRAMP ? std::max(before, counted) : before + counted;
      EXPECT_EQ(PlayerPrefsManager::GetMissionValue(k), expected) << GameDefine::MissionTypeName(k) << " kick " << kick;
    }
    scene.ball->ResetCars();
    scene.game->GameReset(false);  // ball, camera, swing, road and items, as after a result
    scene.runtime->RunFrames(2);
  }
  EXPECT_EQ(landed, 20);
  EXPECT_GT(cars, 0) << "smashed cars";
  EXPECT_GT(pads, 0) << "bouncer hits";
  EXPECT_GT(boards, 0) << "board jumps";
  EXPECT_GT(coins, 0) << "coins";
  std::printf("20 kicks: %d cars, %d pads, %d board jumps, %d coins\n", cars, pads, boards, coins);
}

}  // namespace
