#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

class Input;

struct WindowOptions {
  int width = 480;
  int height = 800;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;
  std::string title = "Longshot";
};

// The SDL window with its OpenGL ES 3.0 context (made current, GL entry points loaded by epoxy).
// High-DPI aware: the drawable may have more pixels than the window has points.
class Window {
 public:
  // Opens the window; nullptr with a message in *error (and the log) when SDL or GL fail, such as
  // when there is no display.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Feeds the pending SDL events to Input: mouse and the first touch as the primary pointer in
  // drawable pixels, Escape and the Android back key as Back, focus gained and lost, quit. Keeps
  // the input's and Screen's size equal to the drawable size.
  void PumpEvents(Input& input);
  void SwapBuffers();
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  bool Vsync() const { return vsync_; }
  // The largest side a window may ask for: anything larger is no screen (16384 x 16384 took 7 GB).
  static constexpr int kMaxSide = 8192;
  // Parses "WxH" (as for --window); false unless both are whole numbers from 1 to kMaxSide.
  static bool ParseSize(const std::string& text, int* width, int* height);

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool vsync_ = true;
  long long touchId_ = -1;  // the touch that drives the pointer, -1 when none
  long long touchFinger_ = -1;
};

}  // namespace engine
