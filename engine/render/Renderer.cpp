#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/ViewCull.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// One draw in a camera's list.
struct Renderer::Draw {
  DrawItem item;
  const Shader* shader;
  size_t subShader;
  int queue;
  float distance;  // squared, camera to bounds centre
  int layer;
  Bounds bounds;
  uint32_t bucket = 0;  // opaque: the distance band (front to back between bands)
  uint32_t index = 0;   // place in the list as collected (ties keep it)
};

namespace {

// Opaque draws go front to back by bands of this many metres, and by shader and material within
// a band, so that nearer draws hide what is behind them and draws of one state follow each other.
constexpr float kOpaqueBand = 4.0f;

}  // namespace

namespace {}  // namespace

Renderer::Renderer(std::function<glm::ivec2()> drawableSize)
    : drawableSize_(std::move(drawableSize)), gl_(std::make_unique<GlBackend>()) {
  overlayBatch_ = std::make_unique<SpriteBatch>(*gl_);
}

Renderer::~Renderer() {
  overlayBatch_.reset();
  gl_.reset();
}

int Renderer::AddOverlay(OverlayDraw draw, int order) {
  const int id = nextOverlayId_++;
  overlays_.push_back({id, order, std::make_shared<const OverlayDraw>(std::move(draw))});
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return id;
}

void Renderer::SetAntialiasing(int samples) {
  gl_->SetSamples(std::max(0, samples));
}

