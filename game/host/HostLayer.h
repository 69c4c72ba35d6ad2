#pragma once
#include <memory>
#include <string_view>

#include "engine/platform/HostTransport.h"

namespace engine {
class Input;
struct OverlayContext;
}  // namespace engine

// The host layer the game runs in: adverts, notifications, the rating page, toasts, sharing,
// device facts, analytics and the launch splash, reached by method name through the bridge.
// Everything runs on the game's thread; callbacks go back through the transport the host was
// connected to, so they reach the game on the next frame.
class HostLayer : public engine::HostEndpoint {
 public:
  // The name chosen on the command line ("none", "desktop"; the browser build's "web").
  virtual std::string_view Name() const = 0;
  // False for the stand-in meaning "no host": the bridge then skips every call and takes defaults.
  virtual bool Present() const { return true; }
  // Once a frame on the game thread, before the game's logic, with the frame's real seconds:
  // timers, and taps on the host's own overlays (which it takes from the game's input).
  virtual void Tick(float unscaledDeltaTime, engine::Input& input) {}
  // Draws the host's overlays over the finished frame, after the game's interface (windowed runs).
  virtual void DrawOverlay(engine::OverlayContext& context) {}
  // Virtual units at the bottom of the 800-high screen that the game's layout should leave free.
  virtual float ReservedBottom() const { return 0.0f; }
};

// The host named on the command line (--host): "none" or "desktop", or the browser build's "web".
// A headless run's desktop host draws nothing and opens nothing on the desktop. Null, with a log
// line naming the accepted names, for anything else.
std::unique_ptr<HostLayer> MakeHost(std::string_view name, bool headless = false);
