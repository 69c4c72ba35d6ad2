// What the course's content holds: the loop's lengths, every roadside mission kind, cars, boards
// in three directions, spawn points, ball doors, side walls, clouds, templates and the sky; and
// the short loop at low quality.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "content/course/Course.h"
#include "engine/physics/Collider.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/ball/CheckOnCollision.h"
#include "game/course/CombinedDynamic.h"
#include "game/course/GameItemTool.h"
#include "game/course/ItemPosInfo.h"
#include "game/course/ItemsToolManager.h"
#include "game/course/RoadBoardItem.h"
#include "game/course/RoadManager.h"
#include "game/course/RoadPart.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::GameObject;

// Builds the real course inside a kick scene and inspects the resulting objects without kicking
// the ball. Each test calls Build before it uses the road; the quality option is set after the
// scene exists and before the course is built, as it decides how many pieces are laid. Two frames
// then run, after which pieces, spawn points and items can be read. The tests compare these with
// the content's length table and with the full and short loops.
class CourseContent : public ::testing::Test {
 protected:
  // The course of a fresh kick scene; `quality` is the launch option of that scene's runtime.
  void Build(const char* quality = nullptr) {
    scene = std::make_unique<balltest::KickScene>();
    if (quality) engine::LaunchOptions::Current().quality = quality;
    world = GameObject::Create("World", scene->runtime->Scenes().ActiveScene());
    // World and road are plain pointers that own nothing; they are usable only between Build and
    // TearDown.
    road = content::BuildCourse(world)->GetComponent<RoadManager>();
    scene->runtime->RunFrames(2);
  }
  void TearDown() override { scene.reset(); }
  std::unique_ptr<balltest::KickScene> scene;
  GameObject* world = nullptr;
  RoadManager* road = nullptr;
};

TEST_F(CourseContent, TheLoopsLengths) {
  const auto& l = content::kRoadPieceLengths;
  // The first three pieces make up the short loop, whose length the low-quality test expects as
  // the length of one turn.
  EXPECT_NEAR(l[0] + l[1] + l[2], 751.82f, 1e-3f);
  EXPECT_NEAR(std::accumulate(l.begin(), l.end(), 0.0f), 2444.5f, 1e-3f);
  Build();
  ASSERT_EQ(road->ROAD_TYPE, 10);
  // A piece starts where the one before it ends, so PieceZ(1) - PieceZ(0) must equal l[0]. The
  // tenth length has no following piece to measure against and is covered only by the sum above.
  for (int i = 1; i < 10; ++i)
    EXPECT_NEAR(road->PieceZ(i) - road->PieceZ(i - 1), l[static_cast<size_t>(i - 1)], 1e-3f) << i;
}

TEST_F(CourseContent, EveryPieceHasItsPartsAndTheWorldItsPieces) {
  Build();
  // Kinds and board directions are gathered over all ten pieces, since a single piece need not
  // hold every one.
  std::set<int> kinds;
  std::set<BoardType> boards;
  int spawnPoints = 0, carsOnSelf = 0, carsOnChild = 0;
  for (int i = 0; i < 10; ++i) {
    GameObject* piece = road->roadsTrans[static_cast<size_t>(i)].Get();
    ASSERT_NE(piece, nullptr);
    RoadPart* part = piece->GetComponent<RoadPart>();
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->CheckOnCollisionList.empty());
    EXPECT_FALSE(part->HideObjs.empty());
    for (auto& c : part->CheckOnCollisionList) kinds.insert(c->StateOption);
    for (auto* b : piece->GetComponentsInChildren<RoadBoardItem>(true)) boards.insert(b->CurType);
    spawnPoints += static_cast<int>(piece->GetComponentsInChildren<ItemPosInfo>(true).size());
    int doors = 0;
    for (auto* item : piece->GetComponentsInChildren<GameItemTool>(true))
      doors += item->CurItemType == GameItemTool::ItemType::BallDoor;
    EXPECT_EQ(doors, 1) << "piece " << i;
    // At full quality each piece has its detail object; the low-quality test expects these entries
    // to be null.
    EXPECT_NE(road->roadsPointsTrans[static_cast<size_t>(i)].Get(), nullptr);
    EXPECT_NE(piece->transform().Find("Near")->gameObject().GetComponent<CombinedDynamic>(), nullptr);
    // The two batch counts are added, so either group may have none as long as the other has some.
    EXPECT_GT(piece->transform().Find("Buildings")->gameObject().GetComponent<CombinedDynamic>()->BatchCount() +
                  piece->transform().Find("Near")->gameObject().GetComponent<CombinedDynamic>()->BatchCount(),
              0);
  }
  // Walks the mission kinds as a run of consecutive numbers, both ends included. A kind added
  // between these two must therefore also appear on the course.
  for (int kind = GameDefine::HIT_HOUSE; kind <= GameDefine::HIT_REMAIN; ++kind)
    EXPECT_TRUE(kinds.count(kind)) << GameDefine::MissionTypeName(kind);
  EXPECT_EQ(boards, (std::set<BoardType>{BoardType::forward, BoardType::left, BoardType::right}));
  // That is 24 points a piece, and it equals the range from which the coin indices are drawn, so
  // the full course uses that range exactly.
  EXPECT_EQ(spawnPoints, 240);
  for (GameObject* car : GameObject::FindGameObjectsWithTag("Cars")) {
    EXPECT_EQ(car->Layer(), Ball::CAR_LAYER);
    // The car's own collider is looked for first, so a car with one on itself and another on a
    // child counts only as the first form.
    if (car->GetComponent<engine::Collider>())
      ++carsOnSelf;
    else if (car->GetComponentInChildren<engine::Collider>(true))
      ++carsOnChild;
    else
      ADD_FAILURE() << "a car without a collider: " << car->Name();
  }
  // Both layouts must occur on the course, so that kicks meet cars hit directly and cars hit
  // through a child.
  EXPECT_GT(carsOnSelf, 0);
  EXPECT_GT(carsOnChild, 0);
}

