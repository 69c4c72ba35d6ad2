#include "content/ContentRegistry.h"

#include <map>
#include <string>

namespace content {
namespace {
// The program's content families by name: filled while the program's statics are made, never
// changed afterwards.
std::map<std::string, void (*)()>& Entries() {
  static std::map<std::string, void (*)()> entries;
  return entries;
}
}  // namespace

Registrar::Registrar(const char* name, void (*registration)()) {
  Entries()[name] = registration;
}

void RegisterAll() {
  for (const auto& [name, registration] : Entries()) registration();
}

}  // namespace content
