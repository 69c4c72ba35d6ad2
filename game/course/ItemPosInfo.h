#pragma once
#include "engine/scene/Component.h"

// A ground spawn point for a coin or a bouncer pad: registers itself with the spawner on its
// first frame.
class ItemPosInfo : public engine::Component {
 public:
  bool IsInit = false;

 protected:
  void Start() override;
};
