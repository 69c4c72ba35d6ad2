#pragma once
#include "engine/core/Math.h"
#include "game/shared/GameDefine.h"

// The parts of the kick that the game controller drives but that live in the layers above it:
// the swing controller, the kicker, the ball and the hint arrows. The scene that holds them
// provides this interface (content/scenes/KickAssembly). Without a provider, or without one of
// the parts, the controller still runs its cycle: an event that is missing reads as null and is
// not wired, the other calls do nothing, and the ball reads as resting on the tee.
class KickStage {
 public:
  virtual ~KickStage() = default;

  // The parts' events the controller wires on its first frame.
  virtual Void_EularDetection_Delegate* JudgementEvent() = 0;  // SwingController.EvaluateHandler
  virtual Void_None_Delegate* KickTapEvent() = 0;              // SwingController.InputHandler
  virtual Void_None_Delegate* StrikeEvent() = 0;               // PlayerAnimator.OnSwingAnimationDone
  virtual Void_Float_Delegate* DistanceEvent() = 0;            // Ball.distanceUIUpdate

  // What those handlers and the reset ask of the parts.
  virtual void KickerSwing(EularEvaluation evaluation) = 0;  // PlayerAnimator.SwingMethod
  virtual void BallFxSet(EularEvaluation evaluation) = 0;    // Ball.FxSet
  virtual void SwingTheBall() = 0;                           // Ball.SwingTheBall
  virtual void ResetBallState() = 0;                         // Ball.ResetBallState
  virtual void ResetSwingController() = 0;                   // SwingController.ResetSwingController
  virtual void PlayIdelAnimation() = 0;                      // PlayerAnimator.PlayIdelAnimation
  virtual void ShowHintArrows(bool shown) = 0;               // ArrowAnimation: shown and started, or stopped
  virtual void PlayEatGoldEffect() = 0;                      // Ball.PlayEatGoldEffect
  virtual engine::Vec3 BallPosition() const = 0;             // the ball's world position
};
