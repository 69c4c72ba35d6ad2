#pragma once
#include "engine/scene/GameObject.h"

// A manager that survives scene changes. The first one registers itself and is kept across
// scenes; any later one has its whole object destroyed.
template <class T>
class PersistentSingleton : public engine::Component {
 public:
  static T* Instance() { return mInstance.Get(); }
  static inline bool Exists = false;
  bool IsInit() const { return mIsInit; }

 protected:
  void Awake() override {
    if (mInstance.Get() && mInstance.Get() != this) {
      engine::Destroy(&gameObject());
      return;
    }
    mInstance.Reset(static_cast<T*>(this));
    Exists = true;
    gameObject().DontDestroyOnLoad();
    mIsInit = true;
  }
  void OnDestroy() override {
    if (mInstance.Get() == this) {
      mInstance.Reset();
      Exists = false;
    }
  }

 private:
  static inline engine::Ref<T> mInstance;
  bool mIsInit = false;
};
