/*
 * Sweeps an arrow in physics steps until a tap freezes it, then turns the frozen position into a
 * judgement and a kick force. FixedUpdate looks for a tap first and moves the arrow only if there
 * was none; Update merely stores presses that no physics step has seen. An accepted tap clears
 * isSwingNow, which leaves CureularAngel and curNormalizedValue unchanged for GetInputEvaluate and
 * GetForce to read later. ResetSwingController must run before another tap can be taken.
 */
#include "game/ball/SwingController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/ball/ArrowItem.h"
#include "game/ball/Ball.h"
#include "game/character/PlayerController.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameController.h"
#include "game/host/MyAnalytics.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/shared/ActiveStateUtil.h"
#include "game/shared/Tools.h"
#include "game/shared/UICurve.h"

namespace {
// What the kick is made with: the ball, and the character whose skin is shown.
int BallInPlay() {
  // The live ball wins over the profile's choice, which serves when the scene has no ball.
  if (const Ball* ball = engine::Service<Ball>()) return ball->CurBallID;
  return PlayerPrefsManager::CurBall();
}
int CharacterInPlay() {
  if (const PlayerController* player = PlayerController::Instance()) {
    const auto& names = GameDefine::PlayerModelName;
    // The position in PlayerModelName is the character number, so a match on the third name
    // returns 2. The order of that table therefore matters to the emitted data.
    for (std::size_t i = 0; i < names.size(); ++i)
      if (player->CheckSkinName(names[i])) return static_cast<int>(i);
  }
  return PlayerPrefsManager::GetCurCharacter();
}

const char* EvaluationName(EularEvaluation e) {
  switch (e) {
    case EularEvaluation::Perfect: return "Perfect";
    case EularEvaluation::Great: return "Great";
    case EularEvaluation::Normal: return "Normal";
  }
  return "Normal";
}
}  // namespace

SwingController::SwingController() = default;

void SwingController::Init() {
  if (UICurve* curves = UICurve::GetCurve()) swingCurve = curves->swingCurve;
  // Without the authored sweep the arrow would stand still and every tap would be Perfect.
  if (swingCurve.Length() == 0)
    engine::Log::Error("SwingController: the sweep curve of \"UICurve\" is missing or empty");
  InitArrow();
}

engine::Transform* SwingController::ArrowTra() const {
  engine::GameObject* tra = ArrowTraObj.Get();
  return tra ? &tra->transform() : nullptr;
}

void SwingController::InitArrow() {
  PlayerPrefsManager::GetArrowValue();
  // No skin index equals -1, so ChangeArrow gets past its early return and builds the skin even if
  // the same one was shown before.
  CurArrowIndex = -1;
  ChangeArrow(PlayerPrefsManager::GetCurArrow());
}

// Builds the new skin before touching the old one, so a failed load leaves the index, the turning
// part and the shown skin as they were.
void SwingController::ChangeArrow(int index) {
  if (index == CurArrowIndex) return;
  const std::string path = "Prefabs/Arrow/Arrow" + std::to_string(index);
  engine::GameObject* skin = engine::Resources::Instantiate(path, &gameObject());
  if (!skin) {
    // Keep the skin that is shown rather than leave the kicking spot without an arrow.
    engine::Log::Error("not found file :" + path);
    return;
  }
  CurArrowIndex = index;
  skin->transform().SetLocalPosition(engine::Vec3(0.0f));
  skin->transform().SetLocalEulerAngles(engine::Vec3(0.0f));
  // Cleared first so that a skin without an ArrowItem does not leave the reference on the old
  // skin's turning part.
  ArrowTraObj.Reset();
  if (ArrowItem* item = skin->GetComponent<ArrowItem>()) ArrowTraObj = item->arrowtra;
  if (!ArrowTraObj) engine::Log::Warn(path + " has no ArrowItem with an arrowtra; the arrow will not turn");
  if (engine::GameObject* old = ArrowParentObj.Get()) {
    ActiveStateUtil::SetActiveRecursive(old, false);
    engine::Destroy(old);
  }
  ArrowParentObj.Reset(skin);
}

void SwingController::SetObjectActive(bool enabled) {
  ActiveStateUtil::SetActiveRecursive(ArrowParentObj.Get(), enabled);
}

EularEvaluation SwingController::GetInputEvaluate() const {
  // Yaw is 22 times the sweep value, so Perfect means a sweep value within about 0.078 of zero.
  // The limit itself counts as Normal, and Great is not returned here.
  return std::fabs(CureularAngel.y) < PERFECT_EULAR ? EularEvaluation::Perfect : EularEvaluation::Normal;
}

