/*
 * Keeps a fixed row of road pieces under a travelling ball by moving pieces one loop length at a
 * time. Awake fills the parallel vectors, where one index means the same piece in each, records
 * the start layout and applies ResetRoad. After that UpdateRoad compares the ball's local z with
 * the window start_Z to end_Z, the span from piece curIndex to the next one. curIndex is unbounded
 * and must go through Wrap before it indexes a vector. A change to curIndex or to the pieces needs
 * RecomputeWindow afterwards, or the next comparison uses stale bounds.
 */
#include "game/course/RoadManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/character/DeviceQuality.h"
#include "game/course/BestFlagObj.h"
#include "game/course/ItemsToolManager.h"
#include "game/course/RoadPart.h"
#include "game/progression/PlayerPrefsManager.h"

void RoadManager::Awake() {
  // Loop size, by quality.
  const bool fx = DeviceQuality::EffectsOn();
  ROAD_TYPE = fx ? FULL_ROAD_COUNT : LOW_ROAD_COUNT;
  SUM_LENGTH_OF_ONE_TURN = fx ? FULL_LOOP_LENGTH : LOW_LOOP_LENGTH;
  engine::Log::Debug("Road loop: " + std::to_string(ROAD_TYPE) + " pieces");
  if (fx) engine::Log::Debug("Effect shown: road detail objects");
  while (static_cast<int>(roadsTrans.size()) > ROAD_TYPE) {
    // Deactivated first, so nothing on it (spawn points) wakes before it is gone.
    if (engine::GameObject* extra = roadsTrans.back().Get()) {
      extra->SetActive(false);
      engine::Destroy(extra);
    }
    roadsTrans.pop_back();
  }
  if (static_cast<int>(roadsTrans.size()) < ROAD_TYPE) {
    engine::Log::Warn("RoadManager: " + std::to_string(roadsTrans.size()) + " road pieces for a loop of " +
                      std::to_string(ROAD_TYPE));
    // Lowering the count keeps the loops below inside roadsTrans. With no pieces it becomes 0,
    // which Wrap, PieceZ and UpdateRoad each test for.
    ROAD_TYPE = static_cast<int>(roadsTrans.size());
  }

  // Each piece's part and detail object.
  roadsPointsTrans.assign(static_cast<size_t>(ROAD_TYPE), {});
  roadsParts.assign(static_cast<size_t>(ROAD_TYPE), {});
  for (int i = 0; i < ROAD_TYPE; ++i) {
    engine::GameObject* piece = roadsTrans[static_cast<size_t>(i)].Get();
    if (!piece) continue;
    if (RoadPart* part = piece->GetComponent<RoadPart>()) {
      roadsParts[static_cast<size_t>(i)].Reset(part);
      part->HideHideObjs();
    }
    if (fx) {
      const std::string path = "Prefabs/RoadsPoints/Road_" + std::to_string(i) + "_point";
      // A prefab that fails to load leaves an empty reference at this index, which UpdateRoadPoint
      // skips, so the indices still match the pieces.
      if (engine::GameObject* point = engine::Resources::Instantiate(path, piece)) {
        point->SetName("RoadPoint_" + std::to_string(i));
        point->transform().SetLocalPosition(engine::Vec3(0.0f));
        point->transform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        roadsPointsTrans[static_cast<size_t>(i)].Reset(point);
      } else {
        engine::Log::Warn("not found file :" + path);
      }
    }
  }
  UpdateRoadPoint();

  // The layout is recorded before anything moves a piece, because ResetRoad writes these values
  // back.
  roadStartPos.resize(static_cast<size_t>(ROAD_TYPE));
  for (int i = 0; i < ROAD_TYPE; ++i)
    if (engine::GameObject* piece = roadsTrans[static_cast<size_t>(i)].Get())
      roadStartPos[static_cast<size_t>(i)] = piece->transform().LocalPosition().z;

  // Side walls.
  borderParent = transform().Find("Border");
  if (borderParent) {
    engine::Transform* left = borderParent->Find("Collider_L");
    engine::Transform* right = borderParent->Find("Collider_R");
    if (left && right) {
      // Both walls take the left one's y and z, so they form a mirrored pair at x -560 and 560.
      const engine::Vec3 l = left->LocalPosition();
      left->SetLocalPosition({-BORDER_WIDTH, l.y, l.z});
      right->SetLocalPosition({BORDER_WIDTH, l.y, l.z});
    }
  }

  // This is the shared skybox material, so the offsets UpdateSky writes would outlast this object
  // if OnDestroy did not zero them.
  weatherMat = engine::RenderSettings::skybox;
  updateDistance = START_RANGE_LENGTH;

  // Clouds.
  cloudParent = transform().Find("cloud");
  moveCloudArray.clear();
  if (cloudParent)
    for (engine::Transform* c : cloudParent->Children()) moveCloudArray.emplace_back(&c->gameObject());
  // ResetRoad places the clouds too, but it returns early when there are no road pieces; this call
  // covers that case.
  ResetClouds();

  ResetRoad();
  // Provided last, so that whoever reaches the Road service finds the vectors and the window
  // already filled.
  provision_.Provide(this);
}

