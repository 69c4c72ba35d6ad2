#pragma once
// A hidden 480 × 800 window with a GL context for render tests. Uses $DISPLAY when it works;
// otherwise starts a private Xvfb (when installed) and stops it at the end of the program.
// Shared by the render tests and the render benchmark.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/Window.h"

namespace testgl {

class PrivateDisplay {
 public:
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Starts Xvfb on the first free display number from 90; false when it cannot.
  bool Start() {
    if (pid_ > 0) return true;
    for (int n = 90; n < 110; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
      const std::string display = ":" + std::to_string(n);
      const pid_t pid = fork();
      if (pid == 0) {
        // The server dies with this process and keeps none of its pipes open.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
        _exit(127);
      }
      if (pid < 0) return false;
      for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // Xvfb missing or failed
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!std::filesystem::exists(socket)) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
      }
      pid_ = pid;
      setenv("DISPLAY", display.c_str(), 1);
      return true;
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
};

inline PrivateDisplay& Display() {
  static PrivateDisplay display;
  return display;
}

// Opens the test window, or returns nullptr with the reason in *why.
inline std::unique_ptr<engine::Window> OpenWindow(std::string* why, int width = 480, int height = 800) {
  engine::WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.vsync = false;
  std::string error;
  if (getenv("DISPLAY") && *getenv("DISPLAY"))
    if (auto w = engine::Window::Open(options, &error)) return w;
  if (Display().Start())
    if (auto w = engine::Window::Open(options, &error)) return w;
  *why = "no display for render tests (" + (error.empty() ? std::string("DISPLAY unset and no Xvfb") : error) + ")";
  return nullptr;
}

}  // namespace testgl
