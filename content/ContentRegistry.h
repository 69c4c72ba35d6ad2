#pragma once

// Every family of content (scenes, templates, shared assets) registers itself with this, in its
// own file:
//
//   LONGSHOT_CONTENT(UICurveTemplate) {
//     engine::Resources::RegisterTemplate("UICurve", ...);
//   }
//
// and content::RegisterAll() runs every registration, in name order, into the current runtime:
// templates, shared assets, shaders and scenes belong to a runtime, so each runtime that needs
// the game's content (the program's one, a test's) registers it once it exists. A second call in
// the same runtime registers the same things again. Programs and tests link the content library
// through the `content_all` target, which keeps every registration.
namespace content {

struct Registrar {
  Registrar(const char* name, void (*registration)());
};

// Registers every content family into the current runtime.
void RegisterAll();

}  // namespace content

#define LONGSHOT_CONTENT(name)                                                                \
  static void LongshotContent_##name();                                                       \
  static const ::content::Registrar longshotRegistrar_##name(#name, &LongshotContent_##name); \
  static void LongshotContent_##name()
