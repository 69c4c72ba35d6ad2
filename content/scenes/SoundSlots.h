#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class PlayerAnimator;

namespace content {

// Joins the callers that still reach the sound through a slot of their own (the ball's bounce,
// car and bouncer slots, the kicker's fade, strike and Perfect events, the screen manager's click
// sound, the record and finish sounds, the loading screen's music start) to the GameSound service.
// Each filled slot asks for the service when it runs, so it is silent whenever no sound manager
// is there. Sits on the sound manager's object; empties the static slots when it goes. This
// adapter goes once those callers ask GameSound themselves.
class SoundSlots : public engine::Component {
 public:
  engine::Ref<PlayerAnimator> kicker;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace content
