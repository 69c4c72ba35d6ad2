/*
 * Keeps coroutines and named delayed calls in two lists and advances them when the frame's passes
 * run. Stopping or finishing marks an entry dead; Compact erases it once depth_ is back to 0, so a
 * resumed routine or a called method can start, stop or cancel entries without shifting the list
 * being walked. Each entry holds a weak token of its owner, which a pass checks before it resumes
 * or calls anything.
 */
#include "engine/scene/CoroutineRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

int CoroutineRunner::Start(Component* owner, Coroutine routine) {
  if (!routine.Valid()) return 0;
  // Each Routine has its own heap allocation, so r stays valid when its first step starts other
  // routines and routines_ grows.
  auto entry =
      std::make_unique<Routine>(Routine{nextId_++, owner, owner->Token(), std::move(routine), Time::FrameCount()});
  Routine& r = *entry;
  routines_.push_back(std::move(entry));
  // The id is copied first because Compact frees the entry if the routine finished in its first
  // step.
  const int id = r.id;
  ++depth_;
  Step(r);
  --depth_;
  Compact();
  return id;
}

bool CoroutineRunner::Step(Routine& r) {
  r.routine.Resume();
  r.frame = Time::FrameCount();
  if (r.routine.Done()) r.dead = true;
  return !r.dead;
}

void CoroutineRunner::Stop(int id) {
  for (auto& r : routines_)
    if (r->id == id) r->dead = true;
  Compact();
}

void CoroutineRunner::StopAll(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->dead = true;
  Compact();
}

void CoroutineRunner::RunFrame() {
  ++depth_;
  const int64_t frame = Time::FrameCount();
  // The count is fixed up front: routines started during the pass have already run their first
  // step and wait for a later pass.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine& r = *routines_[i];
    if (r.dead) continue;
    if (r.token.expired()) {
      r.dead = true;
      continue;
    }
    const WaitRequest& wait = r.routine.Wait();
    bool ready = false;
    switch (wait.kind) {
      case WaitKind::None:
      // A routine that suspended in frame 10 is ready from frame 11, not again in frame 10.
      case WaitKind::NextFrame: ready = r.frame < frame; break;
      case WaitKind::ScaledSeconds: ready = Time::TimeSinceStart() >= wait.until; break;
      case WaitKind::RealSeconds: ready = Time::UnscaledTime() >= wait.until; break;
      case WaitKind::Until: ready = wait.predicate && wait.predicate(); break;
      case WaitKind::EndOfFrame: ready = false; break;
    }
    if (ready) Step(r);
  }
  --depth_;
  Compact();
}

void CoroutineRunner::RunEndOfFrame() {
  ++depth_;
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine& r = *routines_[i];
    if (r.dead || r.token.expired()) {
      r.dead = true;
      continue;
    }
    if (r.routine.Wait().kind == WaitKind::EndOfFrame) Step(r);
  }
  --depth_;
  Compact();
}

size_t CoroutineRunner::RunningCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->dead; }));
}

void CoroutineRunner::Compact() {
  if (depth_ > 0) return;
  std::erase_if(routines_, [](const auto& r) { return r->dead; });
  std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

void CoroutineRunner::Invoke(Component* owner, std::string_view method, float delay, float repeatRate) {
  calls_.push_back(Call{owner, owner->Token(), std::string(method), Time::TimeSinceStart() + delay, repeatRate});
}

void CoroutineRunner::CancelInvoke(const Component* owner, std::string_view method) {
  for (Call& c : calls_)
    if (c.owner == owner && c.method == method) c.dead = true;
  Compact();
}

void CoroutineRunner::CancelInvokes(const Component* owner) {
  for (Call& c : calls_)
    if (c.owner == owner) c.dead = true;
  Compact();
}

bool CoroutineRunner::IsInvoking(const Component* owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.dead && c.owner == owner && c.method == method && !c.token.expired();
  });
}

void CoroutineRunner::RunInvokes() {
  ++depth_;
  const double now = Time::TimeSinceStart();
  // Due calls run in the order of their due time, then the order they were made.
  std::vector<size_t> due;
  // The indexes are gathered before any call runs, so a call queued by a handler waits for a later
  // pass even with no delay.
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].dead && calls_[i].due <= now) due.push_back(i);
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return calls_[a].due < calls_[b].due; });
  for (size_t index : due) {
    Call& call = calls_[index];
    if (call.dead) continue;
    if (call.token.expired()) {
      call.dead = true;
      continue;
    }
    // Copied because the handler may queue calls and reallocate calls_, leaving `call` dangling.
    Component* owner = call.owner;
    const std::string method = call.method;
    // Updated before the call, so the handler can cancel a repeat or queue the same method anew.
    // The next due time builds on the last one: 7.0 with a repeat of 0.5 gives 7.5 even if the
    // pass ran at 7.2.
    if (call.repeat > 0.0f)
      call.due += call.repeat;
    else
      call.dead = true;
    if (!owner->ReceiveMessage(method))
      Log::Error("Trying to Invoke method: " + owner->Name() + "." + method + " couldn't be called.");
  }
  --depth_;
  Compact();
}

}  // namespace engine
