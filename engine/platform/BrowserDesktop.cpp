// Outside a browser there is no page: every call does nothing (the browser's side is BrowserWeb.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/platform/Browser.h"

namespace engine {

bool Browser::Present() {
  return false;
}
void Browser::PersistFiles() {}
bool Browser::OpenInNewTab(const std::string&) {
  return false;
}
std::string Browser::UserAgent() {
  return {};
}
int64_t Browser::DeviceMemoryMb() {
  return -1;
}
void Browser::FirstFrameDrawn() {}
void Browser::RunEnded(int, const std::string&) {}
void Browser::ShowError(const std::string&) {}

}  // namespace engine
#endif
