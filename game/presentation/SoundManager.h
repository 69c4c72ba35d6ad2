#pragma once
#include <array>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Coroutine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameSound.h"
#include "game/shared/ComponentSingleton.h"

// The music and the twelve sound effects of the game scene. Applies the player's two switches
// (music, effects), fades the music out during a kick and back in after the reset, and keeps a
// device whose quality level shows no effects silent. Provides GameSound while it lives.
//
// The sources are set by the scene, each on its own object. The music's object stays inactive
// while the music is silent: activating it starts the loop from the beginning.
class SoundManager : public ComponentSingleton<SoundManager>, public GameSound {
 public:
  // The music's full volume.
  static constexpr float MAX_BGM_VALUE = 1.0f;
  // Volume the music gains or loses a second while it fades: a full fade takes 2 s.
  static constexpr float BGM_FADE_SPEED = 0.5f;
  // Game seconds between two bounce sounds; a bounce sooner than that is silent.
  static constexpr float UPSPRING_INTERVAL = 0.5f;

  engine::Ref<engine::AudioSource> Bgm;
  engine::Ref<engine::AudioSource> Button;
  engine::Ref<engine::AudioSource> Finish;
  engine::Ref<engine::AudioSource> Gold;
  engine::Ref<engine::AudioSource> Hit;
  engine::Ref<engine::AudioSource> Unlock;
  engine::Ref<engine::AudioSource> Upgrade;
  engine::Ref<engine::AudioSource> Upspring;
  engine::Ref<engine::AudioSource> Perfect;
  engine::Ref<engine::AudioSource> CarDestroy;
  engine::Ref<engine::AudioSource> Bouncer;
  engine::Ref<engine::AudioSource> GoldGet;
  engine::Ref<engine::AudioSource> NewRecord;

  // The music's current target: fading (or faded) in, or out.
  bool isBGMOn = true;
  // Effects audible.
  bool isEffectOn = true;
  // Game time of the last bounce sound.
  double playTime = 0.0;

  void InitBgm() override;
  void ChangeBgmState(bool isOn) override;
  void FadeBgmState(bool isOn) override;
  void ChangeSoundEffectState(bool isOn) override;

  void PlayButtonEffect() override;
  void PlayGameFinishEffect() override;
  void PlayGoldEffect() override;
  void PlayHitEffect() override;
  void PlayUnlockEffect() override;
  void PlayUpgradeEffect() override;
  void PlayUpspringEffect(float volume) override;
  void PlayPerfectEffect() override;
  void PlayCarDestroyEffect() override;
  void PlayBouncerEffect() override;
  void PlayGetGoldEffect() override;
  void PlayBestRecord() override;

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  // Whether a request made while the source plays is dropped or starts the sound again.
  enum class WhilePlaying { Drop, Restart };

  // Whether this device's quality level shows decorative effects; one that shows none plays no
  // sound at all.
  static bool DeviceShowsEffects();

  std::array<engine::Ref<engine::AudioSource>*, 12> EffectSources();
  void ApplyEffectState();
  void RestartFade();
  engine::Coroutine FadeRoutine();
  void PlayEffect(engine::AudioSource* source, std::string_view name, WhilePlaying rule);
  static void Played(std::string_view name, const engine::AudioSource& source);

  int fadeRoutine_ = -1;
  engine::Provision<GameSound> provision_;  // withdrawn when the manager goes
};
