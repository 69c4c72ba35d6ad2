#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/Road.h"

class Ball;
class BestFlagObj;
class RoadPart;
namespace engine {
class GameObject;
class Material;
class PhysicMaterial;
class Transform;
}  // namespace engine

// Makes a row of road pieces look like an endless road: as the ball passes the end of its piece
// the piece behind it is lifted forward by one loop length (and back again if the ball rolls
// back). Also keeps the side walls beside the ball, scrolls the sky, keeps the clouds ahead of the
// ball, shows the pieces' detail objects near the ball, sets the floor's bounciness and shows the
// record flag at each reset. Provides itself as the Road of the game controller and the ball.
class RoadManager : public engine::Component, public Road {
 public:
  static constexpr float START_RANGE_LENGTH = 290.0f;
  static constexpr float BORDER_WIDTH = 560.0f;
  static constexpr float WEATHER_MOVE_SPEED = 0.003f;
  static constexpr float CLOUD_MOVE_SPEED = 10.0f;
  static constexpr float REMOVE_DISTANCE_OFFSET = 200.0f;
  static constexpr float CLOUD_GENERATE_HEIGHT = 80.0f;
  // The full loop (effects on) and the short one.
  static constexpr int FULL_ROAD_COUNT = 10;
  static constexpr float FULL_LOOP_LENGTH = 2444.5f;
  static constexpr int LOW_ROAD_COUNT = 3;
  static constexpr float LOW_LOOP_LENGTH = 751.82f;
  // No road work above this height or while climbing faster than this.
  static constexpr float HIGH_FLIGHT = 3000.0f;
  static constexpr float FAST_CLIMB = 450.0f;
  static constexpr float DETAIL_RANGE = 1000.0f;
  static constexpr int MAX_PREDICT_STEPS = 10000;

  int ROAD_TYPE = 0;
  std::vector<float> roadStartPos;
  float SUM_LENGTH_OF_ONE_TURN = 0.0f;
  std::vector<engine::Ref<engine::GameObject>> roadsTrans;
  std::vector<engine::Ref<engine::GameObject>> roadsPointsTrans;
  std::vector<engine::Ref<RoadPart>> roadsParts;
  engine::Ref<Ball> ball;
  engine::Ref<BestFlagObj> BestObj;
  float start_Z = 0.0f;
  float end_Z = 0.0f;
  float updateDistance = START_RANGE_LENGTH;
  int curIndex = 1;
  std::shared_ptr<engine::PhysicMaterial> FloorMaterial;
  bool DirMoveFlag = false;
  float targtZBall = 0.0f;
  float UPDATE_BORDER_WIDTH = 500.0f;
  engine::Transform* borderParent = nullptr;
  std::array<std::string, 3> weatherPropertyNames{"_FrontTex", "_RightTex", "_BackTex"};
  engine::Vec2 curValue{0.0f};
  std::shared_ptr<engine::Material> weatherMat;
  engine::Transform* cloudParent = nullptr;
  // The camera rig's root; found through the camera controller when not set.
  engine::Ref<engine::GameObject> camTrans;
  std::vector<engine::Ref<engine::GameObject>> moveCloudArray;
  int nearstIndex = 0;

  // Back to the start layout.
  void ResetRoad() override;
  // Shows the detail objects within 1000 of the ball.
  void UpdateRoadPoint() override;
  // The floor takes 1.2 × the ball's bounciness while that stays below 0.5.
  void SetFloorMaterial(float bouncer) override;
  // One frame's road update (also run by Update).
  void UpdateRoad();
  // The landing z of the ball's present flight.
  float PredictLandingZ() const;
  // The piece index (0..N−1) of an unbounded index.
  int Wrap(int index) const;
  float PieceZ(int index) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RecomputeWindow();
  int MaxMoves() const;
  void ShiftPiece(int piece, float dz, bool moved);
  void MoveForward(float d);
  void MoveBackward(float d);
  void AfterMove();
  void UpdateBorder();
  void UpdateSky();
  void ResetClouds();
  void UpdateClouds();
  void PlaceCloud(engine::Transform& cloud, float x0, float z0);
  Ball* CurrentBall();
  engine::Vec3 BallLocal();
  engine::Provision<Road> provision_;
};
