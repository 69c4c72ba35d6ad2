/*
 * Maps build indices to scene builders and swaps the active scene, either at once or through a
 * queue of timed loads. Both paths end in Switch, which destroys the old objects, builds the new
 * scene and then raises sceneLoaded. The persistent scene is left alone by a switch and emptied
 * only by UnloadAll.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace engine {

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
  Runtime::Current().Scenes().registry_[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) {
  return Runtime::Current().Scenes().registry_.count(buildIndex) > 0;
}

// Walks the map in ascending index order, so of two scenes with the same name the lower index
// wins.
int SceneManager::IndexOf(std::string_view name) const {
  for (const auto& [index, def] : registry_)
    if (def.name == name) return index;
  return -1;
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled", -1)), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

std::vector<Scene*> SceneManager::LoadedScenes() {
  return {active_.get(), persistent_.get()};
}

// The lookup comes before any destruction, so an unregistered index leaves the active scene as it
// was.
bool SceneManager::Switch(int buildIndex) {
  auto it = registry_.find(buildIndex);
  if (it == registry_.end()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return false;
  }
  Runtime& runtime = Runtime::Current();
  runtime.DestroyNow(active_->RootObjects());
  active_ = std::make_unique<Scene>(it->second.name, buildIndex);
  {
    // The scope ends before sceneLoaded is raised, so handlers run outside the build.
    BuildScope scope;
    if (it->second.build) it->second.build(*active_);
  }
  sceneLoaded.Invoke(*active_);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  return Switch(buildIndex);
}

bool SceneManager::LoadScene(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' is not registered");
    return false;
  }
  return Switch(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, int frames) {
  auto op = std::make_shared<AsyncOperation>();
  op->index_ = buildIndex;
  op->totalFrames_ = std::max(1, frames);
  op->framesLeft_ = op->totalFrames_;
  // An unregistered scene, including an unknown name passed on as -1, yields an operation that is
  // already done and never joins the queue.
  if (!registry_.count(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    op->done_ = true;
    return op;
  }
  loads_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, int frames) {
  return LoadSceneAsync(IndexOf(name), frames);
}

// Only the front load advances. With 6 frames, the first call sets progress to 0.15, the sixth to
// 0.9, and the seventh switches if activation is allowed; a load held back there also holds those
// behind it.
void SceneManager::Update() {
  if (loads_.empty()) return;
  // Loads complete in the order they were asked for.
  auto op = loads_.front();
  if (op->framesLeft_ > 0) {
    --op->framesLeft_;
    op->progress_ =
        0.9f * static_cast<float>(op->totalFrames_ - op->framesLeft_) / static_cast<float>(op->totalFrames_);
    return;
  }
  if (!op->allowSceneActivation) return;
  // Removed before the switch, since builders and handlers may queue loads of their own; the local
  // pointer keeps the operation alive.
  loads_.erase(loads_.begin());
  Switch(op->index_);
  op->progress_ = 1.0f;
  op->done_ = true;
  op->completed.Invoke();
}

void SceneManager::UnloadAll() {
  Runtime& runtime = Runtime::Current();
  std::vector<GameObject*> roots = active_->RootObjects();
  for (GameObject* root : persistent_->RootObjects()) roots.push_back(root);
  runtime.DestroyNow(roots);
  loads_.clear();
}

}  // namespace engine
