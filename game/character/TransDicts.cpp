/*
 * Builds the name lookup in two stages: Prepare stores the transforms below this object in
 * boneList, and BuildDict turns that list into the map.
 */
#include "game/character/TransDicts.h"

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

void TransDicts::Prepare() {
  boneList.clear();
  for (engine::Transform* child : transform().Children()) {
    std::vector<engine::Transform*> below = engine::Skeleton::CollectTransforms(*child);
    boneList.insert(boneList.end(), below.begin(), below.end());
  }
}

void TransDicts::BuildDict() {
  // Lets PlayerController call this before or after Awake without repeating the work or the
  // warnings.
  if (!TransDict.empty()) return;
  for (engine::Transform* bone : boneList) {
    if (!bone) continue;
    auto [it, added] = TransDict.emplace(bone->gameObject().Name(), bone);
    if (!added) engine::Log::Warn("TransDicts: bone name " + bone->gameObject().Name() + " is used twice");
  }
}

void TransDicts::Awake() {
  BuildDict();
}
