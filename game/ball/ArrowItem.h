#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

// Sits on the root of each arrow skin ("Prefabs/Arrow/Arrow" + index) and names the part of the
// skin that turns with the sweep.
class ArrowItem : public engine::Component {
 public:
  // The turning part, the child "arrowtra" (scene-set).
  engine::Ref<engine::GameObject> arrowtra;
};
