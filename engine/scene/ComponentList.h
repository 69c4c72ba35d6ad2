#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// Components kept in creation order (each component's sequence number), for the frame loop's
// passes: one list per hook holds the running components that have that hook. Removal leaves an
// empty slot (compacted between passes); adding during a pass inserts at the component's place,
// so a component enabled during a pass runs in it only if it comes after the one running.
class ComponentList {
 public:
  void Add(Component* component);
  void Remove(const Component* component);
  bool Contains(const Component* component) const;
  std::size_t Size() const { return entries_.size() - holes_; }

  // Calls fn on every component of the list, in order, including those added during the pass
  // after the current one, skipping those removed.
  // Passes do not nest.
  template <class Fn>
  void ForEach(Fn&& fn) {
    inPass_ = true;
    for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_)
      if (Component* c = entries_[cursor_].component) fn(c);
    inPass_ = false;
    if (holes_ > 0 && holes_ * 4 >= entries_.size()) Compact();
  }

  // Drops empty slots (not during a pass).
  void Compact();

 private:
  struct Entry {
    uint64_t order;
    Component* component;
  };
  std::size_t LowerBound(uint64_t order) const;

  std::vector<Entry> entries_;
  std::size_t holes_ = 0;
  std::size_t cursor_ = 0;
  bool inPass_ = false;
};

}  // namespace engine
