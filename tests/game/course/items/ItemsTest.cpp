// Pick-ups: spawn-point registration and the coin draw, taking items, bringing them back, the
// reshuffle, the air coins along a kick's predicted path, and the road boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/LaunchOptions.h"
#include "game/course/GameItemTool.h"
#include "game/course/ItemPosInfo.h"
#include "game/course/ItemsToolManager.h"
#include "game/course/RoadBoardItem.h"
#include "game/progression/MissionManager.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using Type = GameItemTool::ItemType;

// Drives ground items, air coins and road boards against a scene with a real ball, but without
// waiting for contacts. The fixture wires a spawner to that ball; spawn points are then laid, one
// frame registers them, and items are handed out. Tests call the item's trigger method themselves
// with the ball's collider and read the result from the spawner's lists, the mission counters and
// the event stream. Order matters: quality, random seed and coin list must be set before the
// points register, and the ball must be put in flight before an item is taken.
class Items : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<balltest::KickScene>();
    GameObject* object = GameObject::Create("ItemsToolManager");
    spawner = object->AddComponent<ItemsToolManager>();
    air = GameObject::Create("Air", object);
    spawner->AirParentTra.Reset(air);
    spawner->ballObject.Reset(scene->ballObject);
  }
  void TearDown() override {
    scene.reset();
    // The low-quality test sets this option, so it is cleared here and no test leaves an override
    // behind.
    engine::LaunchOptions::Current().quality.reset();
  }

  // `count` spawn points along +z under a road piece, registered on the next frame.
  void Points(int count, float spacing = 10.0f) {
    // The piece stays at the origin, so local and world z agree: with the default spacing, point 3
    // stands at 100 + 10 * 3 = 130.
    GameObject* piece = GameObject::Create("Road_7");
    for (int i = 0; i < count; ++i) {
      GameObject* p = GameObject::Create("Point_" + std::to_string(i), piece);
      p->transform().SetLocalPosition({0, 0, 100.0f + spacing * static_cast<float>(i)});
      p->AddComponent<ItemPosInfo>();
    }
    // The item lists are filled only during this frame, so anything that steers the draw has to be
    // set before this helper is called.
    scene->runtime->RunFrames(1);
  }
  // Counts by kind alone. Taken items stay in the list while hidden, so they are counted too.
  int CountOf(Type type) const {
    int n = 0;
    for (auto& item : spawner->GroundItemList) n += item->CurItemType == type;
    return n;
  }
  // Reads the running kick's counters held by the manager, not the totals saved in the profile.
  int Missions(GameDefine::MISSIONTYPE type) const { return scene->game->CurMissionManager->MissionValues[type]; }
  // Puts the ball in flight without stepping the physics, so position and velocity stay exactly as
  // given until the test acts. The stop flag has to be cleared, because items ignore a ball marked
  // as stopped.
  void Fly(Vec3 at = {0, 5, 0}, Vec3 v = {0, 5, 40}) {
    scene->ball->IsBallStopFlag = false;
    scene->ball->ballRigid->SetKinematic(false);
    scene->ball->transform().SetPosition(at);
    scene->ball->ballRigid->SetVelocity(v);
  }
  engine::Collider* BallCollider() const { return scene->ball->curSphereCol.Get(); }

  std::unique_ptr<balltest::KickScene> scene;
  // Not owned here; SetUp makes a new one for each test.
  ItemsToolManager* spawner = nullptr;
  GameObject* air = nullptr;
};

TEST_F(Items, EveryPointGetsAnItemFromMediumQuality) {
  Points(50);
  EXPECT_EQ(spawner->GroundPointList.size(), 50u);
  EXPECT_EQ(spawner->GroundItemList.size(), 50u);
  // The split between the kinds depends on the draw, but the two counts must add up to the number
  // of points.
  EXPECT_EQ(spawner->MoneyItemCount + spawner->JumpItemCount, 50);
  for (auto& item : spawner->GroundItemList) {
    // An item is a child of its point, so a zero local position means it sits exactly on the
    // point.
    EXPECT_EQ(item->transform().LocalPosition(), Vec3(0.0f));
    EXPECT_TRUE(item->TriggerCollider);
  }
}

