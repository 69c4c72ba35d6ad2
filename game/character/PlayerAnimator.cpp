/*
 * Runs the kicker's clips and turns the kick clip's events into the launch of the ball.
 * SwingMethod starts the clip and sets strikePending_; OnAnimationSpeedChange then shapes the
 * wind-up, and OnSwingMethodCalled marks the strike. A Normal strike raises OnSwingAnimationDone
 * at once, while a Perfect one first passes through a short freeze ended by DelayGolfFly. Until
 * that event is raised, requests for other clips are ignored, apart from the reset through
 * PlayIdelAnimation.
 */
#include "game/character/PlayerAnimator.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/character/DeviceQuality.h"
#include "game/character/PlayerController.h"
#include "game/flow/Effects.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameSound.h"

namespace {
GameSound* Sound() {
  return engine::Service<GameSound>();
}
FollowCamera* FollowingCamera() {
  return engine::Service<FollowCamera>();
}
}  // namespace

PlayerAnimator::PlayerAnimator() {
  // Animation events and Invoke find these handlers by name, so renaming one means changing its
  // callers' strings too.
  RegisterMessage("OnAnimationSpeedChange",
                  [this](const engine::MessageArg& arg) { OnAnimationSpeedChange(engine::MessageFloat(arg)); });
  RegisterMessage("OnSwingMethodCalled", [this]() { OnSwingMethodCalled(); });
  RegisterMessage("DelayGolfFly", [this]() { DelayGolfFly(); });
  RegisterMessage("RandomNextIdel", [this]() { RandomNextIdel(); });
}

void PlayerAnimator::Awake() {
  provision_.Provide(this);
  m_animation = GetComponent<engine::Animation>();
  if (!m_animation) engine::Log::Warn("PlayerAnimator on " + gameObject().Name() + ": no Animation next to it");
}

// Changes the speed of the kick clip alone; idle and celebration clips keep theirs. Returns false
// when the component or the clip is absent.
bool PlayerAnimator::SetKickSpeed(float speed) {
  if (!m_animation) return false;
  engine::AnimationState* state = m_animation->GetState(PlayName);
  if (!state) return false;
  state->speed = speed;
  return true;
}

void PlayerAnimator::Show(engine::ParticleSystem* fx) {
  if (!fx) return;
  if (!fx->gameObject().ActiveSelf()) engine::Log::Debug("Effect shown: kicker " + fx->gameObject().Name());
  fx->gameObject().SetActive(true);
  fx->Play();
}

void PlayerAnimator::SwingMethod(EularEvaluation judged) {
  evaluation = judged;
  SetKickSpeed(judged == EularEvaluation::Perfect ? PERFECT_SWING_SPEED : NORMAL_SWING_SPEED);
  isFeaturePlaying = judged == EularEvaluation::Perfect;
  if (m_animation) {
    // A kick always plays from its start, so its strike comes even if the last kick was never
    // followed by a reset.
    m_animation->Stop(PlayName);
    m_animation->CrossFade(PlayName);
  }
  if (GameSound* sound = Sound()) sound->FadeBgmState(false);
  isKickIng = true;
  // Set together with isKickIng but cleared later, at the launch, so it still blocks clip changes
  // after the first wind-up event.
  strikePending_ = true;
}

void PlayerAnimator::RaiseSwingDone() {
  // Cleared before the event is raised, so a subscriber may already ask for another clip.
  strikePending_ = false;
  if (OnSwingAnimationDone) OnSwingAnimationDone.Invoke();
}

void PlayerAnimator::OnAnimationSpeedChange(float speed) {
  isKickIng = false;
  // A Normal kick ignores the speeds carried by the clip and keeps the one set at its start.
  if (evaluation != EularEvaluation::Perfect) return;
  SetKickSpeed(speed);
  if (DeviceQuality::EffectsOn()) {
    Show(powerFx.Get());
    // Only the slow part of the wind-up starts the camera's timing: a speed of 0.2 does, 0.3 does
    // not.
    if (speed < 0.3f)
      if (FollowCamera* camera = FollowingCamera()) camera->StartCameraTime();
  }
}

void PlayerAnimator::OnSwingMethodCalled() {
  if (DeviceQuality::EffectsOn()) Show(hitFx.Get());
  // The charge effect ends at the strike, even if effects have been switched off since it began.
  if (engine::ParticleSystem* power = powerFx.Get(); power && power->IsPlaying()) power->Stop();
  if (GameSound* sound = Sound()) sound->PlayHitEffect();
  if (evaluation != EularEvaluation::Perfect) {
    RaiseSwingDone();
    return;
  }
  if (GameSound* sound = Sound()) sound->PlayPerfectEffect();
  if (FollowCamera* camera = FollowingCamera()) camera->ShowShakeTween();
  if (Effects* fx = engine::Service<Effects>()) fx->PlayHitCamera();
  // At 0.01 the clip barely moves: 0.1 seconds of freeze advance it by 0.001 seconds. The launch
  // waits for DelayGolfFly.
  SetKickSpeed(FREEZE_SPEED);
  Invoke("DelayGolfFly", FREEZE_SECONDS);
}

void PlayerAnimator::DelayGolfFly() {
  // Normal speed returns before the launch, so the follow-through plays on as the ball leaves.
  SetKickSpeed(1.0f);
  RaiseSwingDone();
}

void PlayerAnimator::RandomNextIdel() {
  if (isKickIng || strikePending_ || !m_animation) return;
  PlayerController* controller = PlayerController::Instance();
  const auto& names = controller && controller->CheckSkinName(JOKER_SKIN) ? IdelNameJoker : IdelName;
  // Steps through 0, 1, 2 and back to 0. The Joker's list differs in its third clip alone, so the
  // shared index fits both lists.
  curIdelIndex = (curIdelIndex + 1) % static_cast<int>(names.size());
  m_animation->CrossFade(names[static_cast<size_t>(curIdelIndex)], 0.1f);
}

void PlayerAnimator::PlayIdelAnimation() {
  curIdelIndex = 0;
  // A reset may interrupt a kick before its strike; leaving the flag set would keep later idle and
  // celebration requests blocked.
  strikePending_ = false;
  if (m_animation) m_animation->Play(IdelName[0]);
  if (engine::ParticleSystem* fx = hitFx.Get()) fx->gameObject().SetActive(false);
  if (engine::ParticleSystem* fx = powerFx.Get()) fx->gameObject().SetActive(false);
}

void PlayerAnimator::PlayCrossIdelAnima() {
  // Unlike the reset, this gives way to a kick under way and blends into the idle clip instead of
  // switching at once.
  if (isKickIng || strikePending_ || !m_animation) return;
  curIdelIndex = 0;
  m_animation->CrossFade(IdelName[0]);
}

void PlayerAnimator::PlayViewAnima() {
  // Asking again while the showcase plays must not restart it.
  if (strikePending_ || !m_animation || m_animation->IsPlaying("Idle12")) return;
  m_animation->CrossFade("Idle12", 0.1f);
}

void PlayerAnimator::PlayMissionAnima() {
  if (isKickIng || strikePending_ || !m_animation) return;
  // A celebration already playing is left to finish, so missions completed close together do not
  // cut each other's clip short.
  for (const std::string& name : missionAnimName)
    if (m_animation->IsPlaying(name)) return;
  const int pick = engine::Random::Range(0, static_cast<int>(missionAnimName.size()));
  m_animation->CrossFade(missionAnimName[static_cast<size_t>(pick)], 0.1f);
}
