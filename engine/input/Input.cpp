#include "engine/input/Input.h"

namespace engine {

void Input::Feed(const InputEvent& event) {
  queue_.push_back(event);
  onFeed.Invoke(event);
}

void Input::BeginFrame() {
  down_ = false;
  up_ = false;
  back_ = false;
  std::vector<InputEvent> events;
  events.swap(queue_);
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        position_ = e.position;
        // A press and release in the same frame still count as a press this frame.
        if (!held_) down_ = true;
        held_ = true;
        break;
      case InputEvent::Kind::PointerMove: position_ = e.position; break;
      case InputEvent::Kind::PointerUp:
        position_ = e.position;
        if (held_) up_ = true;
        held_ = false;
        break;
      case InputEvent::Kind::Back: back_ = true; break;
      case InputEvent::Kind::FocusLost: onFocus.Invoke(false); break;
      case InputEvent::Kind::FocusGained: onFocus.Invoke(true); break;
      case InputEvent::Kind::Quit:
        quit_ = true;
        onQuit.Invoke();
        break;
    }
  }
  // A tap fed as down+up in one frame: report down now, hold nothing.
  if (down_ && up_) held_ = false;
}

glm::vec2 Input::PixelsToVirtual(glm::vec2 pixels) const {
  const float scale = 800.0f / (screen_.y > 0.0f ? screen_.y : 800.0f);
  return pixels * scale;
}

glm::vec2 Input::VirtualToPixels(glm::vec2 virtualPos) const {
  const float scale = (screen_.y > 0.0f ? screen_.y : 800.0f) / 800.0f;
  return virtualPos * scale;
}

glm::vec2 Input::PointerVirtualPosition() const {
  return PixelsToVirtual(position_);
}

}  // namespace engine
