#pragma once
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/shared/GameDefine.h"

namespace engine {
class Animation;
class ParticleSystem;
}  // namespace engine

// Plays the kicking character's animations: the kick with its wind-up and strike, the slow charged
// wind-up and freeze frame of a Perfect kick, the idle cycle between kicks, the showcase and the
// celebrations. Sits on the character next to its Animation component. Its sounds, the camera's
// shake and zoom and the strike's flash go through the GameSound, FollowCamera and Effects
// services; its effects show only when the DeviceQuality allows.
class PlayerAnimator : public engine::Component {
 public:
  // The kick clip's speed at its start, for either judgement.
  static constexpr float NORMAL_SWING_SPEED = 1.0f;
  static constexpr float PERFECT_SWING_SPEED = 1.0f;
  // Clip speed of the Perfect freeze frame, and how long it lasts in game seconds.
  static constexpr float FREEZE_SPEED = 0.01f;
  static constexpr float FREEZE_SECONDS = 0.1f;
  static constexpr const char* JOKER_SKIN = "footBallplayer_xiaochou";

  PlayerAnimator();

  engine::Ref<engine::ParticleSystem> hitFx;    // strike effect (scene-set)
  engine::Ref<engine::ParticleSystem> powerFx;  // charge effect of a Perfect wind-up (scene-set)
  // Raised when the kick reaches the ball.
  Void_None_Delegate OnSwingAnimationDone;
  engine::Animation* m_animation = nullptr;
  EularEvaluation evaluation = EularEvaluation::Normal;
  bool isFeaturePlaying = false;
  // Seconds between the strike and the start of the flight's time scaling and camera follow.
  float kickWaitTime = 0.5f;
  std::string PlayName = "faqiu";
  std::array<std::string, 3> IdelName = {"Idle", "Idle2", "Idle3"};
  std::array<std::string, 3> IdelNameJoker = {"Idle", "Idle2", "Idle13"};
  std::array<std::string, 2> missionAnimName = {"Idle10", "Idle11"};
  int curIdelIndex = 0;
  bool isKickIng = false;

  // Starts the kick (subscribed to the swing controller's judgement event).
  void SwingMethod(EularEvaluation evaluation);
  // Animation events of the kick clip: the wind-up speed (several times) and the strike.
  void OnAnimationSpeedChange(float speed);
  void OnSwingMethodCalled();
  // The end of the Perfect freeze frame, run by name after the strike.
  void DelayGolfFly();
  // Animation event at the end of each idle clip: the next clip of the idle cycle.
  void RandomNextIdel();
  // The game reset: idle from the start of the cycle.
  void PlayIdelAnimation();
  // A screen closed: back to idle, unless a kick is under way.
  void PlayCrossIdelAnima();
  // The character screen's showcase turn.
  void PlayViewAnima();
  // A mission completed: one of the celebrations.
  void PlayMissionAnima();
  // The menus' idle pose: the character keeps what it is doing.
  void PlayIdelUIAnima() {}

 protected:
  void Awake() override;

 private:
  // True from the start of a kick until OnSwingAnimationDone is raised (or the reset): a clip
  // change in between would skip the strike event and the ball would never be launched, so idle,
  // showcase and celebration requests wait, also after isKickIng has been cleared.
  bool strikePending_ = false;
  engine::Provision<PlayerAnimator> provision_;  // the kicker in the scene, for the layers above

  void RaiseSwingDone();
  bool SetKickSpeed(float speed);
  static void Show(engine::ParticleSystem* fx);
};
