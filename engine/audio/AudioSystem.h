#pragma once

#include "engine/scene/RuntimeSystem.h"

namespace engine {

class Runtime;

// Sound for one runtime, over SDL2_mixer. The device opens on demand, the first time a source
// plays. Silent mode (SetSilent(true), as the app sets for --headless, or SDL_AUDIODRIVER=dummy,
// or no device found) opens nothing and everything else works the same: sources keep their state
// on real time.
class AudioSystem final : public RuntimeSystem {
 public:
  explicit AudioSystem(Runtime& runtime) : runtime_(&runtime) {}

  // The runtime's audio system, added to it if it has none yet.
  static AudioSystem& Of(Runtime& runtime);

  // For the whole process. Turning silence on closes an open device.
  static void SetSilent(bool silent);
  static bool IsSilent();
  static bool DeviceOpen();
  // Closes the device (call before SDL_Quit at the end of the program). It opens again on demand.
  static void Shutdown();

  // Opens the device unless silent; false when no sound can be heard.
  bool EnsureDevice();

  // Master volume 0..1 over every source of the runtime.
  float Volume() const { return volume_; }
  void SetVolume(float volume);

 private:
  Runtime* runtime_;
  float volume_ = 1.0f;
};

}  // namespace engine
