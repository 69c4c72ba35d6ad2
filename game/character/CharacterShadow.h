#pragma once
#include <vector>

namespace engine {
class GameObject;
}

// The kicking character's projected shadow. Provided by RealTimeShadow, which the template
// "Items/PlayerRealTimeShadow" makes. Without a provider the character makes one from that
// template when its effects are on (and casts none while the template is not registered).
class CharacterShadow {
 public:
  virtual ~CharacterShadow() = default;

  virtual void EnableRealTimeShadow() = 0;
  virtual void DisableRealTimeShadow() = 0;
  // Takes the casters (the shown skin), fits the shadow to them and enables it.
  virtual void Reset(const std::vector<engine::GameObject*>& targetRenderObjList) = 0;
};
