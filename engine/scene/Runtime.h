#pragma once
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/CoroutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/RuntimeSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Services.h"
#include "engine/scene/StateStore.h"

namespace engine {

class Component;
class GameObject;

// The context that owns one running world: clock, input, scenes, routines and subsystems, and the
// frame loop that drives them. Constructing one makes it the current runtime (the one that static
// accessors such as Time and GameObject::Find read); destroying it restores the previous one.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  TimeState& TimeData() { return time_; }
  Input& GetInput() { return input_; }
  SceneManager& Scenes() { return *scenes_; }
  CoroutineRunner& Routines() { return routines_; }
  // The interfaces higher layers provide to lower ones (see Services).
  Services& GetServices() { return services_; }
  // The world's plain state: registries and the static fields of the game's classes (see
  // RuntimeState.h). Destroyed after the scenes and systems.
  StateStore& States() { return states_; }

  // Subsystems, driven in the order added. The runtime owns them.
  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back({std::type_index(typeid(T)), std::move(system)});
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& entry : systems_)
      if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.system.get());
    return nullptr;
  }

  // Runs one frame of `realDeltaSeconds` of real time.
  void Frame(float realDeltaSeconds);
  // Runs frames of 1/60 s (the headless frame).
  void RunFrames(int count, float frameSeconds = 1.0f / 60.0f);

  // Tell every component (in creation order) that focus changed, or that the program quits.
  void SendFocus(bool hasFocus);
  void SendPause(bool paused);
  void SendQuit();

  // Every live component, in creation order (null slots are skipped).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && Alive(c) && (includeInactive || IsActiveAndEnabled(c)))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c && Alive(c) && (includeInactive || IsActiveAndEnabled(c)))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  // While a build scope is open, new components wait for Awake and OnEnable until it closes.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool Building() const { return buildDepth_ > 0; }

  // Internal, for GameObject and Component.
  void RegisterComponent(Component* component);
  // A component started, stopped or resumed running: it joins or leaves its hooks' lists.
  void HooksChanged(Component* component, bool running);
  void AddPendingBuild(Component* component) { pendingBuild_.push_back(component); }
  void QueueStart(Component* component);
  void QueueDestroy(GameObject* object, float delay);
  void QueueDestroy(Component* component);
  // Destroys objects with their subtrees now: hooks for all first, then the memory.
  void DestroyNow(const std::vector<GameObject*>& roots);
  void DestroyComponentNow(Component* component);

 private:
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<RuntimeSystem> system;
  };
  struct TimedDestroy {
    Ref<GameObject> object;
    double due;
  };
  static bool Alive(const Component* c);
  static bool IsActiveAndEnabled(const Component* c);
  void RunStarts();
  void ProcessDestroyQueue();
  void CompactComponents();

  StateStore states_;  // declared first: the last to go
  Services services_;  // declared early: providers withdraw from it while the scenes go
  TimeState time_;
  Input input_;
  std::unique_ptr<SceneManager> scenes_;
  CoroutineRunner routines_;
  std::vector<SystemEntry> systems_;
  std::vector<Component*> components_;
  uint64_t nextOrder_ = 1;
  // The running components that have each per-frame hook, in creation order.
  ComponentList fixedUpdates_, updates_, lateUpdates_;
  std::vector<Component*> pendingBuild_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;
  double fixedAccumulator_ = 0.0;
  int buildDepth_ = 0;
  bool componentsDirty_ = false;
  int focusId_ = 0;
  int quitId_ = 0;
  Runtime* previous_ = nullptr;
};

// Opens a build scope for its lifetime.
class BuildScope {
 public:
  BuildScope() { Runtime::Current().BeginBuild(); }
  ~BuildScope() { Runtime::Current().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// Provides one interface for the lifetime of the holder: a member of the providing component,
// filled when the component is created and withdrawn automatically when it is destroyed.
template <class I>
class Provision {
 public:
  Provision() = default;
  Provision(const Provision&) = delete;
  Provision& operator=(const Provision&) = delete;
  ~Provision() { Withdraw(); }

  // Provides `provider` in the current runtime.
  void Provide(I* provider) {
    Withdraw();
    services_ = &Runtime::Current().GetServices();
    provider_ = provider;
    services_->Provide<I>(provider);
  }
  void Withdraw() {
    if (services_) services_->Withdraw<I>(provider_);
    services_ = nullptr;
    provider_ = nullptr;
  }

 private:
  Services* services_ = nullptr;
  I* provider_ = nullptr;
};

// The current runtime's provider of the interface I, or null when none is provided.
template <class I>
I* Service() {
  Runtime* runtime = Runtime::CurrentOrNull();
  return runtime ? runtime->GetServices().Get<I>() : nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
