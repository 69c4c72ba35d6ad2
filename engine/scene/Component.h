#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Coroutine.h"
#include "engine/scene/Message.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A behaviour attached to a scene object. The runtime calls its hooks in this order:
//   Awake (created, once, when its object is first active in the hierarchy)
//   OnEnable (each time it becomes enabled and active in the hierarchy)
//   Start (once, before its first FixedUpdate or Update)
//   FixedUpdate (each fixed step), Update, LateUpdate (each frame)
//   OnDisable (when disabled or deactivated), OnDestroy (at the end of the frame it is destroyed)
// Objects built by a template or a scene builder get Awake and OnEnable after the whole tree is
// built and wired, as a scene editor's objects would.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine: it runs at once up to its first wait. Returns an id for StopCoroutine.
  // Routines stop when the component is destroyed or its object is deactivated.
  int StartCoroutine(Coroutine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();

  // Named methods, for messages by name (animation events, host callbacks) and delayed calls.
  using MessageHandler = std::function<void(const MessageArg&)>;
  void RegisterMessage(std::string name, MessageHandler handler);
  void RegisterMessage(std::string name, std::function<void()> handler);
  bool HasMessage(std::string_view name) const;
  // Calls the named method; false when this component has none.
  bool ReceiveMessage(std::string_view name, const MessageArg& arg = {});

  // Calls the named method after `seconds` of scaled time (it must be registered by then).
  void Invoke(std::string_view method, float seconds);
  // Calls it after `seconds`, then every `repeatRate` seconds.
  void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Physics callbacks, delivered after each fixed step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Application hooks.
  virtual void OnApplicationFocus(bool hasFocus) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  // Engine hooks for systems that mirror objects (physics, rendering).
  virtual void OnLayerChanged() {}
  virtual void OnActiveChanged() {}

  // Which of the per-frame hooks a class overrides (found at compile time; a hook the check cannot
  // see, such as one hidden by an overload, counts as overridden).
  enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  using BaseHook = void (Component::*)();
  template <class T>
  static constexpr uint8_t HooksOf() {
    uint8_t hooks = kFixedUpdate | kUpdate | kLateUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), BaseHook>; }) hooks &= ~kFixedUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), BaseHook>; }) hooks &= ~kUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), BaseHook>; }) hooks &= ~kLateUpdate;
    return hooks;
  }

 protected:
  // The frame loop visits a component in a pass only when its class overrides that pass's hook.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Runtime;
  friend class CoroutineRunner;
  friend class ComponentList;
  friend void DestroyImmediate(Component*);

  void CallAwake();
  void CallEnable();
  void CallDisable();
  void RefreshEnabledState();
  // Joins or leaves the frame loop's lists when its running state (started, enabled, active in the
  // hierarchy, not being destroyed) changed.
  void SyncRunning();

  GameObject* gameObject_ = nullptr;
  std::unordered_map<std::string, MessageHandler> messages_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable has run and OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool pendingBuild_ = false;
  bool destroying_ = false;
  bool running_ = false;  // in the runtime's lists of the hooks it has
  uint8_t hooks_ = kFixedUpdate | kUpdate | kLateUpdate;
  uint64_t order_ = 0;  // creation order in its runtime
};

}  // namespace engine