void RoadManager::Start() {
  if (!ball) ball.Reset(engine::Service<Ball>());
  if (!camTrans)
    if (engine::Camera* cam = engine::Camera::Main()) camTrans.Reset(&cam->transform().Root()->gameObject());
}

void RoadManager::OnDestroy() {
  if (weatherMat)
    for (const std::string& name : weatherPropertyNames) weatherMat->SetTextureOffset(name, engine::Vec2(0.0f));
}

// Looks the ball up again while the reference is empty, so a ball that appears after Start is
// still found. The result can be null.
Ball* RoadManager::CurrentBall() {
  if (!ball) ball.Reset(engine::Service<Ball>());
  return ball.Get();
}

engine::Vec3 RoadManager::BallLocal() {
  Ball* b = CurrentBall();
  return b ? b->transform().LocalPosition() : engine::Vec3(0.0f);
}

// The % operator keeps the sign of its left side, so negative indices need the correction: with 10
// pieces, -1 gives -1 and becomes 9, while 21 gives 1.
int RoadManager::Wrap(int index) const {
  if (ROAD_TYPE <= 0) return 0;
  const int m = index % ROAD_TYPE;
  return m < 0 ? m + ROAD_TYPE : m;
}

// A missing piece reads as z 0, so a window edge can stop advancing; the guard counters in
// UpdateRoad end the loop in that case.
float RoadManager::PieceZ(int index) const {
  if (ROAD_TYPE <= 0) return 0.0f;
  engine::GameObject* piece = roadsTrans[static_cast<size_t>(Wrap(index))].Get();
  return piece ? piece->transform().LocalPosition().z : 0.0f;
}

int RoadManager::MaxMoves() const {
  // Whole loops go in one move, so a sound layout needs at most a loop of single moves more; a
  // broken one (a missing piece) must not hang the frame.
  return 2 * ROAD_TYPE + 2;
}

void RoadManager::RecomputeWindow() {
  start_Z = PieceZ(curIndex);
  end_Z = PieceZ(curIndex + 1);
}

// Re-arms the part's counters along with the move, so a recycled piece counts hits again. The
// objects hidden by ResetRoad appear once their piece has left the start layout.
void RoadManager::ShiftPiece(int piece, float dz, bool moved) {
  if (engine::GameObject* p = roadsTrans[static_cast<size_t>(piece)].Get()) {
    const engine::Vec3 pos = p->transform().LocalPosition();
    p->transform().SetLocalPosition({pos.x, pos.y, pos.z + dz});
  }
  if (RoadPart* part = roadsParts[static_cast<size_t>(piece)].Get()) {
    part->reset();
    if (moved) part->ShowHideObjs();
  }
}

