#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/KickStage.h"

class Ball;
class PlayerAnimator;
class SwingController;

// Where the scene assembles the kick: it holds the scene's swing controller, kicker and ball and
// provides them to the game controller as its KickStage. Any part may be missing (the small
// scenes of the tests); its events then read as null and its calls do nothing.
class KickAssembly : public engine::Component, public KickStage {
 public:
  engine::Ref<SwingController> swing;
  engine::Ref<PlayerAnimator> kicker;
  engine::Ref<Ball> ball;

  Void_EularDetection_Delegate* JudgementEvent() override;
  Void_None_Delegate* KickTapEvent() override;
  Void_None_Delegate* StrikeEvent() override;
  Void_Float_Delegate* DistanceEvent() override;
  void KickerSwing(EularEvaluation evaluation) override;
  void BallFxSet(EularEvaluation evaluation) override;
  void SwingTheBall() override;
  void ResetBallState() override;
  void ResetSwingController() override;
  void PlayIdelAnimation() override;
  void ShowHintArrows(bool shown) override;
  void PlayEatGoldEffect() override;
  engine::Vec3 BallPosition() const override;

 protected:
  void Awake() override { provision_.Provide(this); }

 private:
  engine::Provision<KickStage> provision_;
};