// Combines the frozen sweep value with the player's upgrades. Besides returning the force it
// rewrites forceAngle and, on a Perfect yaw, raises the PERFECT_TIMES mission by one, so it should
// be called once per kick and not as a plain query.
engine::Vec3 SwingController::GetForce() {
  const float t = std::clamp(std::fabs(curNormalizedValue), 0.0f, 1.0f);
  // Strength falls linearly with distance from the centre: a sweep value of 0 gives 3500, 0.5
  // gives 2750, and 1 or -1 gives 2000.
  const float m = maxForce + (minForce - maxForce) * t;
  GameController* game = GameController::HasInstance() ? GameController::Instance() : nullptr;
  if (!game) return engine::Vec3(0.0f);  // the strength comes from the controller's upgrades
  const float s = game->GetForce() * StrengthValueRatio;
  // The bonus is a fraction added to 1, so 0.2 makes the kick 1.2 times as strong.
  const float b = DataCalManager::Instance().GetPowerHit(game->CurUnlockMaxBallId());
  // Maps the sweep from -1..1 to 0..1 and then to -22..22 degrees: 0.5 becomes 0.75, which gives
  // 11.
  const float side = std::clamp(0.5f * curNormalizedValue + 0.5f, 0.0f, 1.0f);
  const float a = minAngle + (maxAngle - minAngle) * side;
  // The angle over 90 is the sideways part beside a fixed height of 0.5 and forward part of 1; 11
  // degrees gives about 0.122. Normalising below removes the length, so the sideways part affects
  // direction and not strength.
  forceAngle = engine::Vec3(a / 90.0f, fixedForceAngle.y, fixedForceAngle.z);
  if (GetInputEvaluate() == EularEvaluation::Perfect)
    if (MissionManager* missions = game->CurMissionManager.Get())
      missions->UpdateMissionValue(GameDefine::PERFECT_TIMES, 1);
  return glm::normalize(forceAngle) * ((m * s) * (b + 1.0f)) * 1.0f;
}

void SwingController::ResetSwingController() {
  isSwingNow = true;
  if (engine::Transform* tra = ArrowTra()) tra->SetLocalEulerAngles(engine::Vec3(0.0f));
  curTimer = 0.0f;
  curNormalizedValue = -1.0f;
  CureularAngel = engine::Vec3(0.0f);
  // A press stored during the previous sweep must not kick in the new one.
  pendingPress_ = false;
}

void SwingController::Update() {
  // A press in a frame without a physics step is kept for the next step, so no tap is lost when
  // the frame is shorter than the step.
  const engine::Input& input = engine::Runtime::Current().GetInput();
  // When lastFixedFrame_ equals this frame, a physics step has already examined the press, so
  // storing it would offer the same tap twice.
  if (input.GetPointerDown() && lastFixedFrame_ != engine::Time::FrameCount() && isSwingNow) {
    pendingPress_ = true;
    pendingPressPos_ = input.PointerPosition();
  }
}

bool SwingController::InputTest() {
  const engine::Input& input = engine::Runtime::Current().GetInput();
  bool pressed = false;
  engine::Vec2 position(0.0f);
  // One frame can run several physics steps while the pointer still reports the same press. The
  // frame number lets the first step alone read it.
  if (lastFixedFrame_ != engine::Time::FrameCount() && input.GetPointerDown()) {
    pressed = true;
    position = input.PointerPosition();
  } else if (pendingPress_) {
    pressed = true;
    position = pendingPressPos_;
  }
  // Dropped whether or not it was used, so a press refused below is not tried again in the next
  // step.
  pendingPress_ = false;
  lastFixedFrame_ = engine::Time::FrameCount();
  if (!pressed) return false;
  // Presses on the interface or outside the normal camera view leave the arrow sweeping.
  if (Tools::IsCurPointOverUI(position)) return false;
  if (const FollowCamera* camera = engine::Service<FollowCamera>(); camera && !camera->IsNormalCamera()) return false;

  // Sweeping stops and the state becomes Run before the handlers are called, so subscribers
  // already see the game in its new state.
  isSwingNow = false;
  GameController::gameState = GameState::Run;
  engine::EventStream::Emit("state", {{"state", GameStateName(GameController::gameState)}});
  // InputHandler and both reports depend on EvaluateHandler having a subscriber; without one the
  // tap still changes the state.
  if (!EvaluateHandler.Empty()) {
    const EularEvaluation evaluation = GetInputEvaluate();
    engine::EventStream::Emit("kick", {
                                          {"evaluation", EvaluationName(evaluation)},
                                          {"yaw", CureularAngel.y},
                                          {"ball", BallInPlay()},
                                          {"character", CharacterInPlay()},
                                          {"arrow", CurArrowIndex},
                                      });
    EvaluateHandler.Invoke(evaluation);
    InputHandler.Invoke();
    // The cast drops the fraction towards zero, so -13.8 is reported as -13.
    MyAnalytics::swing_angle(static_cast<float>(static_cast<int>(CureularAngel.y)));
  }
  return true;
}

void SwingController::FixedUpdate() {
  if (!isSwingNow) {
    // The frame is marked even while the arrow rests, so a press that coincides with a later reset
    // in the same frame is not taken as the next kick.
    lastFixedFrame_ = engine::Time::FrameCount();
    pendingPress_ = false;
    return;
  }
  // Tested before the arrow moves, so the tap is judged on the yaw set by the previous step, the
  // one the player could see.
  if (InputTest()) return;
  // Subtracting rather than zeroing keeps the overshoot, so 2.01 becomes 0.01 and the rhythm does
  // not drift.
  if (curTimer >= SWING_ONE_CIRCULATION_TIME) curTimer -= SWING_ONE_CIRCULATION_TIME;
  // Half the time maps the two-second cycle onto the curve's 0..1 range: 0.5 seconds reads the
  // curve at 0.25.
  curNormalizedValue = swingCurve.Evaluate(curTimer * 0.5f);
  curTimer += engine::Time::DeltaTime();
  CureularAngel = engine::Vec3(0.0f, HALF_OF_MAX_ANGEL * curNormalizedValue, 0.0f);
  if (engine::Transform* tra = ArrowTra()) tra->SetLocalEulerAngles(CureularAngel);
}
