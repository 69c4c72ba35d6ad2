#pragma once

// The music and the sound effects. Provided by SoundManager. Without a provider the game is
// silent: every call does nothing.
class GameSound {
 public:
  virtual ~GameSound() = default;

  // Starts the music once the loading screen has gone.
  virtual void InitBgm() = 0;
  // The settings switch for the music: stored in the profile, and the music fades in or out.
  virtual void ChangeBgmState(bool isOn) = 0;
  // Fades the music out at a kick and back in at the reset, while the player's switch is on.
  // Nothing is stored.
  virtual void FadeBgmState(bool isOn) = 0;
  // The settings switch for the effects: stored, and applied at once to every effect.
  virtual void ChangeSoundEffectState(bool isOn) = 0;

  virtual void PlayButtonEffect() = 0;
  virtual void PlayGameFinishEffect() = 0;
  // The coins of a reward being paid.
  virtual void PlayGoldEffect() = 0;
  // The kick's strike.
  virtual void PlayHitEffect() = 0;
  virtual void PlayUnlockEffect() = 0;
  virtual void PlayUpgradeEffect() = 0;
  // A bounce off a surface, at `volume` (at most 1).
  virtual void PlayUpspringEffect(float volume) = 0;
  virtual void PlayPerfectEffect() = 0;
  virtual void PlayCarDestroyEffect() = 0;
  virtual void PlayBouncerEffect() = 0;
  // A coin picked up on the road, a mission reward claimed.
  virtual void PlayGetGoldEffect() = 0;
  // A new best distance.
  virtual void PlayBestRecord() = 0;
};
