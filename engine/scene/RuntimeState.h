#pragma once
#include <concepts>
#include <ostream>
#include <type_traits>
#include <utility>

#include "engine/scene/Runtime.h"

namespace engine {

// The current runtime's object of type T (made on first use, destroyed with the runtime). Classes
// keep what their whole world shares here instead of in static variables, so two runtimes (two
// tests in one process) never see each other's values:
//
//   struct ScoreStatics { int best = 0; };
//   int& Best() { return engine::RuntimeState<ScoreStatics>().best; }
template <class T>
T& RuntimeState() {
  return Runtime::Current().States().Get<T>();
}

// A static data member whose value lives in the current runtime: a field of a state struct, read
// and written through the member as if it were the variable itself.
//
//   class GameController {
//     struct Statics { GameState gameState = GameState::Normal; };
//     static inline engine::RuntimeField<&Statics::gameState> gameState;
//   };
//   GameController::gameState = GameState::Run;   // this runtime's value
//
// It cannot be copied: `auto saved = GameController::gameState;` would keep a second window on
// the live value rather than a snapshot, so it does not compile; write the type (or .Get()).
template <auto Field>
class RuntimeField;

template <class S, class T, T S::*Field>
class RuntimeField<Field> {
 public:
  using value_type = T;

  constexpr RuntimeField() = default;
  RuntimeField(const RuntimeField&) = delete;

  T& Get() const { return RuntimeState<S>().*Field; }
  operator T&() const { return Get(); }
  // A pointer-like value (a raw or shared pointer) is passed through, so `field->Method()` calls
  // the pointee; any other value is reached as a pointer to it.
  decltype(auto) operator->() const {
    if constexpr (std::is_pointer_v<T> || requires(T & t) { t.operator->(); })
      return Get();
    else
      return &Get();
  }
  // For values that test as bool only explicitly (shared pointers, events): `if (!field)`.
  explicit operator bool() const requires std::is_class_v<T> && std::constructible_from<bool, const T&> {
    return static_cast<bool>(Get());
  }

  RuntimeField& operator=(const RuntimeField& other) {
    Get() = other.Get();
    return *this;
  }
  template <class U>
  requires std::is_assignable_v<T&, U&&> RuntimeField& operator=(U&& value) {
    Get() = std::forward<U>(value);
    return *this;
  }
  template <class U>
  RuntimeField& operator+=(U&& value) {
    Get() += std::forward<U>(value);
    return *this;
  }
  template <class U>
  RuntimeField& operator-=(U&& value) {
    Get() -= std::forward<U>(value);
    return *this;
  }
  template <class U>
  RuntimeField& operator|=(U&& value) {
    Get() |= std::forward<U>(value);
    return *this;
  }
  template <class U>
  RuntimeField& operator&=(U&& value) {
    Get() &= std::forward<U>(value);
    return *this;
  }
  T& operator++() { return ++Get(); }
  T& operator--() { return --Get(); }
  T operator++(int) { return Get()++; }
  T operator--(int) { return Get()--; }

  // Events and callables held in a field are used through it directly.
  template <class... A>
  decltype(auto) operator()(A&&... args) const requires std::invocable<T&, A...> {
    return Get()(std::forward<A>(args)...);
  }
  template <class H, class U = T>
  requires requires(U& u, H&& h) { u.Add(std::forward<H>(h)); }
  decltype(auto) Add(H&& handler) const { return Get().Add(std::forward<H>(handler)); }
  template <class H, class U = T>
  requires requires(U& u, H&& h) { u.Set(std::forward<H>(h)); }
  decltype(auto) Set(H&& handler) const { return Get().Set(std::forward<H>(handler)); }
  template <class Id, class U = T>
  requires requires(U& u, Id id) { u.Remove(id); }
  void Remove(Id id) const { Get().Remove(id); }
  template <class U = T>
  requires requires(U& u) { u.Clear(); }
  void Clear() const { Get().Clear(); }
  template <class U = T>
  requires requires(const U& u) { u.Empty(); }
  bool Empty() const { return Get().Empty(); }
  template <class... A>
  requires requires(T& t, A&&... a) { t.Invoke(std::forward<A>(a)...); }
  void Invoke(A&&... args) const { Get().Invoke(std::forward<A>(args)...); }

  template <class U>
  requires(!std::is_same_v<U, RuntimeField>) && requires(const T& t, const U& u) {
    { t == u } -> std::convertible_to<bool>;
  }
  friend bool operator==(const RuntimeField& field, const U& value) { return field.Get() == value; }
  friend std::ostream& operator<<(std::ostream& out, const RuntimeField& field) requires
      requires(std::ostream& o, const T& v) {
    o << v;
  }
  { return out << field.Get(); }
};

}  // namespace engine
