/*
 * Answers a few host calls in the browser's own way and hands every other call to DesktopHost. The
 * page's two hooks act at different times: the constructor turns the tab opener into part of the
 * settings before the base class receives them, while the console hook is kept and used at each
 * analytics call. A hook left empty falls back to the browser's tab function or to standard
 * output.
 */
#include "game/host/WebHost.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "game/host/DesktopHostCalls.h"

namespace {

using desktop_host::Arg;
using desktop_host::BadArguments;

}  // namespace

bool WebHost::IsTabAddress(const std::string& address) {
  return IsOpenableAddress(address) && (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0);
}

// Static because it runs while the base class is still being built, when no member of this object
// exists yet. It edits its own copy of the settings and returns it.
DesktopHostSettings WebHost::ForThePage(DesktopHostSettings settings, const Page& page) {
  if (!settings.rateUrl.empty() && !IsTabAddress(settings.rateUrl)) {
    engine::Log::Warn("web host: the rating page \"" + settings.rateUrl +
                      "\" is not an http:// or https:// address; the rating page stays unset");
    settings.rateUrl.clear();
  }
  // The hook is copied into the opener below, which therefore doesn't depend on the page argument
  // that the constructor moves from afterwards.
  auto openTab =
      page.openTab ? page.openTab : [](const std::string& address) { return engine::Browser::OpenInNewTab(address); };
  settings.opener = [openTab](const std::string& address) {
    // A page opens web addresses only: a shared image's file:// address means nothing to it.
    if (!IsTabAddress(address)) {
      engine::Log::Warn("web host: a page cannot open " + address);
      return false;
    }
    if (openTab(address)) return true;
    engine::Log::Warn("web host: the browser did not open " + address + " (a pop-up blocker?)");
    return false;
  };
  // No notification service: a reminder that falls due while the game is open is a toast.
  settings.notifier = [](const std::string&, const std::string&) { return false; };
  return settings;
}

// The base is initialised before page_, so ForThePage reads the page before it is moved into the
// member.
WebHost::WebHost(DesktopHostSettings settings, Page page)
    : DesktopHost(ForThePage(std::move(settings), page)), page_(std::move(page)) {}

void WebHost::Console(const std::string& line) const {
  if (page_.console) {
    page_.console(line);
    return;
  }
  std::printf("%s\n", line.c_str());
  // Sends the line out now instead of leaving it in the output buffer.
  std::fflush(stdout);
}

std::optional<engine::HostValue> WebHost::Call(std::string_view method, const std::vector<engine::HostArg>& args) {
  const engine::HostValue done = std::monostate{};
  if (method == "analyticsLogEvent" || method == "analyticsLogEventMap") {
    const bool map = method == "analyticsLogEventMap";
    const std::string* title = Arg<std::string>(args, 0);
    const std::string* name = Arg<std::string>(args, 1);
    const std::string* value = Arg<std::string>(args, 2);
    // The title is needed by both methods, name and value by the map form alone. A malformed call
    // is reported and still counts as handled, so it never reaches DesktopHost.
    if (!title || (map && (!name || !value))) {
      BadArguments(method, args, map ? "(string, string, string)" : "(string)");
      return done;
    }
    nlohmann::json line = {{"time", static_cast<int64_t>(engine::Clock::NowUnix())}, {"title", *title}};
    if (map) {
      line["name"] = *name;
      line["value"] = *value;
    }
    // Indent -1 keeps the JSON on one line. The replace handler swaps invalid UTF-8 for the
    // replacement character, where the default handler would throw.
    Console("analytics: " + line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return done;
  }
  if (method == "getModel") {
    const std::string agent = engine::Browser::UserAgent();
    return agent.empty() ? std::string("Browser") : "Browser: " + agent;
  }
  if (method == "getPhoneMemory") {
    // A size of zero or less falls through to the desktop answer below.
    if (const int64_t megabytes = engine::Browser::DeviceMemoryMb(); megabytes > 0) return megabytes;
  }
  return DesktopHost::Call(method, args);
}
