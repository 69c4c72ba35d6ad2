#pragma once
#include <memory>

namespace engine {

// Base of everything in a scene that can be destroyed (objects and components). It carries a
// life token: weak handles read empty once the token is gone.
class Object {
 public:
  Object() : token_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<char> Token() const { return token_; }
  // True once the object has been destroyed (its handles read empty).
  bool IsDestroyed() const { return !token_; }

 protected:
  void Expire() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

// A weak handle to a scene object or component. Reads empty once the target is destroyed, so a
// component that outlives another never holds a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? static_cast<const Object*>(target)->Token() : std::weak_ptr<char>{};
  }
  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace engine
