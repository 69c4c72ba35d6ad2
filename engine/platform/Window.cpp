/*
 * Opens an SDL window with an OpenGL ES context and turns SDL's event queue into the engine's own
 * input events. Open builds the window in stages, and a failure at any stage releases what the
 * earlier ones made through Impl's destructor. After that the caller pumps events and swaps
 * buffers on the finished window. Pointer positions from mouse and touch both end up in drawable
 * pixels, and the drawable size is passed to Input and Screen at each pump and again on a resize.
 * One finger at a time owns the pointer, remembered between pumps in touchId_ and touchFinger_.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <charconv>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {

// Owns the SDL handles. The context goes before its window and the video subsystem last; the
// checks let a half-built one be destroyed when Open fails midway.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // True only when Open started SDL video itself, so video that was already running is left
  // running.
  bool ownsVideo = false;
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// "480x800" splits at index 3 into 480 and 800. The outputs are written only on success.
bool Window::ParseSize(const std::string& text, int* width, int* height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* begin = text.data();
  auto [p1, e1] = std::from_chars(begin, begin + x, w);
  auto [p2, e2] = std::from_chars(begin + x + 1, begin + text.size(), h);
  // Each number must fill its whole side, so "480x800px" and "480x800x2" fail on the end pointer,
  // "x800" on an empty number, and a value too big for int on its error code.
  if (e1 != std::errc() || e2 != std::errc() || p1 != begin + x || p2 != begin + text.size() || w <= 0 || h <= 0 ||
      w > kMaxSide || h > kMaxSide)
    return false;
  *width = w;
  *height = h;
  return true;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  // Builds the message while the partly built window still exists, so SDL's error text is read
  // before any cleanup calls could change it.
  auto fail = [&](const std::string& text) {
    const std::string message = text + (SDL_GetError()[0] ? std::string(": ") + SDL_GetError() : "");
    if (error) *error = message;
    Log::Error(message);
    return std::unique_ptr<Window>();
  };
  if (options.width <= 0 || options.height <= 0) {
    if (error) *error = "window size must be positive";
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Makes the Android back button arrive as an SDLK_AC_BACK key press, which PumpEvents turns into
  // Back.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    w->impl_->ownsVideo = true;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into a frame of its own (with its depth) and copies it here: the window
  // needs no depth buffer of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
  if (!w->impl_->window) return fail("cannot open a window");
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) return fail("cannot create an OpenGL ES 3.0 context");
  // The version query and glGetString below need a current context.
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  // Anything older than 3.0 cannot run the engine's GLSL ES 3.00 shaders.
  if (epoxy_gl_version() < 30) return fail("the OpenGL ES context is older than 3.0");
  w->vsync_ = options.vsync;
#ifndef __EMSCRIPTEN__
  // A refused swap interval is not fatal, and it is only worth a warning when vsync was asked for.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    Log::Warn(std::string("vsync is not available: ") + SDL_GetError());
#endif  // in the browser the page paces the frames (engine/platform/MainLoop.h)
  // Gives Screen a real size before the first PumpEvents.
  const glm::ivec2 size = w->DrawableSize();
  Screen::SetSize(size.x, size.y);
  Log::Info("window " + std::to_string(options.width) + "x" + std::to_string(options.height) + ", drawable " +
            std::to_string(size.x) + "x" + std::to_string(size.y) + ", GL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Window::~Window() = default;

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(impl_->window);
}

void Window::PumpEvents(Input& input) {
  const glm::ivec2 drawable = DrawableSize();
  // With 480 points across 960 pixels the scale is 2, so a click at x 100 becomes 200. A
  // zero-sized window falls back to 1 rather than dividing by zero.
  const glm::ivec2 points = WindowSize();
  // Mouse positions come in window points; the pointer works in drawable pixels.
  const glm::vec2 toPixels(points.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(points.x) : 1.0f,
                           points.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(points.y) : 1.0f);
  input.SetScreenSize(glm::vec2(drawable));
  Screen::SetSize(drawable.x, drawable.y);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        ev.kind = InputEvent::Kind::Quit;
        input.Feed(ev);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL makes up from touches are dropped, since the finger cases below
        // already feed them.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        ev.position = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * toPixels;
        input.Feed(ev);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        ev.kind = InputEvent::Kind::PointerMove;
        ev.position = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * toPixels;
        input.Feed(ev);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The first finger down drives the pointer until it lifts; others are ignored.
        const bool down = e.type == SDL_FINGERDOWN, up = e.type == SDL_FINGERUP;
        // A finger takes the pointer only when none holds it. If a second finger lands, its events
        // fail the id match, and they still do after the first lifts, because the ids are then -1;
        // the next new touch takes over.
        if (down && touchId_ < 0) {
          touchId_ = static_cast<long long>(e.tfinger.touchId);
          touchFinger_ = static_cast<long long>(e.tfinger.fingerId);
        } else if (static_cast<long long>(e.tfinger.touchId) != touchId_ ||
                   static_cast<long long>(e.tfinger.fingerId) != touchFinger_) {
          break;
        }
        ev.kind = down ? InputEvent::Kind::PointerDown
                  : up ? InputEvent::Kind::PointerUp
                       : InputEvent::Kind::PointerMove;
        // Finger positions are fractions of the window, so they scale by the drawable size, not
        // toPixels: 0.5 across 960 pixels is 480.
        ev.position =
            glm::vec2(e.tfinger.x * static_cast<float>(drawable.x), e.tfinger.y * static_cast<float>(drawable.y));
        input.Feed(ev);
        // Frees the pointer for the next touch, once the release has been fed.
        if (up) touchId_ = touchFinger_ = -1;
        break;
      }
      case SDL_KEYDOWN:
        // Holding the key down gives a single Back.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          ev.kind = InputEvent::Kind::Back;
          input.Feed(ev);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          ev.kind = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? InputEvent::Kind::FocusGained
                                                                   : InputEvent::Kind::FocusLost;
          input.Feed(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // Asked for again because `drawable` was read before the loop and may hold the old size.
          const glm::ivec2 now = DrawableSize();
          input.SetScreenSize(glm::vec2(now));
          Screen::SetSize(now.x, now.y);
        }
        break;
      // Mobile systems report leaving and returning to the app this way; both map to the focus
      // kinds used for windows.
      case SDL_APP_WILLENTERBACKGROUND:
        ev.kind = InputEvent::Kind::FocusLost;
        input.Feed(ev);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        ev.kind = InputEvent::Kind::FocusGained;
        input.Feed(ev);
        break;
      default: break;
    }
  }
}

}  // namespace engine
