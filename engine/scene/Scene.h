#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects loaded together. Objects are owned by their scene.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  // Root objects in creation order.
  std::vector<GameObject*> RootObjects() const;
  // Every object of the scene, in creation order.
  std::vector<GameObject*> AllObjects() const;
  size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class SceneManager;
  GameObject* Add(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
