#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"

// The shared holder of the game's authored curves, a component on the template "UICurve".
class UICurve : public engine::Component {
 public:
  engine::AnimationCurve scalePopup;
  // Normalised time 0..1 to value: the rise of pop-ups and the menu.
  engine::AnimationCurve uppperMenu;
  // Normalised time 0..1 to a sweep value in −1..1, equal at both ends.
  engine::AnimationCurve swingCurve;

  // The holder: loaded from the template "UICurve" on first use and kept.
  static UICurve* GetCurve();
};
