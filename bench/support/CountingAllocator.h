#pragma once
// Replaces the global allocation functions with ones that count every allocation, so a benchmark
// can report allocations per step. Include it in exactly one file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<long long> allocations{0};
}  // namespace benchsupport

// GCC cannot see that malloc and free pair up here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
