/*
 * Drives a component's lifecycle from a handful of flags. Changes to the enabled or active state
 * end in RefreshEnabledState, which picks Awake, OnEnable or OnDisable, and SyncRunning then tells
 * the runtime when the component enters or leaves the frame loop. Coroutines and delayed calls are
 * handed to the current runtime's runner, and delayed calls come back by name through the message
 * table.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace engine {

Transform& Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::Name() const {
  return gameObject_->Name();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_) RefreshEnabledState();  // a constructor may set it before the component is attached
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && enabledCalled_ && gameObject_->ActiveInHierarchy();
}

// The flag is set before the hook, so a state change made inside Awake can't run Awake a second
// time.
void Component::CallAwake() {
  if (awoken_) return;
  awoken_ = true;
  Awake();
}

void Component::CallEnable() {
  if (enabledCalled_) return;
  enabledCalled_ = true;
  OnEnable();
  // startQueued_ keeps a component that is disabled and enabled again before its Start from being
  // queued twice.
  if (!started_ && !startQueued_) {
    startQueued_ = true;
    Runtime::Current().QueueStart(this);
  }
  SyncRunning();
}

void Component::CallDisable() {
  if (!enabledCalled_) return;
  enabledCalled_ = false;
  OnDisable();
  SyncRunning();
}

void Component::RefreshEnabledState() {
  if (destroying_ || pendingBuild_) return;
  const bool active = gameObject_->ActiveInHierarchy();
  if (active && !awoken_) {
    CallAwake();
    if (destroying_ || !gameObject_->ActiveInHierarchy()) {  // Awake may have changed things
      SyncRunning();
      return;
    }
  }
  // enabled_ is read after Awake, which may have changed it. A disabled component on an active
  // object gets Awake but not OnEnable.
  if (active && enabled_)
    CallEnable();
  else
    CallDisable();
  SyncRunning();
}

// The runtime hears of changes only, so the repeated calls from the enable and disable paths do
// nothing when the state is the same.
void Component::SyncRunning() {
  const bool running = started_ && !destroying_ && IsActiveAndEnabled();
  if (running == running_) return;
  running_ = running;
  Runtime::Current().HooksChanged(this, running);
}

int Component::StartCoroutine(Coroutine routine) {
  if (!gameObject_->ActiveInHierarchy()) {
    Log::Warn("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!");
    return 0;
  }
  return Runtime::Current().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(int id) {
  Runtime::Current().Routines().Stop(id);
}
void Component::StopAllCoroutines() {
  Runtime::Current().Routines().StopAll(this);
}

void Component::RegisterMessage(std::string name, MessageHandler handler) {
  // Registering a name again replaces its handler.
  messages_[std::move(name)] = std::move(handler);
}

void Component::RegisterMessage(std::string name, std::function<void()> handler) {
  messages_[std::move(name)] = [h = std::move(handler)](const MessageArg&) { h(); };
}

bool Component::HasMessage(std::string_view name) const {
  return messages_.count(std::string(name)) > 0;
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  auto it = messages_.find(std::string(name));
  if (it == messages_.end()) return false;
  MessageHandler handler = it->second;  // the handler may re-register itself
  handler(arg);
  return true;
}

// The repeat rate of -1 makes it a single call, since the runner repeats only for rates above 0.
void Component::Invoke(std::string_view method, float seconds) {
  Runtime::Current().Routines().Invoke(this, method, seconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float seconds, float repeatRate) {
  Runtime::Current().Routines().Invoke(this, method, seconds, repeatRate);
}

void Component::CancelInvoke(std::string_view method) {
  Runtime::Current().Routines().CancelInvoke(this, method);
}
void Component::CancelInvoke() {
  Runtime::Current().Routines().CancelInvokes(this);
}
bool Component::IsInvoking(std::string_view method) const {
  return Runtime::Current().Routines().IsInvoking(this, method);
}

}  // namespace engine
