// The road builder: the window of pieces that follows the ball, the look-ahead move, detail
// objects, the floor's bounciness, the record flag at reset, low quality, and the road parts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FakeServices.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/Resources.h"
#include "game/ball/CheckOnCollision.h"
#include "game/course/BestFlagObj.h"
#include "game/course/RoadManager.h"
#include "game/course/RoadPart.h"
#include "game/course/WorldLabel.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kPiece = 244.45f;  // ten equal pieces make the 2444.5 loop

// The tests here drive the road by hand: SetUp makes a kick scene, Build lays a road over it,
// BallAt places the ball, and a direct call to UpdateRoad or ResetRoad does the work before the
// piece positions are compared. Build needs the scene's ball, so it comes after SetUp, and frames
// run only where a test needs drift, scrolling or deferred destruction.
class RoadWindow : public ::testing::Test {
 protected:
  void SetUp() override { scene = std::make_unique<balltest::KickScene>(); }
  // The launch options outlive the scene, so the quality is cleared here; otherwise "low" from one
  // test would shrink the road of the next.
  void TearDown() override {
    scene.reset();
    engine::LaunchOptions::Current().quality.reset();
  }

  // Pieces of `length` in a row from z = 0, each with a road part holding one hidden object and
  // one counter; the road builder over them.
  void Build(float length = kPiece, int count = 10) {
    // The road component is added before its pieces, floor and ball are assigned, yet tests read
    // its window right after Build with no frame run. Its setup therefore has to wait for this
    // scope to close, after the last assignment.
    engine::BuildScope scope;
    GameObject* root = GameObject::Create("RoadManager");
    GameObject* border = GameObject::Create("Border", root);
    // The side wall test depends on these numbers: the road overrides x with -560, keeps 7 and 9,
    // and copies them to the right wall, which gets no position here.
    GameObject::Create("Collider_L", border)->transform().SetLocalPosition({-3, 7, 9});
    GameObject::Create("Collider_R", border);
    GameObject* clouds = GameObject::Create("cloud", root);
    for (int i = 0; i < 4; ++i) GameObject::Create("c" + std::to_string(i), clouds);
    road = root->AddComponent<RoadManager>();
    for (int i = 0; i < count; ++i) {
      GameObject* piece = GameObject::Create("Road_" + std::to_string(i), root);
      piece->transform().SetLocalPosition({0, 0, length * static_cast<float>(i)});
      auto* part = piece->AddComponent<RoadPart>();
      GameObject* hidden = GameObject::Create("Late", piece);
      part->HideObjs.emplace_back(hidden);
      GameObject* prop = GameObject::Create("Prop", piece);
      prop->AddComponent<CheckOnCollision>();
      // Comes after the prop has its counter, since a collection made earlier would find none to
      // re-arm at reset.
      part->CollectCounters();
      pieces.push_back(piece);
      road->roadsTrans.emplace_back(piece);
    }
    floor = std::make_shared<engine::PhysicMaterial>(0.6f, 0.3f);
    // The road and the fixture share one material, so a test can read from `floor` what the road
    // wrote.
    road->FloorMaterial = floor;
    road->ball.Reset(scene->ball);
  }

  // Velocity counts as much as position: the road skips its work in a fast climb and makes no
  // look-ahead move for a ball flying back. The default is level flight forward at 30.
  void BallAt(Vec3 p, Vec3 v = {0, 0, 30}) {
    scene->ball->ballRigid->SetKinematic(false);
    scene->ball->transform().SetPosition(p);
    scene->ball->ballRigid->SetVelocity(v);
  }
  engine::Runtime& runtime() { return *scene->runtime; }
  float Z(int i) const { return pieces[static_cast<size_t>(i)]->transform().LocalPosition().z; }
  // Listed by piece index, not by place along the road; once pieces have been recycled the result
  // must be sorted before neighbours are compared.
  std::vector<float> Layout() const {
    std::vector<float> out;
    for (size_t i = 0; i < pieces.size(); ++i) out.push_back(Z(static_cast<int>(i)));
    return out;
  }

