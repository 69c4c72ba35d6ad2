#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// Plain state objects, at most one of each type: the values a class keeps for the whole world
// (registries, the static fields of the game's manager classes). Each is made with its default
// constructor on first use and destroyed with the store, in the reverse order of making. A type
// gets its slot number once per program; looking an object up is an index into a vector.
class StateStore {
 public:
  StateStore() = default;
  ~StateStore() { Clear(); }
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // The object of type T, made now when there is none.
  template <class T>
  T& Get() {
    const size_t slot = SlotOf<T>();
    if (slot < slots_.size() && slots_[slot]) return *static_cast<T*>(slots_[slot]);
    return *static_cast<T*>(Make(slot, new T(), [](void* object) { delete static_cast<T*>(object); }));
  }
  // The object of type T, or null when none has been made.
  template <class T>
  T* Find() const {
    const size_t slot = SlotOf<T>();
    return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
  }

  // Destroys every object, the last made first. An object made while others are destroyed (a
  // destructor that reaches another state) is destroyed too.
  void Clear();

 private:
  struct Made {
    size_t slot;
    void* object;
    void (*destroy)(void*);
  };
  static size_t NextSlot();
  template <class T>
  static size_t SlotOf() {
    // The type's number, given once per program; never changes afterwards.
    static const size_t slot = NextSlot();
    return slot;
  }
  void* Make(size_t slot, void* object, void (*destroy)(void*));

  std::vector<void*> slots_;
  std::vector<Made> made_;
};

}  // namespace engine
