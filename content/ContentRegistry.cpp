#include "content/ContentRegistry.h"

#include <map>
#include <string>

namespace content {
namespace {
struct Entry {
  void (*registration)();
  bool done = false;
};
std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}
}  // namespace

Registrar::Registrar(const char* name, void (*registration)()) {
  Entries()[name] = Entry{registration};
}

void RegisterAll() {
  for (auto& [name, entry] : Entries()) {
    if (entry.done) continue;
    entry.done = true;
    entry.registration();
  }
}

}  // namespace content
