#pragma once
#include <algorithm>
#include <vector>

#include "engine/scene/RuntimeState.h"

namespace engine {

// Every live instance of a render component type in the current runtime, in creation order;
// Active() keeps those that are enabled in an active object. Internal to the render module.
template <class T>
class InstanceRegistry {
 public:
  static void Add(T* item) { Items().push_back(item); }
  static void Remove(T* item) { std::erase(Items(), item); }
  static std::vector<T*> Active() {
    std::vector<T*> out;
    Active(out);
    return out;
  }
  static void Active(std::vector<T*>& out) {
    out.clear();
    for (T* item : Items())
      if (item->IsActiveAndEnabled()) out.push_back(item);
  }
  static std::vector<T*>& Items() { return RuntimeState<List>().items; }

 private:
  struct List {
    std::vector<T*> items;
  };
};

}  // namespace engine