  std::unique_ptr<balltest::KickScene> scene;
  RoadManager* road = nullptr;
  // Not owned, and an index stays with its piece wherever that piece moves. Build appends, so a
  // second Build in one test needs a clear first.
  std::vector<GameObject*> pieces;
  std::shared_ptr<engine::PhysicMaterial> floor;
};

TEST_F(RoadWindow, StartLayoutAndWindow) {
  Build();
  EXPECT_EQ(road->ROAD_TYPE, 10);
  EXPECT_FLOAT_EQ(road->SUM_LENGTH_OF_ONE_TURN, 2444.5f);
  EXPECT_EQ(road->curIndex, 1);
  // Window 1 is the second piece, 244.45 to 488.9, so one piece lies behind the window from the
  // start.
  EXPECT_FLOAT_EQ(road->start_Z, kPiece);
  EXPECT_FLOAT_EQ(road->end_Z, 2 * kPiece);
}

// At z = 280 the ball is inside the second piece when pieces are 244.45 long, but well past it at
// 100 (ends at 200) or 20 (ends at 40). The road must stay still in all three cases.
TEST_F(RoadWindow, NothingMovesNearerThanTheStartRangeWhateverTheBoundaries) {
  for (float length : {kPiece, 100.0f, 20.0f}) {
    pieces.clear();
    Build(length);
    const auto before = Layout();
    BallAt({0, 5, 280});
    road->UpdateRoad();
    EXPECT_EQ(Layout(), before) << "piece length " << length;
    EXPECT_EQ(road->curIndex, 1);
  }
}

TEST_F(RoadWindow, PassingOneBoundaryMovesThePieceBehindToTheFront) {
  Build();
  const auto before = Layout();
  // Hidden explicitly, so that only the move can account for it being shown afterwards.
  pieces[0]->transform().Find("Late")->gameObject().SetActive(false);
  // At 489.9 the ball is one unit past the window's end of 488.9, enough for a single step: piece
  // 0 goes from 0 to 2444.5.
  BallAt({0, 5, 2 * kPiece + 1});
  road->UpdateRoad();
  EXPECT_EQ(road->curIndex, 2);
  EXPECT_FLOAT_EQ(Z(0), before[0] + 2444.5f);
  for (int i = 1; i < 10; ++i) EXPECT_FLOAT_EQ(Z(i), before[static_cast<size_t>(i)]);
  EXPECT_FLOAT_EQ(road->start_Z, 2 * kPiece);
  EXPECT_FLOAT_EQ(road->end_Z, 3 * kPiece);
  // The moved piece shows its hide-list.
  EXPECT_TRUE(pieces[0]->transform().Find("Late")->gameObject().ActiveSelf());
  EXPECT_FALSE(pieces[1]->transform().Find("Late")->gameObject().ActiveSelf());
}

TEST_F(RoadWindow, AJumpOfSeveralLoopsShiftsEveryPieceThenSingleOnes) {
  Build();
  const auto before = Layout();
  // The end is 488.9, so d is 6600.15. Two loops (4889) bring the end to 5377.9, and the remaining
  // 1222.25 is five pieces, covered by single moves.
  const float d = road->end_Z + 2.5f * 2444.5f;
  BallAt({0, 5, d});
  road->UpdateRoad();
  EXPECT_GE(d, road->start_Z);
  EXPECT_LE(d, road->end_Z);
  // Two whole loops for all, then the pieces behind the ball one by one.
  for (int i = 0; i < 10; ++i) EXPECT_GE(Z(i), before[static_cast<size_t>(i)] + 2 * 2444.5f - 0.01f) << i;
  // The index keeps counting past the ten pieces instead of wrapping: two loops alone add twenty
  // to the starting 1.
  EXPECT_GT(road->curIndex, 20);
  // The window stays a contiguous loop: sorted, one piece length apart.
  auto layout = Layout();
  std::sort(layout.begin(), layout.end());
  for (size_t i = 1; i < layout.size(); ++i) EXPECT_NEAR(layout[i] - layout[i - 1], kPiece, 0.05f);
}

