#pragma once
#include "game/character/CharacterShadow.h"
#include "game/presentation/ShadowComponent.h"

// The kicking character's projected shadow on the ground (layer 15): the character's layer 21
// drawn into a 1024 × 1024 texture, projected along (63, −19, 0) up to 10 units. Made from the
// template "Items/PlayerRealTimeShadow" when the kicker's effects first show; provides the
// CharacterShadow while it lives.
class RealTimeShadow : public ShadowComponent<RealTimeShadow, CharacterShadow, true> {
 public:
  RealTimeShadow();
};
