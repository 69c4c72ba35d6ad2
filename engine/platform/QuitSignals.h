#pragma once

namespace engine {

// SIGINT, SIGTERM and SIGHUP ask the run to end: the frame loop sees the request, saves and
// shuts down as for a quit, windowed or headless. A second signal of the same kind, while the
// game is shutting down, ends it at once.
class QuitSignals {
 public:
  // Installs the handlers; call before the window system starts (SDL then leaves them alone).
  static void Install();
  // The signal that asked to quit, or 0.
  static int Received();
  // "SIGTERM" for SIGTERM, and so on.
  static const char* Name(int signal);
};

}  // namespace engine
