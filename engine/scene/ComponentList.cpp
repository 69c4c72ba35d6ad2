/*
 * Keeps components sorted by creation order, so lookups are binary searches; a removed entry keeps
 * its order number in its empty slot, which leaves the sorting intact.
 */
#include "engine/scene/ComponentList.h"

#include <algorithm>

#include "engine/scene/Component.h"

namespace engine {

size_t ComponentList::LowerBound(uint64_t order) const {
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), order, [](const Entry& e, uint64_t o) { return e.order < o; });
  return static_cast<size_t>(it - entries_.begin());
}

void ComponentList::Add(Component* component) {
  const uint64_t order = component->order_;
  // Most components are added in creation order: the end.
  size_t i = !entries_.empty() && entries_.back().order < order ? entries_.size() : LowerBound(order);
  if (i < entries_.size() && entries_[i].order == order) {
    if (!entries_[i].component) --holes_;  // its own empty slot
    entries_[i].component = component;
    return;
  }
  // With orders 1, 5, 9 and 5 running at cursor 1, adding 3 inserts at 1 and moves the cursor to
  // 2, so 5 isn't run twice and 3 waits for the next pass; adding 7 inserts at 2 and is reached in
  // this one.
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), Entry{order, component});
  if (inPass_ && i <= cursor_) ++cursor_;  // the one running moved up a slot
}

void ComponentList::Remove(const Component* component) {
  const size_t i = LowerBound(component->order_);
  if (i >= entries_.size() || entries_[i].component != component) return;
  entries_[i].component = nullptr;
  ++holes_;
}

bool ComponentList::Contains(const Component* component) const {
  const size_t i = LowerBound(component->order_);
  return i < entries_.size() && entries_[i].component == component;
}

void ComponentList::Compact() {
  // Erasing during a pass would shift entries under the cursor.
  if (inPass_) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.component; });
  holes_ = 0;
}

}  // namespace engine
