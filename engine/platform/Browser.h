#pragma once
#include <cstdint>
#include <string>

namespace engine {

// What the browser build asks of the page it runs in (web/longshot/page.js). Outside a browser
// nothing here does anything: Present() is false and every call reports that it did nothing.
class Browser {
 public:
  static bool Present();
  // Writes the persistent folder (/persist, the profile's) back to the browser's storage
  // (IndexedDB). Writes follow one another: one asked for while another runs comes after it.
  static void PersistFiles();
  // Opens an http(s) address in a new tab; false when the browser refused (a pop-up blocker) or
  // outside a browser.
  static bool OpenInNewTab(const std::string& address);
  // The browser's description of itself (navigator.userAgent); empty when unknown.
  static std::string UserAgent();
  // The device's memory in MB as the browser rounds it (navigator.deviceMemory); -1 when unknown.
  static int64_t DeviceMemoryMb();
  // The page takes its loading screen away: the game has drawn its first frame.
  static void FirstFrameDrawn();
  // The run is over (a script ended, the player quit): the page says so, with the exit code and
  // what went wrong, if anything.
  static void RunEnded(int exitCode, const std::string& problem);
  // The game cannot start: the page shows the reason instead of the game.
  static void ShowError(const std::string& message);
};

}  // namespace engine