TEST_F(RoadWindow, RollingBackUndoesTheLastForwardMove) {
  Build();
  const auto before = Layout();
  BallAt({0, 5, 2 * kPiece + 1});
  road->UpdateRoad();
  ASSERT_EQ(road->curIndex, 2);
  // At 487.9 the ball is just short of the window's start at 488.9, so piece 0 comes back by one
  // loop, to exactly 0.
  BallAt({0, 5, 2 * kPiece - 1}, {0, 0, -5});
  road->UpdateRoad();
  EXPECT_EQ(road->curIndex, 1);
  EXPECT_EQ(Layout(), before);
}

TEST_F(RoadWindow, NoRoadWorkWhileClimbingFast) {
  Build();
  const auto before = Layout();
  // By position alone this ball, at 733.35, is past the window's end of 488.9 and would move the
  // road; the upward speed of 451 is what holds it back.
  BallAt({0, 500, 3 * kPiece}, {0, 451, 100});
  road->UpdateRoad();
  EXPECT_EQ(Layout(), before);
}

TEST_F(RoadWindow, TheLookAheadMovePlacesTheRoadWhereTheBallWillLandOncePerClimb) {
  Build();
  BallAt({0, 3500, 1000}, {0, 0, 300});
  const float landing = road->PredictLandingZ();
  EXPECT_GT(landing, 1000.0f + 300.0f * 20.0f);  // about 27 s of fall at 300 m/s
  road->UpdateRoad();
  EXPECT_TRUE(road->DirMoveFlag);
  EXPECT_LE(landing, road->end_Z);
  // The lower bound is loose: the window may begin up to one whole loop beyond the landing point.
  EXPECT_GE(landing, road->start_Z - 2444.5f);
  const int index = road->curIndex;
  BallAt({0, 3400, 1000}, {0, 0, 300});
  road->UpdateRoad();
  // The ball is still at 1000, thousands behind the new window, yet the road must not roll back to
  // it while the flag is set.
  EXPECT_EQ(road->curIndex, index);  // made once per stretch above 3000
  BallAt({0, 2900, 1000}, {0, -10, 300});
  road->UpdateRoad();
  // Dropping below 3000 clears the flag, so a later climb can have its own look-ahead move.
  EXPECT_FALSE(road->DirMoveFlag);
}

TEST_F(RoadWindow, NoLookAheadMoveForABallFlyingBack) {
  Build();
  const auto before = Layout();
  BallAt({0, 3500, 1000}, {0, 0, -300});
  road->UpdateRoad();
  // The flag marks the high stretch as handled, not the road as moved: it is set here although
  // every piece stays put.
  EXPECT_TRUE(road->DirMoveFlag);
  EXPECT_EQ(Layout(), before);
}

TEST_F(RoadWindow, DetailObjectsShowWithinAThousandOfTheBall) {
  // Registered before Build because the road creates its detail objects during setup, one under
  // each piece, so they travel with the pieces.
  for (int i = 0; i < 10; ++i)
    engine::Resources::RegisterTemplate("Prefabs/RoadsPoints/Road_" + std::to_string(i) + "_point",
                                        [](GameObject* parent) { return GameObject::Create("detail", parent); });
  Build();
  ASSERT_EQ(road->roadsPointsTrans.size(), 10u);
  GameObject* point5 = road->roadsPointsTrans[5].Get();
  ASSERT_NE(point5, nullptr);
  EXPECT_EQ(point5->Name(), "RoadPoint_5");
  EXPECT_EQ(point5->transform().Parent(), &pieces[5]->transform());
  const float z5 = Z(5);
  // Piece 5 starts at 1222.25. From 222.25 the distance is exactly 1000 and still shows; half a
  // unit further away hides it.
  BallAt({0, 5, z5 - 1000.0f});
  road->UpdateRoadPoint();
  EXPECT_TRUE(point5->ActiveSelf());
  BallAt({0, 5, z5 - 1000.5f});
  road->UpdateRoadPoint();
  EXPECT_FALSE(point5->ActiveSelf());
  EXPECT_TRUE(road->roadsPointsTrans[0].Get()->ActiveSelf());
}

