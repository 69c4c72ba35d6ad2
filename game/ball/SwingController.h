#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/shared/ComponentSingleton.h"
#include "game/shared/GameDefine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The timing of the kick. The arrow at the kicking spot sweeps its yaw left and right over a
// two-second cycle; one tap freezes it, puts the game in Run and judges the tap (Perfect when the
// arrow points almost straight down the road). The frozen arrow sets the kick's direction and
// strength when the kicker's foot reaches the ball. Also swaps the arrow skins.
class SwingController : public ComponentSingleton<SwingController> {
 public:
  static constexpr float PERFECT_EULAR = 1.711111f;  // yaw limit of a Perfect tap, degrees
  static constexpr float GREAT_EULAR = 12.222222f;   // declared for the Great judgement, unused
  static constexpr float HALF_OF_MAX_ANGEL = 22.0f;
  static constexpr float maxAngle = 22.0f;
  static constexpr float minAngle = -22.0f;
  static constexpr float maxForce = 3500.0f;  // force factor with the arrow straight
  static constexpr float minForce = 2000.0f;  // force factor at full yaw
  static constexpr float SWING_ONE_CIRCULATION_TIME = 2.0f;
  static constexpr engine::Vec3 fixedForceAngle{0.0f, 0.5f, 1.0f};

  SwingController();

  // The shown arrow skin.
  engine::Ref<engine::GameObject> ArrowParentObj;
  // Raised with the judgement of an accepted tap, then InputHandler.
  Void_EularDetection_Delegate EvaluateHandler;
  Void_None_Delegate InputHandler;
  // The sweep: normalised cycle time 0..1 to a sweep value in −1..1.
  engine::AnimationCurve swingCurve;
  // Last sweep angles of the arrow; only y (yaw) is ever non-zero.
  engine::Vec3 CureularAngel{0.0f};
  // True while the arrow sweeps and a tap is awaited.
  bool isSwingNow = true;
  // The turning part of the shown skin.
  engine::Ref<engine::GameObject> ArrowTraObj;
  int CurArrowIndex = -1;
  // Unnormalised kick direction, rewritten by every force request.
  engine::Vec3 forceAngle = fixedForceAngle;
  float curTimer = 0.0f;
  float curNormalizedValue = 0.0f;
  float StrengthValueRatio = 3.92f;

  engine::Transform* ArrowTra() const;

  // Refreshes the arrow unlocks and shows the profile's arrow skin.
  void InitArrow();
  // Shows arrow skin `index` ("Prefabs/Arrow/Arrow" + index); nothing when it is already shown.
  void ChangeArrow(int index);
  // Shows or hides the arrow skin with all its children.
  void SetObjectActive(bool enabled);
  // The judgement of the arrow's current yaw.
  EularEvaluation GetInputEvaluate() const;
  // The kick force, applied by the ball for one physics step at the strike; zero without a game
  // controller (whose upgrades give the strength).
  engine::Vec3 GetForce();
  // Back to sweeping from the start of the curve.
  void ResetSwingController();

 protected:
  void Init() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  // True when a press was accepted as the kick tap.
  bool InputTest();
  // A press seen in a frame that ran no physics step waits for the next step.
  bool pendingPress_ = false;
  engine::Vec2 pendingPressPos_{0.0f};
  int64_t lastFixedFrame_ = -1;
};