TEST_F(Items, AboutThirtyPercentOfThePointsGetAnItemOnWeakDevices) {
  engine::LaunchOptions::Current().quality = "low";
  // A fixed seed makes the draw repeatable, so the bounds below cannot fail by chance from run to
  // run.
  engine::Random::InitState(99);
  Points(400, 1.0f);
  const size_t n = spawner->GroundItemList.size();
  // The expected number is 0.3 * 400 = 120. The bounds leave 30 either way, about three standard
  // deviations, since one is roughly 9.
  EXPECT_GT(n, 90u);
  EXPECT_LT(n, 150u);
  // A point passed over stays empty.
  int empty = 0;
  // A point without a child got no item. If 120 items were made, 280 points must be empty; a match
  // also shows that no two items share a point.
  for (GameObject* p = GameObject::Find("Road_7"); auto* t : p->transform().Children()) empty += t->ChildCount() == 0;
  EXPECT_EQ(static_cast<size_t>(empty), 400u - n);
}

TEST_F(Items, EightyFourCoinIndicesAmongTheFirst240AndPadsAfterThem) {
  // Twenty points more than the coin draw covers: indices 240 to 259 can never be coins, so they
  // must all become pads.
  Points(260, 2.0f);
  const auto& coins = spawner->MoneyPointNumList;
  ASSERT_EQ(coins.size(), 84u);
  // Sorted order is relied on below: front and back are read as the smallest and largest index,
  // and the binary search needs it.
  EXPECT_TRUE(std::is_sorted(coins.begin(), coins.end()));
  EXPECT_EQ(std::set<int>(coins.begin(), coins.end()).size(), 84u);
  EXPECT_GE(coins.front(), 0);
  EXPECT_LT(coins.back(), 240);
  EXPECT_EQ(spawner->MoneyItemCount, 84);
  EXPECT_EQ(spawner->JumpItemCount, 260 - 84);
  // At this quality no point is passed over, so item i belongs to point i and its index can be
  // looked up in the coin list directly.
  for (size_t i = 0; i < spawner->GroundItemList.size(); ++i) {
    const bool coin = std::binary_search(coins.begin(), coins.end(), static_cast<int>(i));
    EXPECT_EQ(spawner->GroundItemList[i]->CurItemType, coin ? Type::Gold : Type::Bouncer) << i;
  }
}

TEST_F(Items, AListFilledInTheSceneIsKept) {
  // A list that is not empty when the points register suppresses the random draw. Of points 0 to
  // 3, only 1 and 2 become coins.
  spawner->MoneyPointNumList = {1, 2};
  Points(4);
  EXPECT_EQ(spawner->MoneyPointNumList, (std::vector<int>{1, 2}));
  EXPECT_EQ(CountOf(Type::Gold), 2);
  EXPECT_EQ(spawner->GroundItemList[1]->CurItemType, Type::Gold);
}