void Renderer::RemoveOverlay(int id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

std::string Renderer::DeviceDescription() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

namespace {

void FillLighting(EngineUniforms& u) {
  if (Light* sun = RenderSettings::ActiveSun()) {
    u.lightDirection = -glm::normalize(sun->Direction());
    u.lightColor = Vec3(sun->color.ToVec4()) * sun->intensity;
  } else {
    u.lightDirection = Vec3(0, 1, 0);
    u.lightColor = Vec3(0.0f);
  }
  const float k = RenderSettings::ambientIntensity;
  u.ambientSky = Vec3(RenderSettings::ambientSkyColor.Get().ToVec4()) * k;
  u.ambientEquator = Vec3(RenderSettings::ambientEquatorColor.Get().ToVec4()) * k;
  u.ambientGround = Vec3(RenderSettings::ambientGroundColor.Get().ToVec4()) * k;
  u.fogColor = Vec3(RenderSettings::fogColor.Get().ToVec4());
  u.fogParams = Vec3(RenderSettings::fogStartDistance.Get(), RenderSettings::fogEndDistance.Get(),
                     RenderSettings::fog ? 1.0f : 0.0f);
}

}  // namespace

// Draws one camera into the bound target. Returns draw calls and triangles through stats.
void Renderer::RenderCamera(Camera& cam, glm::ivec2 target, FrameStats& stats) {
  GlBackend& gl = *gl_;
  const int vx = static_cast<int>(cam.rect.x * target.x), vy = static_cast<int>(cam.rect.y * target.y);
  const int vw = std::max(1, static_cast<int>(cam.rect.width * target.x + 0.5f));
  const int vh = std::max(1, static_cast<int>(cam.rect.height * target.y + 0.5f));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  EngineUniforms u;
  u.view = cam.WorldToCameraMatrix();
  u.projection = cam.ProjectionMatrix();
  u.cameraPosition = cam.transform().Position();
  u.time = static_cast<float>(Time::TimeSinceStart());
  FillLighting(u);

  const bool replacing = cam.ReplacementShader() != nullptr;
  std::shared_ptr<Material> sky = RenderSettings::skybox;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const Color c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  const Vec3 eye = u.cameraPosition;
  // Bent world (WorldBend): boxes are tested stretched down by the drop at their distance.
  const ViewCull view(u.projection * u.view, eye, cam.transform().Forward(), WorldBend::Strength() > 0.0f,
                      cam.layerCullDistances);
  std::vector<Draw>& draws = draws_;
  std::vector<DrawItem>& items = items_;
  draws.clear();
  for (RenderComponent* r : renderers_) {
    if (r->IsStaticBatched() || !r->HasGeometry()) continue;
    const int layer = r->gameObject().Layer();
    if (!(cam.cullingMask & (1u << layer))) continue;
    const Bounds b = view.Stretched(r->WorldBounds());
    if (!r->AlwaysVisible() && (!view.InFrustum(b) || !view.WithinDistance(b, layer))) {
      ++stats.culled;
      continue;
    }
    items.clear();
    r->CollectDraws(items, view);
    const Vec3 d = b.center - eye;
    for (const DrawItem& item : items) {
      const Shader* shader = item.material->GetShader().get();
      if (!shader) continue;
      size_t sub = 0;
      if (replacing) {
        const Shader& rep = *cam.ReplacementShader();
        if (cam.ReplacementTag().empty()) {
          shader = &rep;
        } else {
          const SubShader* match = rep.FindSubShader(cam.ReplacementTag(), shader->Tag(cam.ReplacementTag()));
          if (!match) continue;
          shader = &rep;
          sub = static_cast<size_t>(match - rep.SubShaders().data());
        }
      }
      draws.push_back({item, shader, sub, replacing ? RenderQueue::Geometry : item.material->RenderQueueValue(),
                       glm::dot(d, d), layer, b});
    }
  }
  // Sorted in place (no allocation): queue first; opaque draws by distance band, shader, material
  // and distance; transparent ones back to front; ties keep the order collected.
  for (size_t i = 0; i < draws.size(); ++i) {
    Draw& d = draws[i];
    d.index = static_cast<uint32_t>(i);
    d.bucket = d.queue <= RenderQueue::OpaqueLast ? static_cast<uint32_t>(std::sqrt(d.distance) / kOpaqueBand) : 0u;
  }
  std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue <= RenderQueue::OpaqueLast) {
      if (a.bucket != b.bucket) return a.bucket < b.bucket;
      if (a.shader != b.shader) return a.shader->SortId() < b.shader->SortId();
      if (a.item.material != b.item.material) return a.item.material->SortId() < b.item.material->SortId();
      if (a.distance != b.distance) return a.distance < b.distance;
    } else if (a.distance != b.distance) {
      return a.distance > b.distance;
    }
    return a.index < b.index;
  });

  auto drawOne = [&](const DrawItem& item, const Shader& shader, size_t sub, const Material* values,
                     const Material* stateOverrides, const EngineUniforms& base) {
    const bool skinned = item.bones != nullptr;
    GlProgram* program = gl.Program(shader, sub, skinned);
    if (!program) return;
    GlMesh* mesh = gl.PrepareMesh(*item.mesh);
    if (!mesh) return;
    EngineUniforms eu = base;
    eu.model = skinned ? Mat4(1.0f) : item.model;
    eu.bones = item.bones;
    gl.ApplyState(shader.SubShaders()[sub].state, stateOverrides);
    gl.BindUniforms(*program, eu, values);
    stats.triangles += gl.DrawMesh(*mesh, item.indexStart, item.indexCount);
    ++stats.drawCalls;
  };

  // The part of the viewport a projector's volume covers, as a scissor box (the whole viewport
  // when the volume reaches behind the camera): a receiver drawn again for a small shadow fills
  // only those pixels. False when the volume is off screen.
  const Mat4 cameraVp = u.projection * u.view;
  auto projectorScissor = [&](const Mat4& projectorVp, glm::ivec4& box) {
    box = {vx, vy, vw, vh};
    const Mat4 toWorld = glm::inverse(projectorVp);
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
      Vec4 corner = toWorld * Vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
      corner /= corner.w;
      const Vec4 clip = cameraVp * corner;
      if (clip.w <= 1e-4f) return true;  // reaches behind the camera: no box
      const Vec2 ndc = Vec2(clip) / clip.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
    // Bent world: receivers are drawn lower than their flat place, so the box reaches down.
    if (view.Bent()) lo.y = -1.0f;
    lo = glm::clamp(lo, Vec2(-1.0f), Vec2(1.0f));
    hi = glm::clamp(hi, Vec2(-1.0f), Vec2(1.0f));
    if (lo.x >= hi.x || lo.y >= hi.y) return false;
    const int x0 = vx + static_cast<int>((lo.x * 0.5f + 0.5f) * static_cast<float>(vw)) - 1;
    const int y0 = vy + static_cast<int>((lo.y * 0.5f + 0.5f) * static_cast<float>(vh)) - 1;
    const int x1 = vx + static_cast<int>((hi.x * 0.5f + 0.5f) * static_cast<float>(vw)) + 2;
    const int y1 = vy + static_cast<int>((hi.y * 0.5f + 0.5f) * static_cast<float>(vh)) + 2;
    box = {std::max(vx, x0), std::max(vy, y0), std::min(vx + vw, x1) - std::max(vx, x0),
           std::min(vy + vh, y1) - std::max(vy, y0)};
    return box.z > 0 && box.w > 0;
  };

  // Projectors draw over the opaque receivers once the opaque queues are done.
  auto drawProjectors = [&] {
    if (replacing) return;
    for (Projector* p : projectors_) {
      if (!p->material || !p->material->GetShader()) continue;
      const Mat4 vp = p->ViewProjectionMatrix();
      glm::ivec4 box;
      if (!projectorScissor(vp, box)) continue;
      glScissor(box.x, box.y, box.z, box.w);
      const Frustum reach(vp);
      EngineUniforms pu = u;
      pu.projector = p->TextureMatrix();
      pu.projectorClip = pu.projector;
      for (const Draw& d : draws) {
        if (d.queue > RenderQueue::OpaqueLast) break;
        if (p->ignoreLayers & (1u << d.layer)) continue;
        if (!reach.Intersects(d.bounds)) continue;
        drawOne(d.item, *p->material->GetShader(), 0, p->material.get(), p->material.get(), pu);
      }
    }
    glScissor(vx, vy, vw, vh);
  };

  // The skybox is drawn at the far plane after the opaque draws, so it is shaded only where
  // nothing opaque covers it.
  auto drawSky = [&] {
    if (cam.clearFlags != CameraClearFlags::Skybox || !sky || !sky->GetShader()) return;
    static std::shared_ptr<Mesh> cube = [] {
      auto m = std::make_shared<Mesh>("SkyCube");
      const float s = 1.0f;
      for (int i = 0; i < 8; ++i) m->positions.push_back(Vec3(i & 1 ? s : -s, i & 2 ? s : -s, i & 4 ? s : -s));
      m->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
      m->normals.assign(8, Vec3(0, 1, 0));
      m->RecalculateBounds();
      return m;
    }();
    if (GlProgram* p = gl.Program(*sky->GetShader(), 0, false)) {
      gl.ApplyState(sky->GetShader()->SubShaders()[0].state, sky.get());
      gl.BindUniforms(*p, u, sky.get());
      if (GlMesh* m = gl.PrepareMesh(*cube)) {
        stats.triangles += gl.DrawMesh(*m, 0, -1);
        ++stats.drawCalls;
      }
    }
  };

  bool opaqueDone = false;
  for (const Draw& d : draws) {
    if (!opaqueDone && d.queue > RenderQueue::OpaqueLast) {
      drawProjectors();
      drawSky();
      opaqueDone = true;
    }
    // A replacement shader draws with the object's material values but its own state.
    drawOne(d.item, *d.shader, d.subShader, d.item.material, replacing ? nullptr : d.item.material, u);
  }
  if (!opaqueDone) {
    drawProjectors();
    drawSky();
  }
  glDisable(GL_SCISSOR_TEST);
  ++stats.cameras;
}

