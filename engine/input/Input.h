#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// One thing the player did, in the form every source (SDL, a script, a replay) feeds it.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Back, FocusLost, FocusGained, Quit };
  Kind kind = Kind::PointerMove;
  glm::vec2 position{0.0f};  // pixels, origin top left
};

// The primary pointer (mouse or first touch), the back key, focus and quit.
// Events fed during a frame are visible from the next frame's logic; "down this frame" and
// "up this frame" last exactly one frame.
class Input {
 public:
  // Screen size in pixels, for conversion to the virtual 480 x 800 space.
  void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }
  glm::vec2 ScreenSize() const { return screen_; }

  // Queues an event for the next frame.
  void Feed(const InputEvent& event);
  // Applies the queued events; the runtime calls this at the start of each frame.
  void BeginFrame();

  bool GetPointerDown() const { return down_; }            // went down this frame
  bool GetPointer() const { return held_; }                // held (down this frame counts)
  bool GetPointerUp() const { return up_; }                // released this frame
  glm::vec2 PointerPosition() const { return position_; }  // pixels, origin top left
  // Pointer position in the virtual space: height 800, width from the aspect ratio.
  glm::vec2 PointerVirtualPosition() const;
  bool GetBackDown() const { return back_; }
  // Hides the pointer from everyone who reads it after this call, for the rest of this press: an
  // overlay (such as a host's advert) took it. Nothing is down, held or released until the next press.
  void ConsumePointer() { down_ = held_ = up_ = false; }
  bool QuitRequested() const { return quit_; }

  // Pixels ↔ virtual coordinates (height 800, origin top left).
  glm::vec2 PixelsToVirtual(glm::vec2 pixels) const;
  glm::vec2 VirtualToPixels(glm::vec2 virtualPos) const;

  // Raised during BeginFrame for focus changes and quit, so the runtime can tell components.
  Event<bool> onFocus;
  Event<> onQuit;
  // Raised for every event as it is fed (recording).
  Event<const InputEvent&> onFeed;

 private:
  std::vector<InputEvent> queue_;
  glm::vec2 screen_{480.0f, 800.0f};
  glm::vec2 position_{0.0f};
  bool down_ = false, held_ = false, up_ = false, back_ = false, quit_ = false;
};

}  // namespace engine
