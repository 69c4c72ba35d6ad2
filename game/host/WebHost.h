#pragma once
#include <functional>
#include <string>

#include "game/host/DesktopHost.h"

// The browser build's host: the desktop host's simulated adverts, banner, splash and toasts drawn
// over the game as they are on the desktop, with the page's ways for the rest. Analytics events go
// to the browser's console, one "analytics: {JSON}" line each; the rating page (an http or https
// address: LONGSHOT_RATE_URL, which the page sets) opens in a new tab; the daily reminder shows as
// a toast when it falls due while the game is open; the device facts are the browser's.
class WebHost : public DesktopHost {
 public:
  struct Page {
    // Opens an address in a new tab; false when the browser refused. Default: Browser::OpenInNewTab.
    std::function<bool(const std::string& address)> openTab;
    // Writes a line to the browser's console. Default: standard output, which the page's console gets.
    std::function<void(const std::string& line)> console;
  };

  explicit WebHost(DesktopHostSettings settings = DesktopHostSettings::FromEnvironment(), Page page = {});

  std::string_view Name() const override { return "web"; }
  std::optional<engine::HostValue> Call(std::string_view method, const std::vector<engine::HostArg>& args) override;

  // True for an address a page may open in a new tab: http:// or https:// (IsOpenableAddress's rules).
  static bool IsTabAddress(const std::string& address);

 private:
  static DesktopHostSettings ForThePage(DesktopHostSettings settings, const Page& page);
  void Console(const std::string& line) const;

  Page page_;
};
