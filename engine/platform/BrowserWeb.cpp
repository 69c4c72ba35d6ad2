// The page's side of Browser.h, in the browser build: calls into the page's script
// (web/longshot/page.js, which defines Module.longshot) and into web/persist.js.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/Browser.h"

namespace {

// clang-format off
EM_JS(void, PagePersistFiles, (), {
  if (Module.persistFiles) Module.persistFiles();
});

EM_JS(int, PageOpenInNewTab, (const char* address), {
  // A blocked pop-up gives null. The new tab gets no handle on the game's page: its opener is
  // cut before it has loaded anything.
  var opened = window.open(UTF8ToString(address), '_blank');
  if (!opened) return 0;
  opened.opener = null;
  return 1;
});

EM_JS(char*, PageUserAgent, (), {
  var text = (typeof navigator !== 'undefined' && navigator.userAgent) || "";
  var size = lengthBytesUTF8(text) + 1;
  var buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});

EM_JS(double, PageDeviceMemoryGb, (), {
  return (typeof navigator !== 'undefined' && navigator.deviceMemory) || -1;
});

EM_JS(void, PageTell, (const char* what, int code, const char* text), {
  if (Module.longshot && Module.longshot[UTF8ToString(what)])
    Module.longshot[UTF8ToString(what)](code, UTF8ToString(text));
});
// clang-format on

}  // namespace

namespace engine {

bool Browser::Present() {
  return true;
}

void Browser::PersistFiles() {
  PagePersistFiles();
}

bool Browser::OpenInNewTab(const std::string& address) {
  return PageOpenInNewTab(address.c_str()) != 0;
}

std::string Browser::UserAgent() {
  char* text = PageUserAgent();
  std::string agent = text ? text : "";
  std::free(text);
  return agent;
}

int64_t Browser::DeviceMemoryMb() {
  const double gigabytes = PageDeviceMemoryGb();
  return gigabytes > 0 ? static_cast<int64_t>(gigabytes * 1024.0) : -1;
}

void Browser::FirstFrameDrawn() {
  PageTell("firstFrame", 0, "");
}

void Browser::RunEnded(int exitCode, const std::string& problem) {
  PageTell("ended", exitCode, problem.c_str());
}

void Browser::ShowError(const std::string& message) {
  PageTell("failed", 2, message.c_str());
}

}  // namespace engine
#endif
