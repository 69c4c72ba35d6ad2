#pragma once
#include <vector>

#include "engine/scene/Runtime.h"
#include "game/character/CharacterShadow.h"
#include "game/presentation/ProjectedShadow.h"
#include "game/shared/SceneSingleton.h"

// The kicking character's projected shadow on the ground (layer 15): the caster layer 21 drawn
// into a 1024 × 1024 texture, projected along (63, −19, 0) up to 10 units. Made from the template
// "Items/PlayerRealTimeShadow" on the first refresh while effects are on; provides the
// CharacterShadow while it lives.
class RealTimeShadow : public SceneSingleton<RealTimeShadow>, public CharacterShadow {
 public:
  RealTimeShadow();

  ProjectedShadow shadow;

  void EnableRealTimeShadow() override;
  void DisableRealTimeShadow() override;
  void Reset(const std::vector<engine::GameObject*>& targetRenderObjList) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  engine::Provision<CharacterShadow> provision_;
};
