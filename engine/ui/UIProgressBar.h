#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {

class UIWidget;

// A bar showing a value from 0 to 1: its foreground widget is cut (a filled sprite) or sized (any
// other widget, from its left edge) to the value of the full width, and an optional thumb sits at
// the value's end.
class UIProgressBar : public Component {
 public:
  void SetForeground(UIWidget* foreground);
  void SetThumb(GameObject* thumb) { thumb_.Reset(thumb); }
  GameObject* Thumb() const { return thumb_.Get(); }

  float Value() const { return value_; }
  // Sets the value (clamped to 0..1) and updates the bar; raises onChange when it changed.
  void SetValue(float value);
  Event<float> onChange;

  // Redraws the foreground and thumb for the current value.
  void ForceUpdate();

 private:
  Ref<UIWidget> foreground_;
  Ref<GameObject> thumb_;
  int fullWidth_ = 0;
  float value_ = 0.0f;
};

}  // namespace engine::ui
