#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A node of a scene: name, tag, layer (0–31), active flag, a transform and components.
class GameObject final : public Object {
 public:
  // Creates an object in the active scene, under `parent` when given (then in the parent's scene).
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  static GameObject* Create(std::string name, Scene& scene);

  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  // Sets the layer (0–31) and tells the components, so physics updates its filters at once.
  void SetLayer(int layer);
  void SetLayerRecursive(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  // Keeps the object (which must be a root) alive across scene changes.
  void DontDestroyOnLoad();

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), Component::HooksOf<T>());
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the named method on every component of this object that has it.
  // Returns false (and logs when requireReceiver) when none has it.
  bool SendMessage(std::string_view method, const MessageArg& arg = {}, bool requireReceiver = false);
  // The same on this object and all its descendants.
  void BroadcastMessage(std::string_view method, const MessageArg& arg = {});

  // The first active object with this name, or this path of names ("Canvas/Panel/Button"),
  // in the loaded scenes.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Internal: the transform tells the object its parent changed.
  void OnParentChanged();

 private:
  friend class Scene;
  friend class Runtime;
  friend void Destroy(GameObject*, float);
  friend void DestroyImmediate(GameObject*);
  friend void Destroy(Component*);
  friend void DestroyImmediate(Component*);

  GameObject(std::string name, Scene& scene);
  void Attach(std::unique_ptr<Component> component, uint8_t hooks);
  void UpdateActiveInHierarchy();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.Children()) child->gameObject().CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

// Destroys an object with its subtree at the end of the frame (or after `delay` seconds).
void Destroy(GameObject* object, float delay = 0.0f);
// Destroys a component at the end of the frame.
void Destroy(Component* component);
// Destroys at once; for tests and tear-down, never from inside the object's own hooks.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine
