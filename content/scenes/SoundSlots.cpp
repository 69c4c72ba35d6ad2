/*
 * Connects static slots and the kicker's events to GameSound through small lambdas. Awake fills
 * them and OnDestroy clears the static ones. The lambdas hold only a member pointer, not this
 * component or the sound provider.
 */
#include "content/scenes/SoundSlots.h"

#include "engine/scene/Runtime.h"
#include "game/ball/BallLinks.h"
#include "game/character/PlayerAnimator.h"
#include "game/flow/GameSound.h"
#include "game/flow/UI_Loading.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Accounts.h"
#include "game/screens/UI_Misc.h"

namespace content {

namespace {

// The call `play` on the current sound provider, when there is one.
template <class Play>
auto OnSound(Play play) {
  // The generic argument pack lets one adapter fit slots with different parameters. Arguments are
  // taken by value, and the sound call's result is dropped.
  return [play](auto... args) {
    if (GameSound* sound = engine::Service<GameSound>()) (sound->*play)(args...);
  };
}

}  // namespace

void SoundSlots::Awake() {
  BallLinks::playUpspringEffect = OnSound(&GameSound::PlayUpspringEffect);
  BallLinks::playCarDestroyEffect = OnSound(&GameSound::PlayCarDestroyEffect);
  BallLinks::playBouncerEffect = OnSound(&GameSound::PlayBouncerEffect);
  UIManager::playButtonSound = OnSound(&GameSound::PlayButtonEffect);
  UI_Misc::playBestRecord = OnSound(&GameSound::PlayBestRecord);
  UI_Accounts::playGameFinishEffect = OnSound(&GameSound::PlayGameFinishEffect);
  UI_Loading::initBgm = OnSound(&GameSound::InitBgm);
  // Read just once, so the reference must be set before Awake runs; otherwise the kicker's three
  // events stay unconnected.
  if (PlayerAnimator* k = kicker.Get()) {
    k->fadeBgmState.Add(OnSound(&GameSound::FadeBgmState));
    k->playHitEffect.Add(OnSound(&GameSound::PlayHitEffect));
    k->playPerfectEffect.Add(OnSound(&GameSound::PlayPerfectEffect));
  }
}

// Static slots outlast the component, so each one assigned in Awake needs its matching line here.
void SoundSlots::OnDestroy() {
  BallLinks::playUpspringEffect = nullptr;
  BallLinks::playCarDestroyEffect = nullptr;
  BallLinks::playBouncerEffect = nullptr;
  UIManager::playButtonSound = nullptr;
  UI_Misc::playBestRecord = nullptr;
  UI_Accounts::playGameFinishEffect = nullptr;
  UI_Loading::initBgm = nullptr;
}

}  // namespace content
