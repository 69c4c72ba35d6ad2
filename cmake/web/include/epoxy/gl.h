// The WebAssembly build's stand-in for libepoxy's <epoxy/gl.h>. The browser's WebGL 2 is OpenGL
// ES 3.0, whose functions emscripten links directly, so no loader is needed: this gives the
// GLES 3 declarations and the epoxy queries the platform layer makes.
#pragma once

#include <GLES3/gl3.h>
#include <stdbool.h>

// The context's version as epoxy reports it (30 for "OpenGL ES 3.0 (WebGL 2.0 ...)"), 0 when the
// version text cannot be read.
static inline int epoxy_gl_version(void) {
  const char* text = (const char*)glGetString(GL_VERSION);
  if (!text) return 0;
  while (*text && (*text < '0' || *text > '9')) ++text;
  if (!text[0] || text[1] != '.' || text[2] < '0' || text[2] > '9') return 0;
  return (text[0] - '0') * 10 + (text[2] - '0');
}

// WebGL is always OpenGL ES.
static inline bool epoxy_is_desktop_gl(void) {
  return false;
}
