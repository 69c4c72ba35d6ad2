#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays a clip. Its state (playing, paused, position) runs on real time, the same with or without
// an audio device, so a headless run behaves exactly like a windowed one: a clip that does not
// loop stops playing once its length has passed. Disabling the source stops it; enabling it plays
// the clip again when playOnAwake is set.
class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // Changing the clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Plays the clip from its start (restarting it if it plays already).
  void Play();
  void Stop();
  // Holds the clip where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // True from Play until Stop, or until the end of the clip when it does not loop; false while paused.
  bool IsPlaying() const;
  bool IsPaused() const { return playing_ && paused_; }
  // Seconds into the clip (within the current round of a loop).
  float PlaybackTime() const;

  float Volume() const { return volume_; }
  // 0..1, applied at once to a playing clip.
  void SetVolume(float volume);
  bool Loop() const { return loop_; }
  // Turning the loop off while playing lets the current round finish; turning it on takes
  // effect from the next Play.
  void SetLoop(bool loop);
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  // Internal, for AudioSystem: applies the master volume to a playing clip.
  void ApplyVolume();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  double Now() const;
  double Elapsed() const;
  float EffectiveVolume() const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;

  bool playing_ = false;
  bool paused_ = false;
  bool loopedPlay_ = false;  // the loop flag the current play started with
  double startedAt_ = 0.0;   // real time the clip would have started, pauses taken out
  double pausedAt_ = 0.0;
  double endsAt_ = -1.0;  // when a loop that was turned off ends (real time), or -1
  AudioDevice::Voice voice_;
};

}  // namespace engine
