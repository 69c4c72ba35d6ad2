#pragma once

// Every family of content (scenes, templates, shared assets) registers itself with this, in its
// own file:
//
//   LONGSHOT_CONTENT(UICurveTemplate) {
//     engine::Resources::RegisterTemplate("UICurve", ...);
//   }
//
// and content::RegisterAll() runs every registration once, in name order. Programs and tests link
// the content library through the `content_all` target, which keeps every registration.
namespace content {

struct Registrar {
  Registrar(const char* name, void (*registration)());
};

// Runs every registration that has not run yet.
void RegisterAll();

}  // namespace content

#define LONGSHOT_CONTENT(name)                                                                \
  static void LongshotContent_##name();                                                       \
  static const ::content::Registrar longshotRegistrar_##name(#name, &LongshotContent_##name); \
  static void LongshotContent_##name()
