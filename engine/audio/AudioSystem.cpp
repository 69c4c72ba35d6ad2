/*
 * Ties a runtime's sources to the shared device: the device calls pass straight through to
 * AudioDevice, while the master volume belongs to this runtime alone.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Runtime.h"

namespace engine {

AudioSystem& AudioSystem::Of(Runtime& runtime) {
  if (AudioSystem* system = runtime.GetSystem<AudioSystem>()) return *system;
  return *runtime.AddSystem(std::make_unique<AudioSystem>(runtime));
}

void AudioSystem::SetSilent(bool silent) {
  AudioDevice::SetSilent(silent);
}
bool AudioSystem::IsSilent() {
  return AudioDevice::IsSilent();
}
bool AudioSystem::DeviceOpen() {
  return AudioDevice::IsOpen();
}

void AudioSystem::Shutdown() {
  AudioDevice::Close();
}

bool AudioSystem::EnsureDevice() {
  return AudioDevice::Open();
}

void AudioSystem::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // With no device there are no voices to adjust; a later Play picks up the new volume through
  // EffectiveVolume.
  if (!AudioDevice::IsOpen()) return;
  for (AudioSource* source : runtime_->FindObjectsOfType<AudioSource>(true)) source->ApplyVolume();
}

}  // namespace engine
