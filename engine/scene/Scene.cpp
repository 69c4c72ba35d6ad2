/*
 * Keeps one owning list of objects in the order they were added and hands out plain pointers that
 * carry no ownership. Both listing methods return copies, so a caller can walk the result while
 * objects are added or released.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

// Defined here because deleting the owned objects needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_)
    if (!object->transform().Parent()) roots.push_back(object.get());
  return roots;
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> all;
  all.reserve(objects_.size());
  for (const auto& object : objects_) all.push_back(object.get());
  return all;
}

GameObject* Scene::Add(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  return raw;
}

// Hands ownership to the caller and keeps the others in order; an object that isn't in this scene
// gives null.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

}  // namespace engine
