#pragma once

// The music and the sound effects. Provided by SoundManager. Without a provider the game is
// silent: every call does nothing.
class GameSound {
 public:
  virtual ~GameSound() = default;

  // Starts the music once the loading screen has gone.
  virtual void InitBgm() = 0;
  // Fades the music out at a kick and back in at the reset, while the player's switch is on.
  virtual void FadeBgmState(bool isOn) = 0;
  virtual void PlayButtonEffect() = 0;
  // A level bought or taken free on the upgrade panel.
  virtual void PlayUpgradeEffect() = 0;
  virtual void PlayGameFinishEffect() = 0;
  virtual void PlayHitEffect() = 0;
  virtual void PlayPerfectEffect() = 0;
  virtual void PlayUpspringEffect(float volume) = 0;
  virtual void PlayBouncerEffect() = 0;
  virtual void PlayCarDestroyEffect() = 0;
  virtual void PlayGetGoldEffect() = 0;
  virtual void PlayBestRecord() = 0;
};
