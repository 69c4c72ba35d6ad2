/*
 * Holds the top-level tweens through shared pointers and steps them once a frame. While LateFrame
 * walks tweens_, stepping_ is set: Add then diverts new tweens to incoming_, and Kill and KillAll
 * leave dead entries in place. After the walk, Compact removes dead and nested tweens and the
 * waiting ones move over. Kills and queries look at both lists, so a waiting tween counts too.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/scene/Runtime.h"

namespace engine {

TweenSystem::~TweenSystem() {
  // Nothing may run once the runtime is closing: callbacks could reach destroyed objects.
  for (auto& tween : tweens_) tween->KillSilently();
  for (auto& tween : incoming_) tween->KillSilently();
}

TweenSystem& TweenSystem::Of(Runtime& runtime) {
  if (TweenSystem* system = runtime.GetSystem<TweenSystem>()) return *system;
  return *runtime.AddSystem(std::make_unique<TweenSystem>());
}

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
  if (!tween) return;
  if (stepping_)
    incoming_.push_back(std::move(tween));
  else
    tweens_.push_back(std::move(tween));
}

void TweenSystem::LateFrame(float deltaTime, float unscaledDeltaTime) {
  stepping_ = true;
  // By index: callbacks may add tweens (they wait in incoming_) or kill any tween.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* tween = tweens_[i].get();
    // A tween put into a sequence after it was added here is skipped, since its sequence drives it
    // and it would otherwise advance twice.
    if (!tween->IsActive() || tween->IsNested()) continue;
    if (!tween->LinkAlive()) {
      tween->KillSilently();
      continue;
    }
    if (!tween->IsPlaying()) continue;
    tween->Update(tween->unscaled ? unscaledDeltaTime : deltaTime);
  }
  stepping_ = false;
  // Entries may be erased only now that the walk is over. Waiting tweens join afterwards, so one
  // killed while it waited stays in the list, inactive, until the next Compact.
  Compact();
  for (auto& tween : incoming_) tweens_.push_back(std::move(tween));
  incoming_.clear();
}

void TweenSystem::Compact() {
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return !t->IsActive() || t->IsNested(); });
}

int TweenSystem::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  auto killMatching = [&](std::vector<std::shared_ptr<TweenCore>>& list) {
    // By index, and only over what is there now: completing one may start others.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
      TweenCore* tween = list[i].get();
      if (!tween->IsActive() || tween->IsNested() || tween->LinkTarget() != target) continue;
      // Kill can run onComplete and onKill, which may touch the target, so a tween whose target is
      // destroyed ends without callbacks.
      if (tween->LinkAlive())
        tween->Kill(complete);
      else
        tween->KillSilently();
      ++killed;
    }
  };
  killMatching(tweens_);
  killMatching(incoming_);
  // Erasing during LateFrame's walk would shift entries under its index, so in that case the walk
  // compacts when it ends.
  if (!stepping_) Compact();
  return killed;
}

int TweenSystem::KillAll(bool complete) {
  int killed = 0;
  for (auto* list : {&tweens_, &incoming_}) {
    const size_t count = list->size();
    for (size_t i = 0; i < count; ++i) {
      TweenCore* tween = (*list)[i].get();
      if (!tween->IsActive() || tween->IsNested()) continue;
      tween->Kill(complete);
      ++killed;
    }
  }
  if (!stepping_) Compact();
  return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
  // Paused tweens do not count. The null check matters because an unlinked tween also has a null
  // link target and would match.
  for (auto* list : {&tweens_, &incoming_})
    for (const auto& tween : *list)
      if (tween->IsPlaying() && !tween->IsNested() && target && tween->LinkTarget() == target && tween->LinkAlive())
        return true;
  return false;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (auto* list : {&tweens_, &incoming_})
    for (const auto& tween : *list)
      if (tween->IsActive() && !tween->IsNested()) ++n;
  return n;
}

int TweenSystem::PlayingCount() const {
  int n = 0;
  for (auto* list : {&tweens_, &incoming_})
    for (const auto& tween : *list)
      if (tween->IsPlaying() && !tween->IsNested()) ++n;
  return n;
}

}  // namespace engine
