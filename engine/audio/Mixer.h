#pragma once
#include <SDL_mixer.h>

namespace engine {

// SDL2_mixer, loaded when the first sound device opens rather than linked: a silent run (headless,
// tests) never maps the mixer and the codec libraries it brings, and starts faster for it.
// Internal to the audio module.
struct Mixer {
  int (*OpenAudio)(int, Uint16, int, int) = nullptr;
  void (*CloseAudio)() = nullptr;
  int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
  int (*AllocateChannels)(int) = nullptr;
  int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
  int (*HaltChannel)(int) = nullptr;
  int (*ExpireChannel)(int, int) = nullptr;
  void (*Pause)(int) = nullptr;
  void (*Resume)(int) = nullptr;
  int (*Playing)(int) = nullptr;
  int (*Volume)(int, int) = nullptr;
  Mix_Chunk* (*QuickLoadRaw)(Uint8*, Uint32) = nullptr;
  void (*FreeChunk)(Mix_Chunk*) = nullptr;

  // The library's functions, loading it on the first call; nullptr (with the reason in `error`)
  // when it cannot be loaded.
  static const Mixer* Load(const char** error = nullptr);
  // The functions if already loaded, else nullptr (never loads).
  static const Mixer* Loaded();
};

}  // namespace engine