TEST_F(RoadWindow, FloorBouncinessStaysBelowHalf) {
  Build();
  struct Case {
    // The floor takes 1.2 times the ball's value, but only if the result is below 0.5. So 0.4
    // gives 0.48, while 0.5 (0.6) and 0.45 (0.54) are refused and leave the previous value. The
    // order of the cases matters: the last one expects the 0.12 set by the case before it.
    float ball, expected;
  } cases[] = {{0.5f, 0.3f}, {0.4f, 0.48f}, {0.1f, 0.12f}, {0.45f, 0.12f}};
  for (const Case& c : cases) {
    road->SetFloorMaterial(c.ball);
    EXPECT_FLOAT_EQ(floor->bounciness, c.expected) << "ball " << c.ball;
  }
  // The ball reaches it through the service the road provides.
  ASSERT_EQ(engine::Service<Road>(), static_cast<Road*>(road));
  engine::Service<Road>()->SetFloorMaterial(0.25f);
  EXPECT_FLOAT_EQ(floor->bounciness, 0.3f);
}

TEST_F(RoadWindow, TheRecordFlagShowsAfterAResetOnlyForARecordAboveTen) {
  Build();
  GameObject* flagObject = GameObject::Create("BestFlag");
  auto* label = GameObject::Create("label", flagObject)->AddComponent<WorldLabel>();
  auto* flag = flagObject->AddComponent<BestFlagObj>();
  flag->disLabel.Reset(label);
  road->BestObj.Reset(flag);
  PlayerPrefsManager::SetMaxDistance(10);
  road->ResetRoad();
  EXPECT_FALSE(flag->isShow);
  EXPECT_FALSE(flagObject->ActiveSelf());
  PlayerPrefsManager::SetMaxDistance(11);
  PlayerPrefsManager::SetMaxDistanceX(3.0f);
  road->ResetRoad();
  EXPECT_TRUE(flag->isShow);
  EXPECT_TRUE(flagObject->ActiveSelf());
  EXPECT_EQ(label->Text(), "11m");
  const Vec3 expected = PlayerPrefsManager::GetMaxDistancePos() + Vec3(0, 0.5f, 0);
  EXPECT_EQ(flag->OPos, expected);
  // Hidden when the ball stops: the game controller reaches the flag it provides.
  ASSERT_EQ(engine::Service<RecordFlag>(), static_cast<RecordFlag*>(flag));
  scene->game->SetClickBounceDisabled();
  EXPECT_FALSE(flagObject->ActiveSelf());
  // No flag with effects off.
  fakes::Make<fakes::FakeDeviceQuality>("QualityManager")->level = Quality::Low;
  road->ResetRoad();
  EXPECT_FALSE(flag->isShow);
}

TEST_F(RoadWindow, TheFlagSinksWithDistanceByTheCameraRatio) {
  GameObject* camObject = GameObject::Create("cam");
  auto* cam = camObject->AddComponent<engine::Camera>();
  GameObject* flagObject = GameObject::Create("BestFlag");
  auto* flag = flagObject->AddComponent<BestFlagObj>();
  flag->MainCam.Reset(cam);
  PlayerPrefsManager::SetMaxDistance(580);
  flag->ShowBest();
  const Vec3 placed = flag->OPos;
  // The z of a screen point is its depth in front of the camera, the distance the sinking is based
  // on.
  const float d = cam->WorldToScreenPoint(placed).z;
  flag->UpdatePos(0.0f);
  EXPECT_FLOAT_EQ(flagObject->transform().Position().y, placed.y);
  flag->UpdatePos(1.0f);
  // At full ratio the drop is (d / 58) squared: a depth of 580 gives 10 squared, so 100 units.
  EXPECT_NEAR(flagObject->transform().Position().y, placed.y - (d / 58.0f) * (d / 58.0f), 1e-3f);
  EXPECT_NEAR(d, 580.0f, 1.0f);
  flag->HideBest();
  flag->UpdatePos(1.0f);  // hidden: nothing moves
}

