/*
 * Tracks playback as arithmetic on unscaled time and mirrors each change to a device voice. Play
 * records the start time, pauses shift it, and IsPlaying and PlaybackTime are worked out from it
 * without asking the device. With no device the voice stays empty and the forwarded calls do
 * nothing, so the state logic needs no separate silent path.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"

namespace engine {

double AudioSource::Now() const {
  return Time::UnscaledTime();
}

double AudioSource::Elapsed() const {
  return (paused_ ? pausedAt_ : Now()) - startedAt_;
}

float AudioSource::EffectiveVolume() const {
  if (mute_) return 0.0f;
  // GetSystem is used so that reading the volume does not create the system; without one the
  // master volume counts as 1.
  const AudioSystem* system = Runtime::Current().GetSystem<AudioSystem>();
  return volume_ * (system ? system->Volume() : 1.0f);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warn("AudioSource on '" + Name() + "': Play with no clip");
    return;
  }
  AudioDevice::Stop(voice_);
  voice_ = {};
  playing_ = true;
  paused_ = false;
  loopedPlay_ = loop_;
  startedAt_ = Now();
  endsAt_ = -1.0;
  // The clip is converted only after the device is open, since its chunk depends on the device's
  // format.
  if (AudioSystem::Of(Runtime::Current()).EnsureDevice())
    voice_ = AudioDevice::Play(clip_->DeviceChunk(), loopedPlay_, EffectiveVolume());
}

void AudioSource::Stop() {
  AudioDevice::Stop(voice_);
  voice_ = {};
  playing_ = false;
  paused_ = false;
  endsAt_ = -1.0;
}

void AudioSource::Pause() {
  if (!IsPlaying()) return;
  paused_ = true;
  pausedAt_ = Now();
  AudioDevice::Pause(voice_);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  const double held = Now() - pausedAt_;
  // Moving the start hides the pause: started at 10, paused at 12 and resumed at 17 gives a start
  // of 15, so 2 seconds have elapsed as before.
  startedAt_ += held;
  if (endsAt_ >= 0.0) endsAt_ += held;
  paused_ = false;
  AudioDevice::Resume(voice_);
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || paused_ || !clip_) return false;
  if (endsAt_ >= 0.0) return Now() < endsAt_;
  if (loopedPlay_) return clip_->Length() > 0.0f;
  return Elapsed() < clip_->Length();
}

float AudioSource::PlaybackTime() const {
  if (!clip_ || !(IsPlaying() || IsPaused())) return 0.0f;
  const double length = clip_->Length();
  if (length <= 0.0) return 0.0f;
  const double elapsed = std::max(0.0, Elapsed());
  return static_cast<float>(loopedPlay_ ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  AudioDevice::SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  // A loop that is already finishing keeps its end time, even if SetLoop is called again.
  if (loop || !playing_ || !loopedPlay_ || endsAt_ >= 0.0 || !clip_) return;
  // A playing loop turned off: it finishes the round it is in.
  const double length = clip_->Length();
  if (length <= 0.0) return;
  // With a length of 2 s and 5 s elapsed, the round is 1 s in and 1 s remains.
  const double remaining = length - std::fmod(std::max(0.0, Elapsed()), length);
  // While paused the end is counted from the pause; UnPause later adds the held time.
  endsAt_ = (paused_ ? pausedAt_ : Now()) + remaining;
  // Rounded up so the device does not cut the last fraction of a millisecond.
  AudioDevice::StopAfter(voice_, static_cast<int>(std::ceil(remaining * 1000.0)));
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
