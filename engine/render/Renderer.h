#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/RuntimeSystem.h"

namespace engine {

class SpriteBatch;
class GlBackend;
class Camera;
class Projector;
class RenderComponent;
struct DrawItem;

// Counters of the last rendered frame.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int culled = 0;         // renderers skipped by the frustum or a layer cull distance
  double renderMs = 0.0;  // CPU time of the Render hook (submission, glFinish not included)
  double frameMs = 0.0;   // wall time from the previous Render to this one
};

// What an overlay draw callback gets: a sprite batch already begun over the whole screen in
// pixels (origin top left), and the screen size.
struct OverlayContext {
  SpriteBatch& batch;
  glm::ivec2 pixels;
};

// The render system: each frame draws every enabled camera (cameras with a target texture first,
// then the rest, each group by depth), then the overlays (the interface) in their order. Needs a
// current OpenGL ES 3 context (made by the window); headless runs have no Renderer at all.
// Frames are drawn into an offscreen target and copied to the window, so the last frame can be
// read back (screenshots) at any time until the next Render.
// Per camera: renderers are culled (static batches part by part), then the opaque draws go front
// to back, the skybox after them (only where nothing opaque was drawn), then the transparent
// draws back to front. The lists are kept between frames: a steady frame allocates nothing.
class Renderer : public RuntimeSystem {
 public:
  // `drawableSize` reports the window's drawable size in pixels each frame.
  explicit Renderer(std::function<glm::ivec2()> drawableSize);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render() override;

  // Writes the last rendered frame as a PNG (RGB, 8 bits a channel). False with a log line when
  // there is no frame yet or the file cannot be written.
  bool SaveScreenshot(const std::string& pngPath);
  // The last frame as RGBA8 rows from the top; false when there is none.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  FrameStats LastFrameStats() const { return stats_; }
  // Multisample antialiasing of the frame: 4 smooths the edges of the low-poly shapes; 0 (the
  // default) is off. Costs fragment work, which is CPU time on a software renderer.
  void SetAntialiasing(int samples);

  using OverlayDraw = std::function<void(OverlayContext&)>;
  // Adds a callback drawn after the cameras, lower order first; returns an id for RemoveOverlay.
  int AddOverlay(OverlayDraw draw, int order = 0);
  void RemoveOverlay(int id);

  // The GL info strings (vendor, renderer, version), for logs and device facts.
  std::string DeviceDescription() const;

 private:
  struct Overlay {
    int id;
    int order;
    std::shared_ptr<const OverlayDraw> draw;
  };
  struct Draw;
  void RenderCamera(Camera& cam, glm::ivec2 target, FrameStats& stats);
  std::function<glm::ivec2()> drawableSize_;
  std::unique_ptr<GlBackend> gl_;
  std::unique_ptr<SpriteBatch> overlayBatch_;
  std::vector<Overlay> overlays_;
  int nextOverlayId_ = 1;
  // Kept between frames.
  std::vector<Camera*> cameras_;
  std::vector<RenderComponent*> renderers_;
  std::vector<Projector*> projectors_;
  std::vector<Draw> draws_;
  std::vector<DrawItem> items_;
  std::vector<Overlay> overlaysNow_;   // this frame's, as they were
  std::vector<Camera*> overOverlays_;  // this frame's cameras drawn among the overlays
  FrameStats stats_;
  double lastRenderTime_ = -1.0;
  bool hasFrame_ = false;
  int glErrorsLogged_ = 0;
};

}  // namespace engine
