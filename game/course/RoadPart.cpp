/*
 * Applies one action to a whole list of a road piece, skipping references that are empty.
 */
#include "game/course/RoadPart.h"

#include "engine/scene/GameObject.h"
#include "game/ball/CheckOnCollision.h"

void RoadPart::reset() {
  for (auto& counter : CheckOnCollisionList)
    if (CheckOnCollision* c = counter.Get()) c->SetEnable();
}

void RoadPart::HideHideObjs() {
  for (auto& object : HideObjs)
    if (engine::GameObject* o = object.Get()) o->SetActive(false);
}

void RoadPart::ShowHideObjs() {
  for (auto& object : HideObjs)
    if (engine::GameObject* o = object.Get()) o->SetActive(true);
}

// The list is cleared first, so a second call replaces the counters instead of adding each one
// twice.
void RoadPart::CollectCounters() {
  CheckOnCollisionList.clear();
  for (CheckOnCollision* c : gameObject().GetComponentsInChildren<CheckOnCollision>(true))
    CheckOnCollisionList.emplace_back(c);
}
