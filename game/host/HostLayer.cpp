#include "game/host/HostLayer.h"

#include <string>

#include "engine/core/Log.h"
#include "game/host/DesktopHost.h"
#include "game/host/NullHost.h"
#include "game/host/WebHost.h"

std::unique_ptr<HostLayer> MakeHost(std::string_view name, bool headless) {
  if (name == "none") return std::make_unique<NullHost>();
  if (name == "desktop") {
    DesktopHostSettings settings = DesktopHostSettings::FromEnvironment();
    settings.headless = headless;
    return std::make_unique<DesktopHost>(std::move(settings));
  }
  // The browser build's: the page's own ways (a new tab, the console) where the desktop has files.
  if (name == "web") return std::make_unique<WebHost>();
  engine::Log::Error("unknown host \"" + std::string(name) + "\": use --host none or --host desktop");
  return nullptr;
}
