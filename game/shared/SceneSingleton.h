#pragma once
#include <string>
#include <typeinfo>

#include "game/shared/TypeName.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RuntimeState.h"

// The registered instance and the Exists flag of SceneSingleton<T>, one set per runtime.
template <class T>
struct SceneSingletonStatics {
  engine::Ref<T> instance;
  bool Exists = false;
};

// A scene manager registered by its creation hook. A second one replaces the first (which is
// destroyed, with the warning "Two Instance" and the type's name); Instance never searches or
// creates. The slot and the flag are the current runtime's.
template <class T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() { return Slot().Get(); }
  static inline engine::RuntimeField<&SceneSingletonStatics<T>::Exists> Exists;

 protected:
  void Awake() override {
    engine::Ref<T>& slot = Slot();
    if (!slot.Get()) {
      slot.Reset(static_cast<T*>(this));
      Exists = true;
      return;
    }
    if (slot.Get() != this) {
      engine::Log::Warn("Two Instance" + ReadableTypeName<T>());
      T* previous = slot.Get();
      slot.Reset(static_cast<T*>(this));
      Exists = true;
      engine::Destroy(previous);
    }
  }
  void OnDestroy() override {
    if (Slot().Get() == this) {
      Slot().Reset();
      Exists = false;
    }
  }

 private:
  static engine::Ref<T>& Slot() { return engine::RuntimeState<SceneSingletonStatics<T>>().instance; }
};
