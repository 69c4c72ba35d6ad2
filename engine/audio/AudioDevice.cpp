/*
 * Keeps the process's one mixer output in a static record and names each playing sound by a
 * channel plus a serial. Open fills the record from what the mixer reports, Play stamps the chosen
 * channel with a fresh serial, and the calls that take a voice first check that stamp through
 * Owns. A voice whose channel was reused, or whose device was closed, therefore turns into a
 * no-op. A failed Open is remembered, so later calls return at once until SetSilent(false) clears
 * it.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct DeviceState {
  bool open = false;
  bool failed = false;  // tried and found none: stay silent, say so once
  bool silent = false;
  unsigned generation = 0;
  int frequency = 0;
  uint16_t format = 0;
  int channels = 0;
  std::vector<uint32_t> serials;  // per mixer channel
  uint32_t nextSerial = 1;
  bool exitHook = false;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// A default voice has channel -1 and never passes. Voice {3, 7} stops passing once a newer sound
// puts serial 9 on channel 3, so an old handle cannot stop or mute the newcomer.
bool Owns(const AudioDevice::Voice& voice) {
  const DeviceState& s = State();
  return s.open && voice.channel >= 0 && voice.channel < static_cast<int>(s.serials.size()) &&
         s.serials[static_cast<size_t>(voice.channel)] == voice.serial;
}

// Adding 0.5 before the cast rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and
// becomes 90, not 89.
int MixVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool DummyDriverAsked() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && std::strcmp(driver, "dummy") == 0;
}

}  // namespace

bool AudioDevice::Open() {
  DeviceState& s = State();
  if (s.open) return true;
  if (s.silent || s.failed) return false;
  if (DummyDriverAsked()) {
    Log::Info("Audio: SDL_AUDIODRIVER=dummy, sounds play silently");
    s.failed = true;
    return false;
  }
  const char* why = nullptr;
  const Mixer* mix = Mixer::Load(&why);
  if (!mix) {
    Log::Warn(std::string("Audio: SDL2_mixer cannot be loaded (") + (why ? why : "unknown") +
              "); sounds play silently");
    s.failed = true;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds play silently");
    s.failed = true;
    return false;
  }
  if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warn(std::string("Audio: cannot open the audio device (") + SDL_GetError() + "); sounds play silently");
    // Undoes the SDL_InitSubSystem above, which SDL counts per call.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.failed = true;
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The obtained format can differ from the requested one, so the record takes what the mixer
  // reports.
  mix->QuerySpec(&frequency, &format, &channels);
  s.frequency = frequency;
  s.format = format;
  s.channels = channels;
  // Serial 0 means no sound has used the channel since this opening; serials handed out start at
  // 1.
  s.serials.assign(static_cast<size_t>(mix->AllocateChannels(32)), 0u);
  s.open = true;
  ++s.generation;
  // The hook is registered once however often the device reopens. State() was built before this
  // point, so at exit the hook runs before the record is destroyed.
  if (!s.exitHook) {
    s.exitHook = true;
    std::atexit([] { AudioDevice::Close(); });
  }
  Log::Info("Audio: device open at " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels");
  return true;
}

void AudioDevice::Close() {
  DeviceState& s = State();
  if (!s.open) return;
  // Not null here: open is set only after Mixer::Load succeeded, and the function table stays
  // loaded.
  const Mixer* mix = Mixer::Loaded();
  mix->HaltChannel(-1);
  mix->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  // nextSerial is left alone, so voices from before the close do not match after a reopening.
  s.serials.clear();
}

bool AudioDevice::IsOpen() {
  return State().open;
}
unsigned AudioDevice::Generation() {
  return State().generation;
}
int AudioDevice::Frequency() {
  return State().frequency;
}
uint16_t AudioDevice::Format() {
  return State().format;
}
int AudioDevice::Channels() {
  return State().channels;
}

void AudioDevice::SetSilent(bool silent) {
  DeviceState& s = State();
  s.silent = silent;
  if (silent)
    Close();
  else
    s.failed = false;  // allowed to try again
}

bool AudioDevice::IsSilent() {
  // A missing device shows up here only after an Open has failed; before that the answer can still
  // be false.
  return State().silent || State().failed || DummyDriverAsked();
}

AudioDevice::Voice AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume) {
  DeviceState& s = State();
  if (!s.open || !chunk) return {};
  const Mixer* mix = Mixer::Loaded();
  // The first -1 asks for any free channel, a loop count of -1 repeats without end, and the last
  // -1 sets no time limit.
  int channel = mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  if (channel < 0) {
    // Every channel busy: make room for more and try once again.
    const int grown = mix->AllocateChannels(static_cast<int>(s.serials.size()) * 2);
    // The table keeps step with the mixer, for example 32 to 64 entries; existing serials stay and
    // new ones start at 0.
    s.serials.resize(static_cast<size_t>(grown), 0u);
    channel = mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0) {
      Log::Warn(std::string("Audio: cannot play a sound (") + SDL_GetError() + ")");
      return {};
    }
  }
  if (channel >= static_cast<int>(s.serials.size())) s.serials.resize(static_cast<size_t>(channel) + 1, 0u);
  // A channel keeps its volume between sounds, so it is set on each play to replace the previous
  // sound's level.
  mix->Volume(channel, MixVolume(volume));
  const uint32_t serial = s.nextSerial++;
  s.serials[static_cast<size_t>(channel)] = serial;
  return {channel, serial};
}

bool AudioDevice::IsPlaying(const Voice& voice) {
  // Owning the channel is not enough: a sound that ended by itself keeps its serial until the
  // channel is reused.
  return Owns(voice) && Mixer::Loaded()->Playing(voice.channel) != 0;
}

void AudioDevice::Stop(const Voice& voice) {
  if (Owns(voice)) Mixer::Loaded()->HaltChannel(voice.channel);
}

void AudioDevice::Pause(const Voice& voice) {
  if (Owns(voice)) Mixer::Loaded()->Pause(voice.channel);
}

void AudioDevice::Resume(const Voice& voice) {
  if (Owns(voice)) Mixer::Loaded()->Resume(voice.channel);
}

void AudioDevice::SetVolume(const Voice& voice, float volume) {
  if (Owns(voice)) Mixer::Loaded()->Volume(voice.channel, MixVolume(volume));
}

void AudioDevice::StopAfter(const Voice& voice, int milliseconds) {
  // At least 1 ms, because the mixer reads a negative time as no limit.
  if (Owns(voice)) Mixer::Loaded()->ExpireChannel(voice.channel, std::max(1, milliseconds));
}

}  // namespace engine
