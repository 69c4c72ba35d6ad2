/*
 * Runs one world: each frame advances the clock, starts new components, takes fixed steps,
 * updates, renders and finally destroys what was queued. Components sit in creation order in one
 * list and, while running, in a list for each per-frame hook they have. Queues hold weak handles,
 * so a target that dies while waiting is skipped. Destruction marks first, then calls hooks,
 * expires handles and frees memory, because hooks may create or destroy more.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Top of a chain linked through previous_: construction pushes and destruction pops, so nested
// runtimes must be destroyed in reverse order.
Runtime* current = nullptr;
}

Runtime::Runtime() : previous_(current) {
  current = this;
  Time::Bind(&time_);
  Random::Bind(&states_.Get<RandomState>());
  scenes_ = std::make_unique<SceneManager>();
  focusId_ = input_.onFocus.Add([this](bool focus) { SendFocus(focus); });
  quitId_ = input_.onQuit.Add([this]() { SendQuit(); });
}

Runtime::~Runtime() {
  // Hooks and destructors run below and may use the static accessors, so this runtime becomes
  // current again first.
  current = this;
  Time::Bind(&time_);
  Random::Bind(&states_.Get<RandomState>());
  scenes_->UnloadAll();
  ProcessDestroyQueue();
  systems_.clear();
  scenes_.reset();
  // Comes after systems and scenes, whose destructors may still read this state.
  states_.Clear();
  current = previous_;
  Time::Bind(current ? &current->time_ : nullptr);
  Random::Bind(current ? &current->states_.Get<RandomState>() : nullptr);
}

Runtime& Runtime::Current() {
  if (!current) {
    // Code that runs outside any runtime (a plain unit test) gets one made for it.
    static Runtime* fallback = new Runtime();
    // The constructor made the fallback current, so this line is reached again only once current
    // has gone back to null.
    return *fallback;
  }
  return *current;
}

Runtime* Runtime::CurrentOrNull() {
  return current;
}

bool Runtime::Alive(const Component* c) {
  return !c->IsDestroyed() && !c->destroying_;
}
bool Runtime::IsActiveAndEnabled(const Component* c) {
  return c->IsActiveAndEnabled();
}

void Runtime::RegisterComponent(Component* component) {
  component->order_ = nextOrder_++;
  components_.push_back(component);
}

void Runtime::HooksChanged(Component* component, bool running) {
  const uint8_t hooks = component->hooks_;
  ComponentList* lists[] = {&fixedUpdates_, &updates_, &lateUpdates_};
  const uint8_t bits[] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};
  for (int i = 0; i < 3; ++i) {
    // A component joins only the lists of hooks it has: one with just Update touches updates_
    // alone.
    if (!(hooks & bits[i])) continue;
    if (running)
      lists[i]->Add(component);
    else
      lists[i]->Remove(component);
  }
}

void Runtime::QueueStart(Component* component) {
  startQueue_.emplace_back(component);
}

void Runtime::EndBuild() {
  if (buildDepth_ <= 0) return;
  // Only the outermost scope releases the components: closing an inner one takes the depth from 2
  // to 1 and returns.
  if (--buildDepth_ > 0) return;
  std::vector<Component*> pending;
  // The swap leaves an empty list for scopes that hooks open below. Weak handles then cover
  // components that an earlier hook destroys, and all flags are cleared before the first hook
  // runs.
  pending.swap(pendingBuild_);
  std::vector<Ref<Component>> refs(pending.begin(), pending.end());
  for (Component* c : pending) c->pendingBuild_ = false;
  for (auto& ref : refs)
    if (Component* c = ref.Get()) c->RefreshEnabledState();
}

void Runtime::RunStarts() {
  // Starts queued while starting run in the same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    // Indexed access, because Start may queue more and reallocate the vector.
    Component* c = startQueue_[i].Get();
    if (!c) continue;
    // Cleared before the checks, so a component skipped as inactive can be queued again.
    c->startQueued_ = false;
    if (c->started_ || c->destroying_) continue;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when it is next enabled
    c->started_ = true;
    c->Start();
    c->SyncRunning();
  }
  startQueue_.clear();
}

void Runtime::Frame(float realDeltaSeconds) {
  // The runtime being driven is the current one.
  current = this;
  Time::Bind(&time_);

  const float dt = std::max(0.0f, realDeltaSeconds);
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;
  // The cap applies before the scale: 0.5 s with a maximum of 0.1 and a scale of 2 advances the
  // game by 0.2 s, while unscaled time gains the full 0.5.
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  input_.BeginFrame();
  scenes_->Update();
  for (auto& s : systems_) s.system->FrameStart();
  RunStarts();

  fixedAccumulator_ += time_.deltaTime;
  const double fixed = time_.fixedDeltaTime;
  // Spends game time in whole steps and carries the rest over: 0.05 s at a step of 0.02 runs two
  // steps and leaves 0.01. The 1e-9 lets a step run when rounding leaves the sum a hair short. A
  // step of zero or less runs none.
  while (fixed > 0.0 && fixedAccumulator_ + 1e-9 >= fixed) {
    fixedAccumulator_ -= fixed;
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    fixedUpdates_.ForEach([](Component* c) { c->FixedUpdate(); });
    for (auto& s : systems_) s.system->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    // Components created during this step get Start before the next one.
    RunStarts();
  }
  updates_.ForEach([](Component* c) { c->Update(); });
  routines_.RunFrame();
  routines_.RunInvokes();
  lateUpdates_.ForEach([](Component* c) { c->LateUpdate(); });
  for (auto& s : systems_) s.system->LateFrame(time_.deltaTime, time_.unscaledDeltaTime);
  for (auto& s : systems_) s.system->Render();
  routines_.RunEndOfFrame();
  for (auto& s : systems_) s.system->FrameEnd();
  // Last, so objects destroyed during the frame stay valid through updates and rendering.
  ProcessDestroyQueue();
}

void Runtime::RunFrames(int count, float frameSeconds) {
  for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

void Runtime::SendFocus(bool hasFocus) {
  // The size is read on each turn because a handler may add components, which are then told too.
  // Destroyed ones leave null slots, so positions don't shift during the walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && Alive(c) && c->IsActiveAndEnabled()) c->OnApplicationFocus(hasFocus);
  }
}

void Runtime::SendPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && Alive(c) && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

void Runtime::SendQuit() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    // Unlike focus and pause, quit also reaches inactive components, provided they have awoken.
    if (c && Alive(c) && c->awoken_) c->OnApplicationQuit();
  }
}

void Runtime::QueueDestroy(GameObject* object, float delay) {
  if (delay > 0.0f) {
    // Due in scaled game time: a delay of 2 at time 10 falls due at 12, and does not advance while
    // timeScale is 0.
    timedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
    return;
  }
  destroyQueue_.emplace_back(object);
}

void Runtime::QueueDestroy(Component* component) {
  componentDestroyQueue_.emplace_back(component);
}

void Runtime::ProcessDestroyQueue() {
  for (auto& timed : timedDestroys_)
    if (timed.object && timed.due <= time_.time) {
      destroyQueue_.push_back(timed.object);
      // An empty handle marks the entry for the erase below, which also drops entries whose target
      // died some other way.
      timed.object.Reset();
    }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object; });

  // OnDestroy handlers may destroy more; keep going until nothing is left (bounded).
  for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    std::vector<Ref<Component>> components;
    // Requests made by hooks go into the emptied queue and wait for the next round; any left after
    // 64 rounds wait for the next call.
    components.swap(componentDestroyQueue_);
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(c);
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    std::vector<GameObject*> roots;
    // An object queued twice passes here twice; DestroyNow skips the second, already marked.
    for (auto& ref : objects)
      if (GameObject* o = ref.Get(); o && !o->destroying_) roots.push_back(o);
    if (!roots.empty()) DestroyNow(roots);
  }
  if (componentsDirty_) CompactComponents();
}

void Runtime::DestroyComponentNow(Component* c) {
  if (c->destroying_ || c->IsDestroyed()) return;
  // Marked before any hook, so a hook that destroys this component again returns at the check
  // above.
  c->destroying_ = true;
  c->SyncRunning();
  routines_.StopAll(c);
  routines_.CancelInvokes(c);
  c->CallDisable();
  if (c->awoken_) c->OnDestroy();
  auto it = std::find(components_.begin(), components_.end(), c);
  // Nulled rather than erased, to keep positions for a walk in progress; CompactComponents closes
  // the gap later.
  if (it != components_.end()) *it = nullptr;
  componentsDirty_ = true;
  GameObject& owner = c->gameObject();
  auto& list = owner.components_;
  auto own = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (own != list.end()) {
    std::unique_ptr<Component> doomed = std::move(*own);
    list.erase(own);
    // Handles read empty before the destructor runs at the end of this block.
    doomed->Expire();
  }
}

void Runtime::DestroyNow(const std::vector<GameObject*>& roots) {
  // Every object of the subtrees, parents before children.
  std::vector<GameObject*> doomed;
  for (GameObject* root : roots) {
    if (!root || root->destroying_ || root->IsDestroyed()) continue;
    const size_t first = doomed.size();
    doomed.push_back(root);
    root->destroying_ = true;
    // The list grows as it is walked, adding children level by level. Marking each object on entry
    // keeps it from being listed twice when both it and its ancestor are roots.
    for (size_t i = first; i < doomed.size(); ++i)
      for (Transform* child : doomed[i]->transform_.Children())
        if (!child->gameObject().destroying_) {
          child->gameObject().destroying_ = true;
          doomed.push_back(&child->gameObject());
        }
  }
  if (doomed.empty()) return;
  // Hooks first, while everything still exists.
  for (GameObject* object : doomed) {
    for (size_t i = 0; i < object->components_.size(); ++i) {
      Component* c = object->components_[i].get();
      if (c->destroying_) continue;
      c->destroying_ = true;
      c->SyncRunning();
      routines_.StopAll(c);
      routines_.CancelInvokes(c);
      c->CallDisable();
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Then unlink and free (only this call's objects: a hook may have destroyed others meanwhile).
  std::vector<const GameObject*> sorted(doomed.begin(), doomed.end());
  std::sort(sorted.begin(), sorted.end());
  // Testing destroying_ alone would also match objects of an outer DestroyNow that is still
  // calling hooks and needs them.
  auto isDoomed = [&sorted](const GameObject* o) { return std::binary_search(sorted.begin(), sorted.end(), o); };
  for (GameObject* object : doomed)
    for (auto& c : object->components_) c->Expire();
  for (Component*& slot : components_)
    if (slot && slot->destroying_ && isDoomed(slot->gameObject_)) slot = nullptr;
  componentsDirty_ = true;
  // A root whose parent survives must leave that parent's child list before it is freed.
  for (GameObject* root : roots)
    if (root && root->transform_.Parent() && !root->transform_.Parent()->gameObject().destroying_)
      root->transform_.DetachFromParent();
  for (GameObject* object : doomed) object->Expire();
  // The manager pointer is null while the manager itself is being torn down.
  std::vector<Scene*> scenes = scenes_ ? scenes_->LoadedScenes() : std::vector<Scene*>{};
  for (Scene* scene : scenes) {
    auto& objects = scene->objects_;
    // Move the doomed ones out before freeing, so destructors see a consistent scene.
    std::vector<std::unique_ptr<GameObject>> freed;
    // Stable, so the surviving objects keep their order.
    auto keep =
        std::stable_partition(objects.begin(), objects.end(), [&](const auto& o) { return !isDoomed(o.get()); });
    for (auto it = keep; it != objects.end(); ++it) freed.push_back(std::move(*it));
    objects.erase(keep, objects.end());
    freed.clear();
  }
}

void Runtime::CompactComponents() {
  // Keeps the remaining components in creation order, which the find and send methods rely on.
  std::erase(components_, nullptr);
  componentsDirty_ = false;
}

}  // namespace engine
