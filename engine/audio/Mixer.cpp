#include "engine/audio/Mixer.h"

#include <dlfcn.h>

namespace engine {
namespace {

bool tried = false;
bool loaded = false;
Mixer mixer;
const char* failure = nullptr;

template <class F>
bool Bind(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

}  // namespace

const Mixer* Mixer::Load(const char** error) {
  if (!tried) {
    tried = true;
    // The library's run-time name (its soname), from the system's library path.
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      failure = dlerror();
    } else {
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
        dlclose(library);
      }
    }
  }
  if (!loaded && error) *error = failure;
  return loaded ? &mixer : nullptr;
}

const Mixer* Mixer::Loaded() {
  return loaded ? &mixer : nullptr;
}

}  // namespace engine