TEST_F(RoadWindow, LowQualityKeepsThreePiecesAndNoDetailObjects) {
  // Set before Build, because the road reads the quality during its setup.
  engine::LaunchOptions::Current().quality = "low";
  Build();
  // Surplus pieces go at the end of this frame. From then on `pieces` holds dangling pointers from
  // index 3 up, so Z and Layout must not be used on them.
  runtime().RunFrames(1);
  EXPECT_EQ(road->ROAD_TYPE, 3);
  // Three test pieces span only 733.35, so the low quality loop length is a set value, not a sum
  // over the pieces.
  EXPECT_FLOAT_EQ(road->SUM_LENGTH_OF_ONE_TURN, 751.82f);
  EXPECT_EQ(road->roadsTrans.size(), 3u);
  for (auto& point : road->roadsPointsTrans) EXPECT_EQ(point.Get(), nullptr);
  EXPECT_EQ(GameObject::Find("Road_3"), nullptr);  // destroyed at the frame's end
  EXPECT_NE(GameObject::Find("Road_2"), nullptr);
}

TEST_F(RoadWindow, ResetRestoresTheLayoutAndHidesTheHideLists) {
  Build();
  const auto before = Layout();
  BallAt({0, 5, 5 * kPiece});
  road->UpdateRoad();
  // Without a real move first, the comparison after the reset would pass even if the reset did
  // nothing.
  ASSERT_NE(Layout(), before);
  auto* counter = pieces[0]->transform().Find("Prop")->gameObject().GetComponent<CheckOnCollision>();
  counter->SetEnabled(false);
  road->ResetRoad();
  EXPECT_EQ(Layout(), before);
  EXPECT_EQ(road->curIndex, 1);
  EXPECT_TRUE(counter->Enabled());  // re-armed
  for (GameObject* piece : pieces) EXPECT_FALSE(piece->transform().Find("Late")->gameObject().ActiveSelf());
}

TEST_F(RoadWindow, SideWallsFollowOnlyAWideBall) {
  Build();
  engine::Transform* border = road->transform().Find("Border");
  EXPECT_FLOAT_EQ(border->Find("Collider_L")->LocalPosition().x, -560.0f);
  EXPECT_FLOAT_EQ(border->Find("Collider_R")->LocalPosition().x, 560.0f);
  EXPECT_EQ(border->Find("Collider_R")->LocalPosition(), Vec3(560, 7, 9));
  // Just inside the limit the border stays at the origin; at 501 it takes the ball's z, and both
  // walls move with it as its children.
  BallAt({499, 40, 3000}, {0, 0, 0});
  scene->runtime->RunFrames(1);
  EXPECT_EQ(border->LocalPosition(), Vec3(0.0f));
  BallAt({501, 40, 3000}, {0, 0, 0});
  runtime().Frame(1.0f / 60.0f);
  EXPECT_NEAR(border->LocalPosition().z, scene->ball->transform().LocalPosition().z, 1e-3f);
}

TEST_F(RoadWindow, TheSkyScrollsAndIsLeftUntouchedWhenTheRoadGoes) {
  auto sky = engine::Material::Create("Skybox/Gradient");
  engine::RenderSettings::skybox = sky;
  Build();
  runtime().RunFrames(60);
  // Sixty frames make one second, so the sky scrolls by 0.003 a second.
  EXPECT_NEAR(sky->GetTextureOffset("_RightTex").x, 0.003f, 1e-4f);
  // Destroyed at once rather than at the frame's end, so the road has put the offsets back before
  // the next line reads them.
  engine::DestroyImmediate(&road->gameObject());
  EXPECT_EQ(sky->GetTextureOffset("_FrontTex"), engine::Vec2(0.0f));
  // The render settings are global; left set, this sky would carry over into later tests.
  engine::RenderSettings::skybox = nullptr;
}

}  // namespace

