/*
 * Fills one process-wide table of SDL2_mixer functions, either from linked symbols in the browser
 * build or by looking them up in the shared library at run time. Load does the work once and
 * repeats its result afterwards; Loaded only reports whether the table is ready.
 */
#include "engine/audio/Mixer.h"

#ifdef __EMSCRIPTEN__
#include <SDL_mixer.h>
#else
#include <dlfcn.h>
#endif

namespace engine {
namespace {

bool loaded = false;
// Handed out only while loaded is true.
Mixer mixer;
#ifndef __EMSCRIPTEN__
bool tried = false;
const char* failure = nullptr;

template <class F>
bool Bind(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser build links SDL2_mixer into the module: there is no library to load.
const Mixer* Mixer::Load(const char**) {
  if (!loaded) {
    // The initialisers are positional, so their order must match the member order in Mixer.
    mixer = Mixer{&Mix_OpenAudio,   &Mix_CloseAudio,    &Mix_QuerySpec, &Mix_AllocateChannels, &Mix_PlayChannelTimed,
                  &Mix_HaltChannel, &Mix_ExpireChannel, &Mix_Pause,     &Mix_Resume,           &Mix_Playing,
                  &Mix_Volume,      &Mix_QuickLoad_RAW, &Mix_FreeChunk};
    loaded = true;
  }
  return &mixer;
}
#else
const Mixer* Mixer::Load(const char** error) {
  if (!tried) {
    // Set before the attempt, so a failure is not retried: later calls return null with the same
    // reason.
    tried = true;
    // The library's run-time name (its soname), from the system's library path.
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      failure = dlerror();
    } else {
      // Filled as a local copy, so the shared table never holds a partly bound set.
      Mixer m;
      const bool all =
          Bind(library, "Mix_OpenAudio", m.OpenAudio) && Bind(library, "Mix_CloseAudio", m.CloseAudio) &&
          Bind(library, "Mix_QuerySpec", m.QuerySpec) && Bind(library, "Mix_AllocateChannels", m.AllocateChannels) &&
          Bind(library, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
          Bind(library, "Mix_HaltChannel", m.HaltChannel) && Bind(library, "Mix_ExpireChannel", m.ExpireChannel) &&
          Bind(library, "Mix_Pause", m.Pause) && Bind(library, "Mix_Resume", m.Resume) &&
          Bind(library, "Mix_Playing", m.Playing) && Bind(library, "Mix_Volume", m.Volume) &&
          Bind(library, "Mix_QuickLoad_RAW", m.QuickLoadRaw) && Bind(library, "Mix_FreeChunk", m.FreeChunk);
      if (all) {
        mixer = m;
        loaded = true;
      } else {
        failure = "libSDL2_mixer-2.0.so.0 lacks a function the game uses";
        // Closed only on failure; after success the library must stay mapped because the table
        // points into it.
        dlclose(library);
      }
    }
  }
  if (!loaded && error) *error = failure;
  return loaded ? &mixer : nullptr;
}
#endif

const Mixer* Mixer::Loaded() {
  return loaded ? &mixer : nullptr;
}

}  // namespace engine