void Renderer::Render() {
  const double start = NowMs();
  FrameStats stats;
  if (lastRenderTime_ >= 0.0) stats.frameMs = start - lastRenderTime_;
  lastRenderTime_ = start;

  const glm::ivec2 size = glm::max(drawableSize_ ? drawableSize_() : glm::ivec2(480, 800), glm::ivec2(1));
  Screen::SetSize(size.x, size.y);
  gl_->BindFrame(size);

  Camera::Active(cameras_);
  std::vector<Camera*>& cameras = cameras_;
  // Cameras with a target texture first, then by depth; ties keep their order. (Insertion sort:
  // stable without the buffer stable_sort allocates, and there are only a few cameras.)
  auto drawnEarlier = [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < cameras.size(); ++i)
    for (size_t j = i; j > 0 && drawnEarlier(cameras[j], cameras[j - 1]); --j) std::swap(cameras[j], cameras[j - 1]);
  // Cameras drawn among the overlays, in overlay order (then depth; insertion sort again).
  std::vector<Camera*>& overOverlays = overOverlays_;
  overOverlays.clear();
  for (Camera* c : cameras)
    if (c->overlayOrder && !c->targetTexture) overOverlays.push_back(c);
  std::erase_if(cameras, [](const Camera* c) { return c->overlayOrder && !c->targetTexture; });
  for (size_t i = 1; i < overOverlays.size(); ++i)
    for (size_t j = i; j > 0 && *overOverlays[j]->overlayOrder < *overOverlays[j - 1]->overlayOrder; --j)
      std::swap(overOverlays[j], overOverlays[j - 1]);
  RenderComponent::Active(renderers_);
  Projector::Active(projectors_);

  // Start from black unless the first camera on the screen clears all of it.
  const Camera* firstOnScreen = nullptr;
  for (const Camera* c : cameras)
    if (!c->targetTexture) {
      firstOnScreen = c;
      break;
    }
  const bool coversScreen = firstOnScreen && firstOnScreen->rect.x <= 0.0f && firstOnScreen->rect.y <= 0.0f &&
                            firstOnScreen->rect.width >= 1.0f && firstOnScreen->rect.height >= 1.0f &&
                            (firstOnScreen->clearFlags == CameraClearFlags::Skybox ||
                             firstOnScreen->clearFlags == CameraClearFlags::SolidColor);
  if (!coversScreen) {
    gl_->BindFrame(size);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* cam : cameras) {
    glm::ivec2 target = size;
    if (cam->targetTexture) {
      if (!gl_->BindRenderTarget(*cam->targetTexture)) continue;
      target = {cam->targetTexture->Width(), cam->targetTexture->Height()};
    } else {
      gl_->BindFrame(size);
    }
    RenderCamera(*cam, target, stats);
  }

  gl_->BindFrame(size);
  glViewport(0, 0, size.x, size.y);
  size_t nextOver = 0;
  // Draws the cameras due before an overlay of order `before` (all of them without a limit).
  auto drawOverOverlays = [&](std::optional<int> before) {
    bool drew = false;
    for (; nextOver < overOverlays.size() && (!before || *overOverlays[nextOver]->overlayOrder < *before); ++nextOver) {
      RenderCamera(*overOverlays[nextOver], size, stats);
      drew = true;
    }
    if (drew) glViewport(0, 0, size.x, size.y);
    return drew;
  };
  if (!overlays_.empty()) {
    overlayBatch_->Begin(Vec2(size), size);
    OverlayContext ctx{*overlayBatch_, size};
    // This frame's overlays as they are now: a callback may add or remove overlays.
    overlaysNow_.assign(overlays_.begin(), overlays_.end());
    for (const Overlay& o : overlaysNow_) {
      if (nextOver < overOverlays.size() && *overOverlays[nextOver]->overlayOrder < o.order) {
        overlayBatch_->End();
        stats.drawCalls += overlayBatch_->DrawCalls();
        drawOverOverlays(o.order);
        overlayBatch_->Begin(Vec2(size), size);
      }
      (*o.draw)(ctx);
    }
    overlaysNow_.clear();
    overlayBatch_->End();
    stats.drawCalls += overlayBatch_->DrawCalls();
  }
  drawOverOverlays(std::nullopt);
  gl_->PresentFrame(size);
  hasFrame_ = true;
  // GL errors point at engine faults; report the first few rather than flood the log.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (glErrorsLogged_ < 5) {
      ++glErrorsLogged_;
      Log::Warn("OpenGL error 0x" + fmt::format("{:04X}", e) + " during frame " + std::to_string(Time::FrameCount()));
    }
  stats.renderMs = NowMs() - start;
  stats_ = stats;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!hasFrame_) return false;
  return gl_->ReadFrame(rgba, width, height);
}

bool Renderer::SaveScreenshot(const std::string& pngPath) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    Log::Warn("screenshot " + pngPath + ": no frame has been rendered yet");
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  if (!stbi_write_png(pngPath.c_str(), w, h, 3, rgb.data(), w * 3)) {
    Log::Error("screenshot: cannot write " + pngPath);
    return false;
  }
  Log::Info("screenshot written to " + pngPath);
  return true;
}

}  // namespace engine
