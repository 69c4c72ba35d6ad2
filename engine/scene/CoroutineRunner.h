#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;

// Runs the deferred routines and the named delayed calls of components.
class CoroutineRunner {
 public:
  int Start(Component* owner, Coroutine routine);
  void Stop(int id);
  void StopAll(const Component* owner);
  // Resumes routines waiting for a frame, seconds or a predicate.
  void RunFrame();
  // Resumes routines waiting for the end of the frame.
  void RunEndOfFrame();
  size_t RunningCount() const;

  void Invoke(Component* owner, std::string_view method, float delay, float repeatRate);
  void CancelInvoke(const Component* owner, std::string_view method);
  void CancelInvokes(const Component* owner);
  bool IsInvoking(const Component* owner, std::string_view method) const;
  // Calls the delayed calls that are due.
  void RunInvokes();

 private:
  struct Routine {
    int id;
    Component* owner;
    std::weak_ptr<char> token;
    Coroutine routine;
    int64_t frame;  // frame in which it last suspended
    bool dead = false;
  };
  struct Call {
    Component* owner;
    std::weak_ptr<char> token;
    std::string method;
    double due;
    float repeat;
    bool dead = false;
  };
  bool Step(Routine& r);
  void Compact();

  std::vector<std::unique_ptr<Routine>> routines_;
  std::vector<Call> calls_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
