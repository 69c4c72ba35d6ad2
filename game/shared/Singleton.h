#pragma once
#include <memory>

#include "engine/scene/RuntimeState.h"

// A plain (non-component) single instance, made on first access with its parameterless
// constructor; Init runs once after it is registered. Lives as long as the current runtime.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    std::unique_ptr<T>& instance = engine::RuntimeState<Holder>().instance;
    if (!instance) {
      instance.reset(new T());
      static_cast<Singleton&>(*instance).Init();
    }
    return *instance;
  }
  virtual ~Singleton() = default;

 protected:
  Singleton() = default;
  virtual void Init() = 0;

 private:
  struct Holder {
    std::unique_ptr<T> instance;
  };
};
