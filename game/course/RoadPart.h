#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class CheckOnCollision;
namespace engine {
class GameObject;
}

// On each road piece: re-arms the piece's roadside hit counters when the piece is reset or moved
// ahead, and holds the objects that are missing from the start layout.
class RoadPart : public engine::Component {
 public:
  std::vector<engine::Ref<CheckOnCollision>> CheckOnCollisionList;
  std::vector<engine::Ref<engine::GameObject>> HideObjs;

  // Every counter counts its next hit again.
  void reset();
  // Deactivates / activates every hide-list object.
  void HideHideObjs();
  void ShowHideObjs();
  // Fills CheckOnCollisionList from the piece's children (what preparing the scene does).
  void CollectCounters();
};
