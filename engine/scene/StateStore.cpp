#include "engine/scene/StateStore.h"

#include <atomic>

namespace engine {

size_t StateStore::NextSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

void* StateStore::Make(size_t slot, void* object, void (*destroy)(void*)) {
  if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
  slots_[slot] = object;
  made_.push_back({slot, object, destroy});
  return object;
}

void StateStore::Clear() {
  while (!made_.empty()) {
    const Made last = made_.back();
    made_.pop_back();
    // Out of the slot first, so the destructor never sees its own object half gone.
    slots_[last.slot] = nullptr;
    last.destroy(last.object);
  }
}

}  // namespace engine
