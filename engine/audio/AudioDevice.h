#pragma once
#include <cstdint>

struct Mix_Chunk;

namespace engine {

// The process's one audio output, over SDL2_mixer. Internal to the audio module: sources reach
// it through AudioSystem. Nothing is opened while silent.
class AudioDevice {
 public:
  // A playing sound: the mixer channel and the serial of that use of it (channels are reused).
  struct Voice {
    int channel = -1;
    uint32_t serial = 0;
  };

  // Opens the device unless silent; false when there is none (logged once).
  static bool Open();
  static void Close();
  static bool IsOpen();
  // Which opening this is (clips convert again after the device is reopened).
  static unsigned Generation();
  static int Frequency();
  static uint16_t Format();
  static int Channels();

  static void SetSilent(bool silent);
  static bool IsSilent();

  static Voice Play(Mix_Chunk* chunk, bool loop, float volume);
  static bool IsPlaying(const Voice& voice);
  static void Stop(const Voice& voice);
  static void Pause(const Voice& voice);
  static void Resume(const Voice& voice);
  static void SetVolume(const Voice& voice, float volume);
  // Ends the voice after `milliseconds` (to stop a loop at the end of its current round).
  static void StopAfter(const Voice& voice, int milliseconds);
};

}  // namespace engine
