/*
 * Builds a hierarchy of game objects from a list of bones and gathers the transforms under a root.
 * Build checks the whole list before it creates anything, then makes the bones in list order and
 * finds each parent by name among those already made. CollectBones takes its order from
 * CollectTransforms, which settles which transform a repeated name refers to.
 */
#include "engine/anim/Skeleton.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Adds a transform before its children, so parents come first in the result.
void Collect(Transform& t, std::vector<Transform*>& out) {
  out.push_back(&t);
  for (Transform* child : t.Children()) Collect(*child, out);
}

}  // namespace

GameObject* Skeleton::Build(GameObject* parent, const std::vector<BoneDef>& bones) {
  if (bones.empty()) {
    Log::Error("Skeleton: no bones to build");
    return nullptr;
  }
  // Check the whole description first so a bad one builds nothing.
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < bones.size(); ++i) {
    const BoneDef& b = bones[i];
    if (b.name.empty()) {
      Log::Error("Skeleton: bone " + std::to_string(i) + " has no name");
      return nullptr;
    }
    if (!seen.insert(b.name).second) {
      Log::Error("Skeleton: bone name \"" + b.name + "\" is used twice");
      return nullptr;
    }
    if (i == 0 && !b.parent.empty()) {
      Log::Error("Skeleton: the first bone \"" + b.name + "\" must be the root (no parent)");
      return nullptr;
    }
    // The bone's own name is already in seen, so naming itself as parent needs a test of its own.
    if (i > 0 && (b.parent.empty() || !seen.contains(b.parent) || b.parent == b.name)) {
      Log::Error("Skeleton: bone \"" + b.name + "\" names parent \"" + b.parent + "\", which is not listed before it");
      return nullptr;
    }
  }
  std::unordered_map<std::string, GameObject*> made;
  GameObject* root = nullptr;
  for (const BoneDef& b : bones) {
    // at() finds every parent here, because the check above only passes lists with parents before
    // children.
    GameObject* p = b.parent.empty() ? parent : made.at(b.parent);
    GameObject* bone = GameObject::Create(b.name, p);
    bone->transform().SetLocalPosition(b.localPosition);
    bone->transform().SetLocalRotation(math::Euler(b.localEulerDegrees));
    made[b.name] = bone;
    if (!root) root = bone;
  }
  return root;
}

std::unordered_map<std::string, Transform*> Skeleton::CollectBones(Transform& root) {
  std::unordered_map<std::string, Transform*> out;
  // emplace leaves an existing entry alone, so the first transform of a name stays.
  for (Transform* t : CollectTransforms(root)) out.emplace(t->gameObject().Name(), t);
  return out;
}

std::vector<Transform*> Skeleton::CollectTransforms(Transform& root) {
  std::vector<Transform*> out;
  Collect(root, out);
  return out;
}

}  // namespace engine
