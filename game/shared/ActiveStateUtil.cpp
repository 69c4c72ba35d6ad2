/*
 * Null objects are skipped when setting and read as inactive; both queries ask for the state in
 * the hierarchy, not the object's own flag.
 */
#include "game/shared/ActiveStateUtil.h"

#include "engine/scene/GameObject.h"

void ActiveStateUtil::SetActiveRecursive(engine::GameObject* go, bool state) {
  if (go) go->SetActive(state);
}

bool ActiveStateUtil::IsActive(const engine::GameObject* go) {
  return go && go->ActiveInHierarchy();
}

bool ActiveStateUtil::IsactiveInHierarchy(const engine::GameObject* go) {
  return go && go->ActiveInHierarchy();
}
