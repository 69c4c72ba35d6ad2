#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

namespace web_smoke {

// A window with an OpenGL ES 3.0 context (WebGL 2 in the browser) that clears to a colour and
// draws one triangle with a GLSL ES 3.00 shader, as the game's renderer does.
class GlScene {
 public:
  ~GlScene();

  // Opens the window and builds the shader; false with a message in error() when it cannot.
  bool Open(int width, int height);
  // Clears the canvas and draws the triangle.
  void Draw();
  // Checks the pixels of the last frame: the clear colour in a corner, the triangle's in the middle.
  bool CheckPixels(std::string& detail);
  // The context's version and renderer, as GL reports them.
  std::string Describe() const;
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& message);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint program_ = 0;
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::string error_;
};

}  // namespace web_smoke
