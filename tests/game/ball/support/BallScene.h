#pragma once
// A plain test ground for the kick and a game scene around the ball: the start hill with its flat
// top at y = 20.2, the tee at (0, 20.4, 0), a flat road at y = 0 running 6 km down +z, side walls
// at x = ±560, and the game controller, swing controller and ball wired the way the game scene
// wires them. Header-only, shared by the ball's tests and benchmarks.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentRegistry.h"
#include "content/arrows/ArrowContent.h"
#include "content/balls/BallContent.h"
#include "content/scenes/KickAssembly.h"
#include "engine/core/EventStream.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/ball/Ball.h"
#include "game/ball/SwingController.h"
#include "game/ball/Trajectory.h"
#include "game/flow/GameController.h"
#include "game/flow/Road.h"
#include "game/presentation/QualityManager.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"

namespace balltest {

// The test ground's road: its floor follows the ball's bounciness as the road builder's does
// (1.2 times it while that stays below 0.5); nothing to lay or move.
class TestRoad : public engine::Component, public Road {
 public:
  std::shared_ptr<engine::PhysicMaterial> floor;
  void ResetRoad() override {}
  void UpdateRoadPoint() override {}
  void SetFloorMaterial(float bouncer) override {
    const float b = 1.2f * bouncer;
    if (floor && b < 0.5f) floor->bounciness = b;
  }

 protected:
  void Awake() override { provision_.Provide(this); }

 private:
  engine::Provision<Road> provision_;
};

struct TestGround {
  std::shared_ptr<engine::PhysicMaterial> floor;
  engine::GameObject* root = nullptr;
  engine::GameObject* road = nullptr;
  engine::GameObject* hill = nullptr;
};

inline engine::GameObject* Box(const char* name, engine::GameObject* parent, engine::Vec3 centre, engine::Vec3 size,
                               const std::shared_ptr<engine::PhysicMaterial>& material) {
  engine::GameObject* box = engine::GameObject::Create(name, parent);
  box->transform().SetLocalPosition(centre);
  auto* collider = box->AddComponent<engine::BoxCollider>();
  collider->SetSize(size);
  collider->SetSharedMaterial(material);
  return box;
}

// The ground, with its TestRoad.
inline TestGround BuildTestGround(float roadLength = 6000.0f) {
  TestGround g;
  g.floor = std::make_shared<engine::PhysicMaterial>(0.6f, 0.24f);
  g.root = engine::GameObject::Create("TestGround");
  g.road = Box("Road", g.root, engine::Vec3(0, -1.0f, roadLength * 0.5f - 60.0f), engine::Vec3(1122, 2, roadLength),
               g.floor);
  g.hill = Box("StartHill", g.root, engine::Vec3(0, 10.1f, -12.0f), engine::Vec3(40, 20.2f, 24.0f), g.floor);
  Box("WallLeft", g.root, engine::Vec3(-561.0f, 50.0f, roadLength * 0.5f - 60.0f), engine::Vec3(2, 100, roadLength),
      g.floor);
  Box("WallRight", g.root, engine::Vec3(561.0f, 50.0f, roadLength * 0.5f - 60.0f), engine::Vec3(2, 100, roadLength),
      g.floor);
  g.root->AddComponent<TestRoad>()->floor = g.floor;
  return g;
}

// A kick scene: a fresh in-memory profile, the content, the ground, the game controller with its
// mission manager, the swing controller and the ball, wired as the game scene wires them, with the
// quality manager.
class KickScene {
 public:
  // `configure` runs in the new runtime once its content and tables are there, before anything is
  // built (launch options, profile keys, a template replaced).
  explicit KickScene(uint32_t seed = 7, const std::function<void()>& configure = {}) {
    // The runtime first: the profile, the random sequence, the content and the tables are its.
    runtime = std::make_unique<engine::Runtime>();
    engine::Random::InitState(seed);
    content::RegisterAll();
    DataManager::InitData();
    if (configure) configure();
    ground = BuildTestGround();
    {
      engine::BuildScope scope;
      // The quality first, as in the game scene: it reads the launch option at every call.
      engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
      engine::GameObject* controllerObject = engine::GameObject::Create("GameController");
      controllerObject->AddComponent<MissionManager>();
      game = controllerObject->AddComponent<GameController>();
      kick = controllerObject->AddComponent<KickAssembly>();
    }
    swing = content::BuildSwing()->GetComponent<SwingController>();
    ballObject = content::BuildBall();
    ball = ballObject->GetComponent<Ball>();
    // The kick's wiring, as the game scene's: the controller joins them on its first frame.
    kick->ball.Reset(ball);
    kick->swing.Reset(swing);
    events = engine::EventStream::OnEvent().Add([this](const nlohmann::json& e) { seen.push_back(e); });
    runtime->RunFrames(1);
    ball->ResetBallState();
  }
  ~KickScene() {
    engine::EventStream::OnEvent().Remove(events);
    runtime.reset();
  }

  std::vector<nlohmann::json> EventsOf(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : seen)
      if (e["kind"] == kind) out.push_back(e);
    return out;
  }

  // Freezes the sweep at normalised value n (−1..1) and judges it, as a tap there would.
  void FreezeSweepAt(float n) {
    swing->isSwingNow = false;
    swing->curNormalizedValue = n;
    swing->CureularAngel = engine::Vec3(0, SwingController::HALF_OF_MAX_ANGEL * n, 0);
    GameController::gameState = GameState::Run;
    ball->FxSet(swing->GetInputEvaluate());
  }

  // Kicks from the frozen sweep and runs frames until the ball lands (or `maxSeconds` of frames).
  // Returns the landing point, or nothing when it did not land in time.
  std::optional<engine::Vec3> KickAndLand(float maxSeconds = 240.0f) {
    const size_t before = EventsOf("land").size();
    ball->SwingTheBall();
    const int frames = static_cast<int>(maxSeconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      runtime->RunFrames(1);
      auto lands = EventsOf("land");
      if (lands.size() > before) {
        const auto& e = lands.back();
        return engine::Vec3(e["x"].get<float>(), e["y"].get<float>(), e["z"].get<float>());
      }
      lowestY = std::min(lowestY, ball->transform().Position().y);
    }
    return std::nullopt;
  }

  std::unique_ptr<engine::Runtime> runtime;
  TestGround ground;
  GameController* game = nullptr;
  KickAssembly* kick = nullptr;
  SwingController* swing = nullptr;
  engine::GameObject* ballObject = nullptr;
  Ball* ball = nullptr;
  std::vector<nlohmann::json> seen;
  int events = 0;
  float lowestY = 1e9f;
};

}  // namespace balltest
