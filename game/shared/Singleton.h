#pragma once
#include <memory>

// A plain (non-component) single instance, made on first access with its parameterless
// constructor; Init runs once after it is registered. Lives for the whole run.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static std::unique_ptr<T> instance;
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
};