TEST_F(Items, TakingACoinPaysHidesAndRecordsIt) {
  // Fixes the kinds: item 0 is a coin and item 1 a pad, whatever the random state.
  spawner->MoneyPointNumList = {0};
  Points(2);
  GameItemTool* coin = spawner->GroundItemList[0].Get();
  GameItemTool* pad = spawner->GroundItemList[1].Get();
  const int64_t gold = PlayerPrefsManager::Gold();
  Fly();
  coin->OnItemFunc(BallCollider());
  EXPECT_FALSE(coin->gameObject().ActiveSelf());
  EXPECT_FALSE(coin->TriggerCollider->Enabled());
  EXPECT_GT(PlayerPrefsManager::Gold(), gold);
  pad->OnItemFunc(BallCollider());
  EXPECT_FALSE(pad->gameObject().ActiveSelf());
  EXPECT_EQ(Missions(GameDefine::HIT_TRAMP), 1);
  EXPECT_EQ(Missions(GameDefine::ONCE_HIT_TRAMP), 1);
  // Both kinds go to the same list of taken items, from which they can be brought back later.
  EXPECT_EQ(spawner->DisableGroundItemList.size(), 2u);
  // An item item analytics event names the piece and the point.
  bool logged = false;
  // Searches the whole event as text, so the piece's name may stand in any of its fields.
  for (const auto& e : scene->EventsOf("analytics")) logged |= e.dump().find("Road_7") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(Items, NothingHappensToABallAtRest) {
  Points(1);
  GameItemTool* item = spawner->GroundItemList[0].Get();
  Fly();
  // Set after Fly, so the ball is otherwise as in flight and the flag alone must block the
  // pick-up.
  scene->ball->IsBallStopFlag = true;
  item->OnItemFunc(BallCollider());
  EXPECT_TRUE(item->gameObject().ActiveSelf());
  EXPECT_TRUE(spawner->DisableGroundItemList.empty());
}

TEST_F(Items, ABallDoorCountsEachPassAndStaysUp) {
  GameObject* door = GameObject::Create("BallDoor");
  auto* item = door->AddComponent<GameItemTool>();
  // The door is made by hand, not by the spawner, so its kind has to be set here.
  item->CurItemType = Type::BallDoor;
  Fly();
  item->OnItemFunc(BallCollider());
  item->OnItemFunc(BallCollider());
  EXPECT_EQ(Missions(GameDefine::CROSS_GOALPOSTS), 2);
  // One door, two entries: each pass adds it to the list again, even though it is never hidden.
  EXPECT_EQ(spawner->DisableGroundItemList.size(), 2u);
  EXPECT_TRUE(door->ActiveSelf());
}

TEST_F(Items, TakenItemsComeBackOnlyWhenAheadOfTheBall) {
  Points(3, 100.0f);  // z 100, 200, 300
  // With the ball at z 250, only the item at 300 is ahead. Those at 100 and 200 must stay hidden
  // and stay listed for a later call.
  Fly({0, 5, 250});
  for (auto& item : spawner->GroundItemList) item->OnItemFunc(BallCollider());
  spawner->EnableDisGroundItem();
  EXPECT_FALSE(spawner->GroundItemList[0]->gameObject().ActiveSelf());
  EXPECT_FALSE(spawner->GroundItemList[1]->gameObject().ActiveSelf());
  EXPECT_TRUE(spawner->GroundItemList[2]->gameObject().ActiveSelf());
  EXPECT_EQ(spawner->DisableGroundItemList.size(), 2u);
  // The piece moves a loop ahead: its items are ahead of the ball again.
  GameObject::Find("Road_7")->transform().SetLocalPosition({0, 0, 2444.5f});
  spawner->EnableDisGroundItem();
  EXPECT_TRUE(spawner->GroundItemList[0]->gameObject().ActiveSelf());
  EXPECT_TRUE(spawner->DisableGroundItemList.empty());
}

TEST_F(Items, TheReshuffleKeepsTheCountsAndBringsBackTakenItems) {
  Points(60);
  // Remembers which kind stood on which point, keyed by the point and not the item, because the
  // reshuffle moves items between points.
  std::map<engine::Transform*, Type> before;
  for (auto& item : spawner->GroundItemList) before[item->transform().Parent()] = item->CurItemType;
  Fly();
  spawner->GroundItemList[3]->OnItemFunc(BallCollider());
  const int coins = CountOf(Type::Gold);
  spawner->Reset();
  EXPECT_EQ(CountOf(Type::Gold), coins);
  EXPECT_TRUE(spawner->DisableGroundItemList.empty());
  int moved = 0;
  std::set<engine::Transform*> points;
  for (auto& item : spawner->GroundItemList) {
    EXPECT_TRUE(item->gameObject().ActiveSelf());
    EXPECT_EQ(item->transform().LocalPosition(), Vec3(0.0f));
    points.insert(item->transform().Parent());
    // Counts points whose kind changed. A coin replaced by another coin does not count.
    moved += before[item->transform().Parent()] != item->CurItemType;
  }
  EXPECT_EQ(points.size(), 60u);  // one item a point
  EXPECT_GT(moved, 0);
}

TEST_F(Items, AReshuffleOfOneKindChangesNothing) {
  spawner->MoneyPointNumList = {1000};  // no index in range: all pads
  Points(10);
  std::vector<engine::Transform*> parents;
  for (auto& item : spawner->GroundItemList) parents.push_back(item->transform().Parent());
  Fly();
  spawner->GroundItemList[0]->OnItemFunc(BallCollider());
  // Calls the ground reshuffle directly. With a single kind there is nothing to swap, yet the
  // taken item must still come back.
  spawner->RefreshGroundItems();
  for (size_t i = 0; i < parents.size(); ++i) EXPECT_EQ(spawner->GroundItemList[i]->transform().Parent(), parents[i]);
  EXPECT_TRUE(spawner->GroundItemList[0]->gameObject().ActiveSelf());
  EXPECT_TRUE(spawner->DisableGroundItemList.empty());
}

// The air coins of a kick with force F from the tee.
class AirCoins : public Items {
 protected:
  // Runs only the prediction; the ball itself never leaves the tee. Judgement and drag are set
  // first, because the coin spacing depends on one and the predicted path on the other. Returns
  // the positions of the visible coins in pool order.
  std::vector<Vec3> Kick(Vec3 force, EularEvaluation judgement) {
    engine::Rigidbody& body = *scene->ball->ballRigid;
    scene->ball->curEvaluation = judgement;
    body.SetDrag(0.2f);
    spawner->SimulateAirItemPath(body, force);
    std::vector<Vec3> out;
    for (auto& coin : spawner->AirItemList)
      if (coin->gameObject().ActiveSelf()) out.push_back(coin->transform().Position());
    return out;
  }
};

TEST_F(AirCoins, CoinsFollowThePathAtTheirSpacing) {
  const Vec3 p0 = scene->ball->transform().Position();
  for (EularEvaluation e : {EularEvaluation::Normal, EularEvaluation::Perfect}) {
    const auto coins = Kick({0, 30000, 60000}, e);
    ASSERT_FALSE(coins.empty());
    EXPECT_LE(coins.size(), 6u);
    // A Perfect kick may place its coins twice as densely as a Normal one.
    const float minSpacing = e == EularEvaluation::Perfect ? 125.0f : 250.0f;
    // Starting from the tee holds the first coin to the minimum spacing as well.
    Vec3 last = p0;
    for (size_t i = 0; i < coins.size(); ++i) {
      EXPECT_GE(glm::length(coins[i] - p0), 100.0f);
      EXPECT_GE(coins[i].y, 15.0f);
      EXPECT_GE(glm::length(coins[i] - last), minSpacing - 1e-3f);
      // Coins are named by pool index, and the visible ones fill the pool from its front, so
      // coins[i] is pool entry i.
      EXPECT_EQ(spawner->AirItemList[i]->gameObject().Name(), std::to_string(i));
      EXPECT_EQ(spawner->AirItemList[i]->CurItemType, Type::AirGold);
      EXPECT_EQ(spawner->AirItemList[i]->transform().Parent(), &air->transform());
      last = coins[i];
    }
  }
  // The pool is reused: never more than six coins.
  EXPECT_LE(spawner->AirItemList.size(), 6u);
}

TEST_F(AirCoins, ALongFlightSpacesCoinsBySixthsOfItsLength) {
  const Vec3 force(0, 60000, 300000);
  const auto coins = Kick(force, EularEvaluation::Perfect);
  ASSERT_GE(coins.size(), 2u);
  // The landing point of the predicted path, stepped as the flight is.
  engine::Rigidbody& body = *scene->ball->ballRigid;
  const float t = engine::Time::FixedDeltaTime();
  // Share of the step kept after drag: a 0.02 s step with drag 0.2 would give 1 - 0.004 = 0.996.
  const float k = 1.0f - t * body.Drag();
  const Vec3 a = engine::Physics::Gravity() * t * t * k;
  const Vec3 p0 = body.transform().Position();
  // Works in metres per step, not metres per second: force / mass * t is the starting speed, and
  // the second t turns it into the first step's displacement.
  Vec3 s = force / body.Mass() * t * t, p = p0;
  // Updates the step before adding it to the position, and stops at the first point below y 0. The
  // cap on steps ends the loop even if the path never comes down.
  for (int i = 0; i < 10000 && p.y >= 0.0f; ++i) p += (s = s * k + a);
  // Leaves out the first 100 m, where no coin may stand, and shares the rest among six: a 1300 m
  // flight gives (1300 - 100) / 6 = 200 m.
  const float spacing = (glm::length(p - p0) - 100.0f) / 6.0f;
  ASSERT_GT(spacing, 125.0f) << "the flight must be long enough for the length rule";
  EXPECT_GE(glm::length(coins[0] - p0), spacing - 1e-2f);
  for (size_t i = 1; i < coins.size(); ++i) EXPECT_GE(glm::length(coins[i] - coins[i - 1]), spacing - 1e-2f);
}

TEST_F(AirCoins, ALowOrShortKickPlacesNoCoin) {
  EXPECT_TRUE(Kick({0, 500, 30000}, EularEvaluation::Normal).empty());  // never above 15 m
  EXPECT_TRUE(Kick({0, 8000, 1000}, EularEvaluation::Normal).empty());  // lands within 100 m
}

TEST_F(AirCoins, ANewKickHidesTheLastKicksCoinsAndResetHidesThemAll) {
  ASSERT_FALSE(Kick({0, 30000, 60000}, EularEvaluation::Normal).empty());
  // Kick returns every visible coin, so an empty result also proves that the previous kick's coins
  // were hidden.
  EXPECT_TRUE(Kick({0, 500, 30000}, EularEvaluation::Normal).empty());
  // Places coins again, so that Reset has something to hide.
  ASSERT_FALSE(Kick({0, 30000, 60000}, EularEvaluation::Normal).empty());
  spawner->Reset();
  for (auto& coin : spawner->AirItemList) EXPECT_FALSE(coin->gameObject().ActiveSelf());
}

TEST_F(AirCoins, TheKickReachesThePlacementThroughTheServiceTheSpawnerProvides) {
  // The spawner is reachable through the PickUps interface, so a caller needs no pointer to it.
  ASSERT_EQ(engine::Service<PickUps>(), static_cast<PickUps*>(spawner));
  engine::Service<PickUps>()->SimulateAirItemPath(*scene->ball->ballRigid, {0, 30000, 60000});
  EXPECT_FALSE(spawner->AirItemList.empty());
}

// Road boards: the direction test and the 60 % jump.
class Boards : public Items {
 protected:
  RoadBoardItem* Board(BoardType type) {
    auto* board = GameObject::Create("RoadBoard")->AddComponent<RoadBoardItem>();
    board->CurType = type;
    // The ball is wired by hand, which is why the tests can pass a null collider to the board.
    board->ball.Reset(scene->ball);
    return board;
  }
};

TEST_F(Boards, DirectionTest) {
  struct Case {
    BoardType type;
    Vec3 v;
    bool canUse;
  } cases[] = {
      {BoardType::left, {12, 0, 5}, true},      {BoardType::left, {-12, 0, 5}, false},
      {BoardType::right, {-12, 0, 5}, true},    {BoardType::right, {12, 0, 5}, false},
      {BoardType::forward, {0, -3, 10}, false}, {BoardType::forward, {0, -3, 10.5f}, true},
      {BoardType::left, {10, 0, 5}, false},
  };
  // The limits are strict: a left board refuses a sideways speed of exactly 10 and a forward board
  // a speed of 10, while 10.5 passes. A right board mirrors the left one.
  for (const Case& c : cases) {
    RoadBoardItem* board = Board(c.type);
    Fly({0, 5, 0}, c.v);
    EXPECT_EQ(board->CanUseFunc(), c.canUse) << static_cast<int>(c.type) << " v " << c.v.x << "," << c.v.z;
  }
  RoadBoardItem* board = Board(BoardType::forward);
  Fly({0, 5, 0}, {0, 0, 30});
  // The speed of 30 is well above the limit, so only the stop flag can make the board refuse.
  scene->ball->IsBallStopFlag = true;
  EXPECT_FALSE(board->CanUseFunc());
}

TEST_F(Boards, APassingBoardThrowsTheBallUpInSixtyPercentOfEntries) {
  engine::Random::InitState(5);
  RoadBoardItem* forward = Board(BoardType::forward);
  int jumps = 0;
  constexpr int kEntries = 600;
  for (int i = 0; i < kEntries; ++i) {
    // Restores the falling velocity for each entry; otherwise the rise from an earlier jump would
    // be counted again.
    Fly({0, 5, 0}, {0, -3, 10.5f});
    forward->OnItemFunc(nullptr);
    jumps += scene->ball->ballRigid->Velocity().y > 0.0f;  // the jump turns the fall into a rise
  }
  // Sixty percent of 600 is 360, and the bounds of 300 and 420 lie about five standard deviations
  // away.
  EXPECT_GT(jumps, kEntries * 50 / 100);
  EXPECT_LT(jumps, kEntries * 70 / 100);
  // A left board never acts on a ball going back down the road.
  RoadBoardItem* left = Board(BoardType::left);
  // The sideways speed alone would pass the direction test, so the negative z must block it. Fifty
  // tries rule out luck: a 60 % jump would almost surely show at least once.
  for (int i = 0; i < 50; ++i) {
    Fly({0, 5, 0}, {12, -3, -1});
    left->OnItemFunc(nullptr);
    EXPECT_FLOAT_EQ(scene->ball->ballRigid->Velocity().y, -3.0f);
  }
}

}  // namespace
