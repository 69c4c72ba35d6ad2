/*
 * Creates scene objects, keeps their active state in step with their parents, and routes messages,
 * lookups and destruction. Scenes own the objects, and an object owns its components. An activity
 * change starts in SetActive or OnParentChanged and runs down the tree through
 * UpdateActiveInHierarchy, which makes each component refresh its own state. Destruction is handed
 * to the runtime, either queued or at once.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Scene& scene = parent ? parent->GetScene() : Runtime::Current().Scenes().ActiveScene();
  GameObject* object = Create(std::move(name), scene);
  if (parent) object->transform_.SetParent(&parent->transform_, false);
  return object;
}

GameObject* GameObject::Create(std::string name, Scene& scene) {
  return scene.Add(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
}

void GameObject::SetLayer(int layer) {
  // Layers run from 0 to 31: 40 becomes 31 and -1 becomes 0.
  layer = std::clamp(layer, 0, 31);
  if (layer_ == layer) return;
  layer_ = layer;
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void GameObject::SetLayerRecursive(int layer) {
  SetLayer(layer);
  for (Transform* child : transform_.Children()) child->gameObject().SetLayerRecursive(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

// An object is active in the hierarchy when its own flag and its parent's result both hold. If the
// result is unchanged, the children's can't change either, so the walk stops there:
// SetActive(true) under an inactive parent sets the flag and calls no hook.
void GameObject::UpdateActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  // Stored before the hooks run, as components and children read it to work out their own state.
  activeInHierarchy_ = now;
  Runtime& runtime = Runtime::Current();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Deactivation ends the component's routines, but not its delayed calls.
    if (!now) runtime.Routines().StopAll(c);
    c->RefreshEnabledState();
  }
  // Copy: a hook may re-parent children.
  std::vector<Transform*> children = transform_.Children();
  for (Transform* child : children) child->gameObject().UpdateActiveInHierarchy();
  // These hooks come last, after the walk through the children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnActiveChanged();
}

void GameObject::OnParentChanged() {
  const Transform* parent = transform_.Parent();
  if (parent && &parent->gameObject().GetScene() != scene_) {
    // Follow the parent into its scene, with the whole subtree.
    Scene& target = parent->gameObject().GetScene();
    // The list grows while it is walked, which gathers the subtree level by level: a root with
    // children B and C, and D under B, gives root, B, C, D. It is complete before the first object
    // moves.
    std::vector<GameObject*> subtree{this};
    for (size_t i = 0; i < subtree.size(); ++i)
      for (Transform* child : subtree[i]->transform_.Children()) subtree.push_back(&child->gameObject());
    for (GameObject* object : subtree) {
      // Ownership passes from the old scene to the new one; scene_ must still name the old one for
      // Release.
      auto owned = object->scene_->Release(object);
      object->scene_ = &target;
      target.Add(std::move(owned));
    }
  }
  // Needed even within one scene, as the new parent may be inactive.
  UpdateActiveInHierarchy();
}

void GameObject::DontDestroyOnLoad() {
  if (transform_.Parent()) {
    Log::Warn("DontDestroyOnLoad only works for root objects: " + name_);
    return;
  }
  Scene& persistent = Runtime::Current().Scenes().PersistentScene();
  if (scene_ == &persistent) return;
  // Descendants are moved one by one too, since a scene owns each object directly rather than
  // through its parent.
  std::vector<GameObject*> subtree{this};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform_.Children()) subtree.push_back(&child->gameObject());
  for (GameObject* object : subtree) {
    auto owned = object->scene_->Release(object);
    object->scene_ = &persistent;
    persistent.Add(std::move(owned));
  }
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->hooks_ = hooks;
  components_.push_back(std::move(component));
  Runtime& runtime = Runtime::Current();
  runtime.RegisterComponent(raw);
  // While a tree is being built, pendingBuild_ makes RefreshEnabledState return early, which holds
  // back Awake and OnEnable; otherwise both may run before Attach returns.
  if (runtime.Building()) {
    raw->pendingBuild_ = true;
    runtime.AddPendingBuild(raw);
  } else {
    raw->RefreshEnabledState();
  }
}

bool GameObject::SendMessage(std::string_view method, const MessageArg& arg, bool requireReceiver) {
  bool received = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    // The |= doesn't short-circuit, so later components get the message even after one has taken
    // it.
    received |= c->ReceiveMessage(method, arg);
  }
  if (!received && requireReceiver) Log::Error("SendMessage " + std::string(method) + " has no receiver on " + name_);
  return received;
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg) {
  SendMessage(method, arg);
  std::vector<Transform*> children = transform_.Children();
  for (Transform* child : children) child->gameObject().BroadcastMessage(method, arg);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  const size_t slash = nameOrPath.find('/');
  for (Scene* scene : Runtime::Current().Scenes().LoadedScenes()) {
    if (slash == std::string_view::npos) {
      for (GameObject* object : scene->AllObjects())
        if (object->activeInHierarchy_ && !object->destroying_ && object->name_ == nameOrPath) return object;
    } else {
      // For "/Enemies/Boss/Arm" the root name is "Enemies", and the rest, "Boss/Arm", is looked up
      // below it. Several roots may share the name, so the search goes on when one gives no active
      // match.
      const std::string_view rootName = nameOrPath.substr(0, slash);
      for (GameObject* root : scene->RootObjects()) {
        if (root->name_ != rootName) continue;
        Transform* found = root->transform_.Find(nameOrPath.substr(slash + 1));
        if (found && found->gameObject().activeInHierarchy_) return &found->gameObject();
      }
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (Scene* scene : Runtime::Current().Scenes().LoadedScenes())
    for (GameObject* object : scene->AllObjects())
      if (object->activeInHierarchy_ && !object->destroying_ && object->tag_ == tag) return object;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* scene : Runtime::Current().Scenes().LoadedScenes())
    for (GameObject* object : scene->AllObjects())
      if (object->activeInHierarchy_ && !object->destroying_ && object->tag_ == tag) out.push_back(object);
  return out;
}

void Destroy(GameObject* object, float delay) {
  if (!object || object->IsDestroyed()) return;
  Runtime::Current().QueueDestroy(object, delay);
}

void Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  Runtime::Current().QueueDestroy(component);
}

void DestroyImmediate(GameObject* object) {
  // The destroying_ check keeps a hook from starting the destruction of the same object again
  // while it is under way.
  if (!object || object->IsDestroyed() || object->destroying_) return;
  Runtime::Current().DestroyNow({object});
}

void DestroyImmediate(Component* component) {
  if (!component || component->IsDestroyed() || component->destroying_) return;
  Runtime::Current().DestroyComponentNow(component);
}

}  // namespace engine
