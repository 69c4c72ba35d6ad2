/*
 * Opens an SDL window with an OpenGL ES context, builds one shader program and one triangle, and
 * proves that drawing works by reading pixels back. Open must succeed before Draw, and CheckPixels
 * must follow Draw while the frame is still in the framebuffer. Draw and CheckPixels take their
 * colours from the same byte tables, so what is drawn and what is expected change together. Fail
 * keeps the message for error() and returns false, which lets Open leave from any step.
 */
#include "GlScene.h"

#include <cstdio>
#include <cstdlib>

namespace web_smoke {
namespace {

// The clear colour and the triangle's, as bytes, so the read-back can compare them.
constexpr unsigned char kClear[3] = {51, 102, 204};
constexpr unsigned char kTriangle[3] = {255, 204, 0};

// GLSL ES 3.00 wants the version directive on the very first line, so the text starts right after
// the opening parenthesis.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

// Fragment shaders in GLSL ES have no default precision for floats, so leaving out the precision
// line would break the compile.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
uniform vec3 colour;
out vec4 fragColour;
void main() { fragColour = vec4(colour, 1.0); }
)";

// Returns 0, which is never a valid shader name, when the source does not compile. The log is then
// filled, cut to 511 characters, and the shader deleted.
GLuint Compile(GLenum kind, const char* source, std::string& log) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[512] = {};
    glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
    log = text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Compares red, green and blue and leaves alpha out. The margin of 2 absorbs rounding: an expected
// 204 accepts 202 to 206.
bool Near(const unsigned char* pixel, const unsigned char* expected) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(pixel[i] - expected[i]) > 2) return false;
  return true;
}

std::string Rgb(const unsigned char* p) {
  char text[32];
  std::snprintf(text, sizeof(text), "%d,%d,%d", p[0], p[1], p[2]);
  return text;
}

}  // namespace

GlScene::~GlScene() {
  // The context goes before the window it was made for. The null tests cover an Open that stopped
  // early.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

bool GlScene::Fail(const std::string& message) {
  error_ = message;
  return false;
}

bool GlScene::Open(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(std::string("SDL video: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ =
      SDL_CreateWindow("web-smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL);
  if (!window_) return Fail(std::string("window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return Fail(std::string("OpenGL ES 3.0 context: ") + SDL_GetError());
  // The attributes are only a request, so the version is read from the context itself, which SDL
  // has just made current. Epoxy gives 3.0 as 30.
  if (epoxy_gl_version() < 30) return Fail("the context is older than OpenGL ES 3.0: " + Describe());
  // The size in pixels can differ from the window size asked for; the viewport and the read-back
  // need pixels.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);

  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, log);
  if (!vertex) return Fail("vertex shader: " + log);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, log);
  if (!fragment) return Fail("fragment shader: " + log);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // The program keeps attached shaders alive, so this only marks them to go with it.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) return Fail("the shader program does not link");

  // In clip space the triangle covers the centre, reaching about 0.33 to each side at y = 0, and
  // stays clear of the corners. CheckPixels depends on both.
  const float corners[] = {-0.6f, -0.5f, 0.6f, -0.5f, 0.0f, 0.6f};
  glGenVertexArrays(1, &vertexArray_);
  // Bound before the attribute is set up, because the vertex array records that layout for Draw to
  // bring back.
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  return true;
}

void GlScene::Draw() {
  glViewport(0, 0, width_, height_);
  glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(program_);
  glUniform3f(glGetUniformLocation(program_, "colour"), kTriangle[0] / 255.0f, kTriangle[1] / 255.0f,
              kTriangle[2] / 255.0f);
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool GlScene::CheckPixels(std::string& detail) {
  unsigned char corner[4] = {}, middle[4] = {};
  // GL counts rows from the bottom, so this pixel is near the lower left corner.
  glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  glReadPixels(width_ / 2, height_ / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
  // GL keeps an error until it is asked for, so a fault left by Open or Draw also fails the check.
  const GLenum error = glGetError();
  detail = "corner=" + Rgb(corner) + " middle=" + Rgb(middle) + " size=" + std::to_string(width_) + "x" +
           std::to_string(height_) + " " + Describe();
  return error == GL_NO_ERROR && Near(corner, kClear) && Near(middle, kTriangle);
}

std::string GlScene::Describe() const {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, and a std::string must not be built from that.
  return std::string("version=\"") + (version ? version : "?") + "\" renderer=\"" + (renderer ? renderer : "?") + "\"";
}

}  // namespace web_smoke