namespace {

TEST_F(RoadWindow, AMissingPieceDoesNotHangTheRoad) {
  Build();
  for (GameObject* piece : pieces) engine::DestroyImmediate(piece);
  pieces.clear();
  // The ball is many loops ahead and no piece is left to move there, so a loop that waited for the
  // window to catch up would never end.
  BallAt({0, 5, 20000});
  engine::LogCapture log;
  road->UpdateRoad();  // returns: the moves are bounded
  EXPECT_TRUE(log.Contains("a road piece is missing"));
}

}  // namespace

namespace {

TEST_F(RoadWindow, CloudsLeftBehindGoToTheFrontAndAllDriftAndFaceTheCamera) {
  Build();
  ASSERT_EQ(road->moveCloudArray.size(), 4u);
  std::vector<Vec3> start;
  for (auto& c : road->moveCloudArray) start.push_back(c->transform().LocalPosition());
  for (size_t i = 0; i < start.size(); ++i) {
    // Cloud i starts in a band 200 deep: the first from 400 to 600, the fourth from 1600 to 1800.
    EXPECT_GE(start[i].z, 400.0f * static_cast<float>(i) + 400.0f);
    EXPECT_LT(start[i].z, 400.0f * static_cast<float>(i) + 600.0f);
    EXPECT_NEAR(start[i].y, 80.0f, 20.0f + 1e-4f);
  }
  GameObject* rig = GameObject::Create("rig");
  rig->transform().SetLocalPosition({0, 60, 900});
  road->camTrans.Reset(rig);
  BallAt({30, 5, 1000}, {0, 0, 0});
  runtime().RunFrames(1);
  const Vec3 first = road->moveCloudArray[0]->transform().LocalPosition();
  EXPECT_GE(first.z, start[3].z + 400.0f);  // behind the ball by more than 200: to the front
  EXPECT_LT(first.z, start[3].z + 600.0f);
  // Cloud 1 starts at 800 or later, at most 200 behind the ball at 1000, so it stays and becomes
  // the rearmost one.
  EXPECT_EQ(road->nearstIndex, 1);
  const Vec3 second = road->moveCloudArray[1]->transform().LocalPosition();
  EXPECT_FLOAT_EQ(second.z, start[1].z);
  EXPECT_NEAR(second.x, start[1].x - 10.0f / 60.0f, 1e-3f);  // drifting at 10 m/s
  // Turned so the road's forward axis points at the camera's height and distance.
  const Vec3 toCamera = glm::normalize(
      Vec3(0, 60 - scene->ball->transform().LocalPosition().y, 900 - scene->ball->transform().LocalPosition().z));
  EXPECT_NEAR(glm::dot(road->moveCloudArray[2]->transform().Forward(), toCamera), 1.0f, 1e-3f);
}

}  // namespace

namespace {

TEST(WorldLabelText, DigitsAndMetresBecomeBarsCentredOnTheObject) {
  engine::Runtime runtime;
  auto* label = GameObject::Create("label")->AddComponent<WorldLabel>();
  label->SetText("1250m");
  auto* renderer = label->gameObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->GetMesh());
  // A copy of the bounds, which keeps the wide text's size for comparison after later calls to
  // SetText.
  const engine::Bounds wide = renderer->GetMesh()->bounds;
  label->SetText("808");  // character cells are centred: a symmetric text sits on the centre
  EXPECT_NEAR(renderer->GetMesh()->bounds.center.x, 0.0f, 1e-3f);
  label->SetText("8");
  const engine::Bounds narrow = renderer->GetMesh()->bounds;
  // Five characters against one: the half-width has to grow with the number of cells while the
  // height stays nearly the same.
  EXPECT_GT(wide.extents.x, 4.0f * narrow.extents.x);
  EXPECT_NEAR(narrow.extents.y, wide.extents.y, 0.1f);
  label->SetText("");
  // Empty text leaves the renderer in place but with nothing to draw.
  EXPECT_FALSE(renderer->HasGeometry());
  EXPECT_EQ(label->Text(), "");
}

}  // namespace
