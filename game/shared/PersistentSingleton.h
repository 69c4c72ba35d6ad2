#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/RuntimeState.h"

// The registered instance and the Exists flag of PersistentSingleton<T>, one set per runtime.
template <class T>
struct PersistentSingletonStatics {
  engine::Ref<T> instance;
  bool Exists = false;
};

// A manager that survives scene changes. The first one registers itself and is kept across
// scenes; any later one has its whole object destroyed. The slot and the flag are the current
// runtime's.
template <class T>
class PersistentSingleton : public engine::Component {
 public:
  static T* Instance() { return Slot().Get(); }
  static inline engine::RuntimeField<&PersistentSingletonStatics<T>::Exists> Exists;
  bool IsInit() const { return mIsInit; }

 protected:
  void Awake() override {
    engine::Ref<T>& slot = Slot();
    if (slot.Get() && slot.Get() != this) {
      engine::Destroy(&gameObject());
      return;
    }
    slot.Reset(static_cast<T*>(this));
    Exists = true;
    gameObject().DontDestroyOnLoad();
    mIsInit = true;
  }
  void OnDestroy() override {
    if (Slot().Get() == this) {
      Slot().Reset();
      Exists = false;
    }
  }

 private:
  static engine::Ref<T>& Slot() { return engine::RuntimeState<PersistentSingletonStatics<T>>().instance; }
  bool mIsInit = false;
};
