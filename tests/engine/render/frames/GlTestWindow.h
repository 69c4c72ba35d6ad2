#pragma once
// A hidden 480 × 800 window with a GL context for render tests. Uses $DISPLAY when it works;
// otherwise starts a private Xvfb (when installed) and stops it at the end of the program.
// Shared by the render tests and the render benchmark.
#include <fcntl.h>
#include <poll.h>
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
  // Starts Xvfb on a display number of its own choosing (-displayfd: the server picks a free one
  // and reports it once it is ready, so test programs running side by side never share one).
  // False when it cannot.
  bool Start() {
    if (pid_ > 0) return true;
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
      // The server dies with this process and keeps none of its other pipes open.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      return false;
    }
    // Read the display number (a line), giving the server ten seconds to come up.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char buf[16];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      return false;
    }
    pid_ = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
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
