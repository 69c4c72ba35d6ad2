#pragma once
// Small helpers the dialogs share: wiring a button to one of the screen's handlers, and telling
// the event stream that a screen came or went.
#include "engine/core/EventStream.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIEventListener.h"

// Registers `button` (when it is there) to run `handler` on `screen` while the screen-type set
// shares a bit with `type`; `pressScaling` gives it the press feedback. The handler is skipped
// once the screen is gone.
template <class Screen>
void RegisterScreenButton(engine::GameObject* button, Screen* screen, void (Screen::*handler)(engine::GameObject*),
                          int type, bool pressScaling) {
  if (!button) return;
  engine::Ref<Screen> self(screen);
  engine::ui::UIEventListener::Get(*button)->RegisterButtonMethod(
      [self, handler](engine::GameObject* b) {
        if (Screen* s = self.Get()) (s->*handler)(b);
      },
      static_cast<uint32_t>(type), pressScaling);
}

// The `screen` event scripts wait for (`until screen UI_Setting`).
inline void AnnounceScreen(const char* name, bool shown) {
  engine::EventStream::Emit("screen", {{"name", name}, {"shown", shown}});
}
