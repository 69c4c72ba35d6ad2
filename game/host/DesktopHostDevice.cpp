// The desktop host's device facts: the model, the memory and, once a GL context is current, the
// graphics renderer and its memory where the driver tells.
#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "game/host/DesktopHost.h"

std::optional<engine::HostValue> DesktopHost::CallDevice(std::string_view method, const std::vector<engine::HostArg>&) {
  if (method == "getModel") return facts_.model;
  if (method == "getPhoneMemory") return facts_.systemMemoryMb;
  if (method == "getAPILevel") return int32_t{facts_.apiLevel};
  if (method == "getGraphicsMemory") {
    // Asked before the first frame: read the driver's answer now, while the context is current.
    if (!glFactsRead_ && !settings_.headless) QueryDeviceFacts();
    return facts_.graphicsMemoryMb;
  }
  return std::nullopt;
}

void DesktopHost::QueryDeviceFacts() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return;
  glFactsRead_ = true;
  using GetString = const unsigned char* (*)(unsigned int);
  using GetIntegerv = void (*)(unsigned int, int*);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  if (!getString || !getIntegerv) return;
  constexpr unsigned int kRenderer = 0x1F01, kExtensions = 0x1F03;
  constexpr unsigned int kTotalMemoryNvx = 0x9048, kTextureFreeMemoryAti = 0x87FC;
  if (const unsigned char* renderer = getString(kRenderer)) facts_.renderer = reinterpret_cast<const char*>(renderer);
  const unsigned char* raw = getString(kExtensions);
  const std::string extensions = raw ? reinterpret_cast<const char*>(raw) : "";
  int values[4] = {0, 0, 0, 0};
  if (extensions.find("GL_NVX_gpu_memory_info") != std::string::npos) {
    getIntegerv(kTotalMemoryNvx, values);
    facts_.graphicsMemoryMb = values[0] / 1024;
  } else if (extensions.find("GL_ATI_meminfo") != std::string::npos) {
    getIntegerv(kTextureFreeMemoryAti, values);
    facts_.graphicsMemoryMb = values[0] / 1024;
  }
  engine::Log::Info(
      "desktop host: graphics " + facts_.renderer + ", " +
      (facts_.graphicsMemoryMb >= 0 ? std::to_string(facts_.graphicsMemoryMb) + " MB" : "memory unknown"));
}
