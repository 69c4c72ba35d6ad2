#pragma once
#include <string>
#include <typeinfo>

#include "game/shared/TypeName.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/RuntimeState.h"

// A manager component reached through Instance, which is never empty: it falls back to an active
// component of the type in the loaded scenes, and failing that creates one on a new object. The
// registered instance is the current runtime's.
template <class T>
class ComponentSingleton : public engine::Component {
 public:
  static T* Instance() {
    engine::Ref<T>& instance = Slot();
    if (T* registered = instance.Get()) return registered;
    if (T* found = engine::FindObjectOfType<T>()) {
      instance.Reset(found);
      return found;
    }
    engine::GameObject* object = engine::GameObject::Create("ComponentSingleton<" + ReadableTypeName<T>() + ">");
    T* created = object->AddComponent<T>();
    // Creating the component registered it and ran Init through Awake.
    if (!Slot().Get()) {
      Slot().Reset(created);
      static_cast<ComponentSingleton&>(*created).Init();
    }
    return created;
  }
  static bool HasInstance() { return Slot().Get() != nullptr; }

 protected:
  // The creation hook: registers the first component of the type and runs Init.
  void Awake() override {
    if (!Slot().Get()) {
      Slot().Reset(static_cast<T*>(this));
      Init();
    }
  }
  // Any component of the type being destroyed clears the slot, registered or not.
  void OnDestroy() override { Slot().Reset(); }
  virtual void Init() = 0;

 private:
  struct Holder {
    engine::Ref<T> instance;
  };
  static engine::Ref<T>& Slot() { return engine::RuntimeState<Holder>().instance; }
};
