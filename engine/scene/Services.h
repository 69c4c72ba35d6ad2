#pragma once
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// The runtime's registry of services: one provider per interface type. A lower layer declares
// an interface for what it needs from a layer above it (and documents what its callers do when
// no provider is present); the layer above provides it when it is created and withdraws it when
// it is destroyed. Lookups never create anything: an absent provider reads as null.
class Services {
 public:
  // Makes `provider` the one that answers for I, replacing any earlier provider.
  template <class I>
  void Provide(I* provider) {
    for (auto& entry : entries_)
      if (entry.first == std::type_index(typeid(I))) {
        entry.second = provider;
        return;
      }
    entries_.emplace_back(std::type_index(typeid(I)), provider);
  }

  // Withdraws `provider`; nothing happens when another provider has replaced it since.
  template <class I>
  void Withdraw(I* provider) {
    for (auto& entry : entries_)
      if (entry.first == std::type_index(typeid(I)) && entry.second == provider) entry.second = nullptr;
  }

  // The current provider of I, or null.
  template <class I>
  I* Get() const {
    for (const auto& entry : entries_)
      if (entry.first == std::type_index(typeid(I))) return static_cast<I*>(entry.second);
    return nullptr;
  }

 private:
  std::vector<std::pair<std::type_index, void*>> entries_;
};

}  // namespace engine
