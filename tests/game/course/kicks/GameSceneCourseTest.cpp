// The course and the camera rig in a scene wired the way the game scene wires them: a tap kicks,
// the kicker's swing starts the camera's follow through the service the camera provides, the road
// recycles ahead of the ball, and the game reset puts camera, road and flag back.
#include <gtest/gtest.h>

#include <memory>

#include "content/ContentRegistry.h"
#include "content/arrows/ArrowContent.h"
#include "content/balls/BallContent.h"
#include "content/camera/CameraRig.h"
#include "content/characters/Kicker.h"
#include "content/course/Course.h"
#include "content/scenes/KickAssembly.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/ball/Ball.h"
#include "game/ball/SwingController.h"
#include "game/character/PlayerAnimator.h"
#include "game/course/BestFlagObj.h"
#include "game/course/RoadManager.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameController.h"
#include "game/flow/PickUps.h"
#include "game/flow/RecordFlag.h"
#include "game/flow/Road.h"
#include "game/presentation/CameraController.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"

namespace {

TEST(GameSceneCourse, ATapKicksTheCameraFollowsAndTheResetPutsTheWorldBack) {
  // A fresh world: an empty profile, the game state Normal; its seed, content and tables.
  auto runtime = std::make_unique<engine::Runtime>();
  engine::Random::InitState(5);
  content::RegisterAll();
  DataManager::InitData();
  engine::Scene& scene = runtime->Scenes().ActiveScene();
  PlayerPrefsManager::SetGuide_Swing(false);
  PlayerPrefsManager::SetMaxDistance(400);

  // The course and the rig first, the controller after them: it finds them on its first frame.
  engine::GameObject* world = engine::GameObject::Create("World", scene);
  RoadManager* road = content::BuildCourse(world)->GetComponent<RoadManager>();
  CameraController* cam = content::BuildCameraRig(scene)->GetComponent<CameraController>();
  GameController* game = nullptr;
  KickAssembly* kick = nullptr;
  {
    engine::BuildScope scope;
    engine::GameObject* controllerObject = engine::GameObject::Create("GameController", scene);
    controllerObject->AddComponent<MissionManager>();
    game = controllerObject->AddComponent<GameController>();
    kick = controllerObject->AddComponent<KickAssembly>();
  }
  engine::GameObject* kicker = content::BuildKicker(world);
  kicker->transform().SetPosition({-0.9f, 20.2f, -1.4f});
  kick->kicker.Reset(kicker->GetComponent<PlayerAnimator>());
  kick->swing.Reset(content::BuildSwing()->GetComponent<SwingController>());
  Ball* ball = content::BuildBall()->GetComponent<Ball>();
  kick->ball.Reset(ball);
  runtime->RunFrames(3);  // the controller's first frame wires everything and resets the world

  ASSERT_EQ(engine::Service<FollowCamera>(), static_cast<FollowCamera*>(cam));
  ASSERT_EQ(engine::Service<Road>(), static_cast<Road*>(road));
  ASSERT_TRUE(engine::Service<PickUps>());
  ASSERT_EQ(engine::Service<RecordFlag>(), static_cast<RecordFlag*>(road->BestObj.Get()));
  EXPECT_TRUE(road->BestObj->isShow);  // the record of 400 stands on the road
  EXPECT_EQ(cam->state, CameraController::CameraState::None);

  // Tap when the arrow points down the road.
  SwingController* swing = kick->swing.Get();
  for (int i = 0; i < 600 && std::fabs(swing->curNormalizedValue) > 0.05f; ++i) runtime->RunFrames(1);
  const glm::vec2 centre = runtime->GetInput().ScreenSize() * 0.5f;
  runtime->GetInput().Feed({engine::InputEvent::Kind::PointerDown, centre});
  runtime->GetInput().Feed({engine::InputEvent::Kind::PointerUp, centre});
  float farthest = 0.0f;
  bool followed = false;
  for (int i = 0; i < 60 * 60 && !(followed && ball->IsBallStopFlag); ++i) {
    runtime->RunFrames(1);
    followed |= cam->state != CameraController::CameraState::None;
    farthest = std::max(farthest, ball->transform().Position().z);
  }
  EXPECT_TRUE(followed) << "the kicker's swing started the camera";
  EXPECT_GT(farthest, 290.0f);
  EXPECT_GT(cam->transform().Position().z, 100.0f) << "the camera went down the road";
  EXPECT_GE(road->curIndex, 1);

  // The game reset: camera at rest, road in its start layout.
  game->GameReset(false);
  EXPECT_EQ(cam->state, CameraController::CameraState::None);
  EXPECT_EQ(cam->transform().LocalPosition(), engine::Vec3(0, 24, -10.4f));
  EXPECT_EQ(road->curIndex, 1);
  EXPECT_FLOAT_EQ(road->PieceZ(0), content::kRoadStartZ);

  runtime.reset();
  engine::PlayerPrefs::Close();
  GameController::gameState = GameState::Normal;
}

}  // namespace
