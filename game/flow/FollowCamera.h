#pragma once

// The camera rig as the layers below it reach it: the game controller starts and resets the
// following, the ball drives it in each physics step and reads its pivot, the swing asks whether
// it is in its normal view, the kicker shakes and zooms it. Provided by CameraController. Without
// a provider the view stays where it is, counts as the normal view (a tap kicks) and its pivot
// as level (pitch 0).
class FollowCamera {
 public:
  virtual ~FollowCamera() = default;

  // Follows the ball once the kicker's wait after the strike has passed.
  virtual void ChangeCameraViewToFollow() = 0;
  // Back to the start view, following stopped.
  virtual void ResetCamera() = 0;
  // One follow step, at the start of each physics step of the ball.
  virtual void CameraFixedUpdate() = 0;
  // False while a feature view is out or on its way back.
  virtual bool IsNormalCamera() const = 0;
  // The follow pivot's (TargetRota's) local pitch in degrees.
  virtual float TargetRotaPitch() const = 0;
  // A Perfect strike's shake, and its slow-motion zoom.
  virtual void ShowShakeTween() = 0;
  virtual void StartCameraTime() = 0;
};
