#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class TweenPosition;
class UISprite;
class UITweener;
}  // namespace engine::ui

// What every full-panel screen (missions, characters, arrows) does around its own work when it
// opens and closes: the catcher over the scene, the panel's slide (its object active only while
// it shows, so nothing in it can be tapped or found by a script when closed), the entry button's
// and the back button's slides, the other entry buttons making way, the upgrade panel, the main
// screen's decoration and the menu bar.
struct FullPanelChrome {
  engine::GameObject* catcher = nullptr;
  engine::ui::TweenPosition* popup = nullptr;
  engine::ui::TweenPosition* entry = nullptr;
  engine::ui::TweenPosition* back = nullptr;
  const std::vector<engine::Ref<engine::ui::UITweener>>* otherEntries = nullptr;

  void Open() const;
  void Close() const;
  // Closed and out of the way, at once (the screen's first frame).
  void Reset() const;
  // The panel's slide has ended: once closed, its object goes to sleep.
  void SlideEnded(bool isOpen) const;

  // Registers a button's toggle on the object that takes its taps, live in `uiType`'s set.
  static void RegisterToggle(engine::GameObject* object, std::function<void(engine::GameObject*)> toggle, int uiType,
                             bool pressFeedback);
  // The object that takes a button's taps: its picture's parent.
  static engine::GameObject* ButtonOf(engine::ui::UISprite* picture);
};
