#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

// What a suspended routine waits for before it is resumed.
enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, EndOfFrame };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double until = 0.0;               // scaled or unscaled time at which to resume
  std::function<bool()> predicate;  // for Until
};

// A deferred routine written as a C++20 coroutine. It starts suspended; a component's
// StartCoroutine runs it at once up to its first wait, and the frame loop resumes it after.
//
//   engine::Coroutine Blink() {
//     co_await engine::WaitForSeconds(0.5f);
//     ...
//   }
class Coroutine {
 public:
  struct promise_type {
    WaitRequest wait;
    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle handle) : handle_(handle) {}
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next wait.
  void Resume() {
    if (handle_ && !handle_.done()) {
      handle_.promise().wait = {};
      handle_.resume();
    }
  }
  const WaitRequest& Wait() const { return handle_.promise().wait; }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle handle) { handle.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame, after Update.
inline detail::WaitAwaiter WaitForNextFrame() {
  return {{WaitKind::NextFrame, 0.0, {}}};
}
// Resume once this many seconds of scaled time have passed (never while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {{WaitKind::ScaledSeconds, Time::TimeSinceStart() + seconds, {}}};
}
// Resume once this many seconds of real time have passed.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {{WaitKind::RealSeconds, Time::UnscaledTime() + seconds, {}}};
}
// Resume on the first frame whose routine pass finds the predicate true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{WaitKind::Until, 0.0, std::move(predicate)}};
}
// Resume at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() {
  return {{WaitKind::EndOfFrame, 0.0, {}}};
}

}  // namespace engine
