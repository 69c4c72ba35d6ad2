#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A holder of callbacks. Handlers run in the order they were added; a handler may add or remove
// handlers (or clear the event) while it runs: removed ones are skipped, added ones run next time.
// Each handler is held by a shared pointer, so running one costs no copy of it (a removed one
// lives until it returns).
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler and returns an id for Remove.
  int Add(Handler handler) {
    int id = nextId_++;
    handlers_.push_back({id, handler ? std::make_shared<Handler>(std::move(handler)) : nullptr});
    return id;
  }
  // Replaces every handler with this one (the "each request replaces it" holders).
  int Set(Handler handler) {
    Clear();
    return Add(std::move(handler));
  }
  void Remove(int id) {
    for (auto& entry : handlers_)
      if (entry.id == id) entry.fn.reset();
    Compact();
  }
  void Clear() {
    for (auto& entry : handlers_) entry.fn.reset();
    Compact();
  }
  bool Empty() const {
    for (const auto& entry : handlers_)
      if (entry.fn) return false;
    return true;
  }
  explicit operator bool() const { return !Empty(); }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& entry : handlers_)
      if (entry.fn) ++n;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!handlers_[i].fn) continue;
      const std::shared_ptr<Handler> fn = handlers_[i].fn;  // the handler may remove itself while running
      (*fn)(args...);
    }
    --depth_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Handler> fn;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> handlers_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
