#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace engine {

// A background scene load. Progress climbs to 0.9 while loading; the scene is switched in once
// loading is complete and activation is allowed, then progress is 1 and IsDone is true.
class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool allowSceneActivation = true;
  Event<> completed;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  int framesLeft_ = 0;
  int totalFrames_ = 1;
  int index_ = -1;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // The scenes of the current runtime, by build index; content registers them when the runtime
  // is made (content::RegisterAll).
  static void Register(std::string name, int buildIndex, Builder builder);
  static bool IsRegistered(int buildIndex);

  SceneManager();
  ~SceneManager();

  Scene& ActiveScene() { return *active_; }
  // Holds the objects that survive scene changes.
  Scene& PersistentScene() { return *persistent_; }
  // Active scene first, then the persistent one.
  std::vector<Scene*> LoadedScenes();

  // Replaces the active scene at once: its objects are destroyed, the new scene is built.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  // Loads in the background over a few frames; the switch happens at the start of a frame.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, int frames = 6);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, int frames = 6);

  // Advances background loads; the runtime calls this at the start of each frame.
  void Update();
  // Raised after a scene has been built.
  Event<Scene&> sceneLoaded;

  // Drops every scene's objects (the runtime's tear-down).
  void UnloadAll();

 private:
  struct SceneDef {
    std::string name;
    Builder build;
  };
  bool Switch(int buildIndex);
  int IndexOf(std::string_view name) const;
  std::map<int, SceneDef> registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::shared_ptr<AsyncOperation>> loads_;
};

}  // namespace engine