// Jumps whole loops first, then moves at most one piece. With a loop of 2444.5, end_Z 500 and d
// 6000, g is 2: each piece shifts by 4889, curIndex grows by 20 and still wraps to the same piece,
// and end_Z becomes 5389. The caller repeats the call for the distance that is left.
void RoadManager::MoveForward(float d) {
  const int g = static_cast<int>((d - end_Z) / SUM_LENGTH_OF_ONE_TURN);
  if (g > 0) {
    for (int i = 0; i < ROAD_TYPE; ++i) ShiftPiece(i, static_cast<float>(g) * SUM_LENGTH_OF_ONE_TURN, true);
    curIndex += g * ROAD_TYPE;
    RecomputeWindow();
  }
  // The jump may already have brought d into the window; one more move would then carry the window
  // past it.
  if (d <= end_Z) return;
  // The piece just behind the window goes to the front. It must move before the window is
  // recomputed: in a loop of 3 with curIndex 2, it is piece 0 that supplies the new end_Z.
  const int k = Wrap(curIndex - 1);
  ++curIndex;
  ShiftPiece(k, SUM_LENGTH_OF_ONE_TURN, true);
}

void RoadManager::MoveBackward(float d) {
  const int g = static_cast<int>((start_Z - d) / SUM_LENGTH_OF_ONE_TURN);
  if (g > 0) {
    for (int i = 0; i < ROAD_TYPE; ++i) ShiftPiece(i, -static_cast<float>(g) * SUM_LENGTH_OF_ONE_TURN, true);
    curIndex -= g * ROAD_TYPE;
    RecomputeWindow();
  }
  if (d >= start_Z) return;
  // This is the frontmost piece, so a step back undoes a step forward. With 10 pieces, going from
  // curIndex 1 to 2 lifts piece 0; from 2, Wrap(10) picks piece 0 again and returns it.
  const int k = Wrap(curIndex + ROAD_TYPE - 2);
  --curIndex;
  ShiftPiece(k, -SUM_LENGTH_OF_ONE_TURN, true);
}

// Runs once after a whole batch of moves, when the pieces have their final positions.
void RoadManager::AfterMove() {
  if (ItemsToolManager* spawner = ItemsToolManager::Instance()) spawner->EnableDisGroundItem();
  UpdateRoadPoint();
}

// Steps the flight in fixed physics steps and returns the z of the last point that is not below y
// 0. It reads the ball reference directly, so UpdateRoad has to resolve it through CurrentBall
// first; with no ball the result is 0.
float RoadManager::PredictLandingZ() const {
  const Ball* b = ball.Get();
  if (!b) return 0.0f;
  engine::Rigidbody* body = b->ballRigid.Get();
  const float t = engine::Time::FixedDeltaTime();
  const float k = 1.0f - t * (body ? body->Drag() : 0.0f);
  // Here s is a displacement per step, not a velocity, so gravity is scaled by t twice. The factor
  // k is on it as well because drag acts after gravity has been added: s * k + a equals (v + g *
  // t) * k * t.
  const engine::Vec3 a = engine::Physics::Gravity() * t * t * k;
  engine::Vec3 p = b->transform().Position();
  engine::Vec3 s = b->velocity() * t;
  for (int i = 0; i < MAX_PREDICT_STEPS; ++i) {
    s = s * k + a;
    const engine::Vec3 next = p + s;
    if (next.y < 0.0f) break;
    p = next;
  }
  return p.z;
}

