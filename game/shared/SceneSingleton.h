#pragma once
#include <string>
#include <typeinfo>

#include "game/shared/TypeName.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

// A scene manager registered by its creation hook. A second one replaces the first (which is
// destroyed, with the warning "Two Instance" and the type's name); Instance never searches or
// creates.
template <class T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() { return mInstance.Get(); }
  static inline bool Exists = false;

 protected:
  void Awake() override {
    if (!mInstance.Get()) {
      mInstance.Reset(static_cast<T*>(this));
      Exists = true;
      return;
    }
    if (mInstance.Get() != this) {
      engine::Log::Warn("Two Instance" + ReadableTypeName<T>());
      T* previous = mInstance.Get();
      mInstance.Reset(static_cast<T*>(this));
      Exists = true;
      engine::Destroy(previous);
    }
  }
  void OnDestroy() override {
    if (mInstance.Get() == this) {
      mInstance.Reset();
      Exists = false;
    }
  }

 private:
  static inline engine::Ref<T> mInstance;
};