TEST_F(CourseContent, WallsCloudsSkyAndTemplates) {
  Build();
  engine::Transform* border = road->transform().Find("Border");
  ASSERT_NE(border, nullptr);
  EXPECT_FLOAT_EQ(border->Find("Collider_L")->LocalPosition().x, -560.0f);
  EXPECT_FLOAT_EQ(border->Find("Collider_R")->LocalPosition().x, 560.0f);
  EXPECT_GE(road->moveCloudArray.size(), 8u);
  // Cloud heights may lie between 60 and 100, with a little slack for rounding.
  for (auto& cloud : road->moveCloudArray) EXPECT_NEAR(cloud->transform().LocalPosition().y, 80.0f, 20.0f + 1e-3f);
  std::shared_ptr<engine::Material> sky = engine::RenderSettings::skybox;
  ASSERT_TRUE(sky);
  // Compares the pointers: road and renderer must share one material, so that a change made
  // through the road shows in the sky.
  EXPECT_EQ(road->weatherMat, sky);
  for (const char* tex : {"_FrontTex", "_RightTex", "_BackTex"}) EXPECT_TRUE(sky->GetTexture(tex)) << tex;
  // For the spawn-point templates, the first and the last of the ten stand for the whole row.
  for (const char* path : {"Prefabs/MoneyItem", "Prefabs/JumpItem", "Prefabs/RoadsPoints/Road_0_point",
                           "Prefabs/RoadsPoints/Road_9_point"})
    EXPECT_NE(engine::Resources::FindTemplate(path), nullptr) << path;
  EXPECT_TRUE(road->BestObj);
  EXPECT_TRUE(road->FloorMaterial);
}

TEST_F(CourseContent, LowQualityLaysThreePiecesWithoutDetailObjects) {
  Build("low");
  EXPECT_EQ(road->ROAD_TYPE, 3);
  EXPECT_FLOAT_EQ(road->SUM_LENGTH_OF_ONE_TURN, 751.82f);
  // The three pieces are numbered 0 to 2, so Road_3 is the first that must be missing.
  EXPECT_EQ(GameObject::Find("Road_3"), nullptr);
  EXPECT_EQ(GameObject::Find("RoadPoint_0"), nullptr);
  for (auto& point : road->roadsPointsTrans) EXPECT_EQ(point.Get(), nullptr);
  // Only the kept pieces' spawn points registered, about 30 % of them with an item.
  auto* items = ItemsToolManager::Instance();
  ASSERT_NE(items, nullptr);
  // Three pieces with 24 points each give 72, the ceiling at one item a point. At about 30 %, some
  // 22 would be usual.
  EXPECT_LE(items->GroundItemList.size(), 72u);
  for (auto& item : items->GroundItemList) EXPECT_TRUE(item);
}

}  // namespace