void RoadManager::UpdateRoad() {
  Ball* b = CurrentBall();
  if (!b || ROAD_TYPE <= 0 || SUM_LENGTH_OF_ONE_TURN <= 0.0f) return;
  const engine::Vec3 local = b->transform().LocalPosition();
  const engine::Vec3 v = b->velocity();
  if (local.y > HIGH_FLIGHT) {
    if (DirMoveFlag) return;
    // Set before the direction test, so the prediction is tried once per high flight, even for a
    // ball flying backwards. Dropping to HIGH_FLIGHT or below clears it.
    DirMoveFlag = true;
    // The look-ahead move: lay the road where the ball will land.
    if (v.z < 0.0f) return;
    const float landing = PredictLandingZ();
    if (landing >= updateDistance && landing > end_Z) {
      for (int guard = MaxMoves(); landing > end_Z && guard > 0; --guard) {
        MoveForward(landing);
        RecomputeWindow();
      }
      AfterMove();
    }
    return;
  }
  DirMoveFlag = false;
  if (v.y > FAST_CLIMB) return;
  const float d = local.z;
  // Short of this distance the start layout stays as it is, and a ball rolling back there triggers
  // no moves.
  if (d < updateDistance) return;
  if (d > end_Z) {
    for (int guard = MaxMoves(); d > end_Z && guard > 0; --guard) {
      MoveForward(d);
      RecomputeWindow();
    }
  } else if (d < start_Z) {
    // This branch also serves the descent: the look-ahead may have laid the window beyond the
    // ball, and it is brought back to the ball's real z here.
    for (int guard = MaxMoves(); d < start_Z && guard > 0; --guard) {
      MoveBackward(d);
      RecomputeWindow();
    }
  } else {
    return;
  }
  if (d > end_Z || d < start_Z)
    engine::Log::Warn("RoadManager: the road window did not reach the ball at z " + std::to_string(d) +
                      " (a road piece is missing)");
  AfterMove();
}

void RoadManager::Update() {
  UpdateRoad();
  UpdateBorder();
  UpdateSky();
  UpdateClouds();
}

// The walls follow only once the ball is more than 500 off centre, 60 short of a wall at 560.
// Their x stays 0, so they never shift sideways with the ball.
void RoadManager::UpdateBorder() {
  Ball* b = CurrentBall();
  if (!b || !borderParent) return;
  const engine::Vec3 p = b->transform().LocalPosition();
  if (p.x > UPDATE_BORDER_WIDTH || p.x < -UPDATE_BORDER_WIDTH) borderParent->SetLocalPosition({0.0f, p.y, p.z});
}

void RoadManager::UpdateSky() {
  curValue.x += WEATHER_MOVE_SPEED * engine::Time::DeltaTime();
  // Taking off a whole texture width leaves a repeating image unchanged and keeps the offset
  // small. At 0.003 per second one round takes about 333 seconds.
  if (curValue.x >= 1.0f) curValue.x -= 1.0f;
  if (weatherMat)
    for (const std::string& name : weatherPropertyNames) weatherMat->SetTextureOffset(name, curValue);
}

// Without a ball the range is measured from z 0.
void RoadManager::UpdateRoadPoint() {
  if (roadsPointsTrans.empty() || !DeviceQuality::EffectsOn()) return;
  Ball* b = CurrentBall();
  targtZBall = b ? b->transform().LocalPosition().z : 0.0f;
  for (auto& ref : roadsPointsTrans)
    if (engine::GameObject* point = ref.Get())
      point->SetActive(std::fabs(point->transform().Position().z - targtZBall) <= DETAIL_RANGE);
}

// Needs roadStartPos from Awake. Positions are restored before RecomputeWindow reads them, and the
// counters are re-armed for the next kick.
void RoadManager::ResetRoad() {
  if (roadsTrans.empty()) return;
  for (int i = 0; i < ROAD_TYPE; ++i) {
    if (engine::GameObject* piece = roadsTrans[static_cast<size_t>(i)].Get()) {
      const engine::Vec3 p = piece->transform().LocalPosition();
      piece->transform().SetLocalPosition({p.x, p.y, roadStartPos[static_cast<size_t>(i)]});
    }
    if (RoadPart* part = roadsParts[static_cast<size_t>(i)].Get()) {
      part->reset();
      part->HideHideObjs();
    }
  }
  // Index 1 leaves piece 0 behind the window, which is the piece the first forward move takes.
  curIndex = 1;
  RecomputeWindow();
  if (ItemsToolManager* spawner = ItemsToolManager::Instance()) spawner->EnableDisGroundItem();
  curValue = engine::Vec2(0.0f);
  ResetClouds();
  if (BestFlagObj* flag = BestObj.Get()) {
    if (PlayerPrefsManager::MaxDistance() > 10 && DeviceQuality::EffectsOn())
      flag->ShowBest();
    else
      flag->HideBest();
  }
}

void RoadManager::SetFloorMaterial(float bouncer) {
  // A bouncer of 0.4 gives 0.48 and is applied; 0.42 gives 0.504 and leaves the previous
  // bounciness in place.
  const float b = 1.2f * bouncer;
  if (FloorMaterial && b < 0.5f) FloorMaterial->bounciness = b;
}

void RoadManager::PlaceCloud(engine::Transform& cloud, float x0, float z0) {
  const float r1 = static_cast<float>(engine::Random::Range(-100, 100));
  const float r2 = engine::Random::Range(-20.0f, 20.0f);
  const float r3 = static_cast<float>(engine::Random::Range(400, 600));
  cloud.SetLocalPosition({x0 + r1, CLOUD_GENERATE_HEIGHT + r2, z0 + r3});
}

// Cloud i lands 400 to 600 beyond 400 * i, so cloud 0 ends by 600 and cloud 1 begins at 800. The
// array is therefore in z order, which the recycling in UpdateClouds relies on.
void RoadManager::ResetClouds() {
  for (size_t i = 0; i < moveCloudArray.size(); ++i)
    if (engine::GameObject* c = moveCloudArray[i].Get())
      PlaceCloud(c->transform(), 0.0f, 400.0f * static_cast<float>(i));
}

void RoadManager::UpdateClouds() {
  if (moveCloudArray.empty()) return;
  Ball* b = CurrentBall();
  if (!b) return;
  const engine::Vec3 ballLocal = b->transform().LocalPosition();
  if (ballLocal.y > HIGH_FLIGHT || b->velocity().y > FAST_CLIMB) return;
  const int count = static_cast<int>(moveCloudArray.size());
  // Recycle the clouds left behind to the front of the row.
  for (int guard = 0; guard < count; ++guard) {
    engine::GameObject* nearest = moveCloudArray[static_cast<size_t>(nearstIndex)].Get();
    if (!nearest || nearest->transform().LocalPosition().z >= ballLocal.z - REMOVE_DISTANCE_OFFSET) break;
    engine::GameObject* last = moveCloudArray[static_cast<size_t>((nearstIndex + count - 1) % count)].Get();
    const float z0 = last ? last->transform().LocalPosition().z : ballLocal.z;
    PlaceCloud(nearest->transform(), ballLocal.x, z0);
    nearstIndex = (nearstIndex + 1) % count;
  }
  // Face the camera, then drift.
  if (!camTrans)
    if (engine::Camera* cam = engine::Camera::Main()) camTrans.Reset(&cam->transform().Root()->gameObject());
  engine::Vec3 toCamera(0.0f);
  if (engine::GameObject* cam = camTrans.Get()) toCamera = cam->transform().LocalPosition() - ballLocal;
  // With x left out, the clouds tilt towards the camera's height and depth but do not turn
  // sideways.
  const engine::Vec3 facing(0.0f, toCamera.y, toCamera.z);
  const float dt = engine::Time::DeltaTime();
  // One turn for every cloud.
  const bool turn = glm::dot(facing, facing) > 1e-6f;
  const engine::Quat facingRotation =
      turn ? engine::math::FromToRotation(transform().Forward(), facing) : engine::Quat();
  for (auto& ref : moveCloudArray) {
    engine::GameObject* c = ref.Get();
    if (!c) continue;
    if (turn) c->transform().SetRotation(facingRotation);
    engine::Vec3 p = c->transform().Position();
    // A cloud that has drifted out on the left comes back in on the right, 1120 further along x.
    if (p.x < -BORDER_WIDTH) p.x += 2.0f * BORDER_WIDTH;
    p.x -= CLOUD_MOVE_SPEED * dt;
    c->transform().SetPosition(p);
  }
}
