// Frame time and draw calls of a 480 × 800 frame of 300 lit objects in 60 materials, drawn one by
// one and then through static batches. Runs in a hidden window (a private Xvfb when there is no
// display); on llvmpipe the GPU work is on the CPU, so each frame ends with glFinish. Counts the
// engine's allocations per steady frame (the driver's own are not counted).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/support/CountingAllocator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "tests/engine/render/frames/GlTestWindow.h"

namespace {

using namespace engine;

// The window is opened on the first call and shared by all the benchmarks here. A failure is kept
// as well: the reason is printed once, and each later call returns null without trying again.
engine::Window* BenchWindow() {
  static std::unique_ptr<engine::Window> window = [] {
    std::string why;
    auto w = testgl::OpenWindow(&why);
    if (!w) fprintf(stderr, "render benchmark skipped: %s\n", why.c_str());
    return w;
  }();
  return window.get();
}

// Builds the scene under one root: a road, grass and 300 objects in 60 materials along it.
GameObject* BuildCity() {
  // The render settings are static and outlive a Runtime, so they are reset before each scene;
  // otherwise one benchmark's settings would carry into the next.
  RenderSettings::Reset();
  RenderSettings::skybox = Material::Create("Skybox/Gradient");
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vec3(0, 24, -10.4f));
  cam->transform().SetEulerAngles(Vec3(18, 0, 0));
  cam->AddComponent<Camera>()->farClipPlane = 1000.0f;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles(Vec3(50, 35, 0));
  sun->AddComponent<Light>();

  GameObject* root = GameObject::Create("City");
  auto ground = Material::Create("Lit/VertexColor");
  auto addShape = [&](std::shared_ptr<Mesh> mesh, Vec3 p, std::shared_ptr<Material> m) {
    GameObject* go = GameObject::Create(mesh->name, root);
    go->transform().SetPosition(p);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(m));
  };
  addShape(MeshBuilder::Plane(1200, 1200, 1, 1, Color::Hex(0x79CF57)), Vec3(0, 0, 500), ground);
  // The road is 0.1 thick and centred at y = 0.05, so its top lies 0.1 above the grass and the two
  // surfaces do not fight for depth.
  addShape(MeshBuilder::Box(Vec3(40, 0.1f, 1200), Color::Hex(0x55606E)), Vec3(0, 0.05f, 500), ground);

  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < 60; ++i) {
    auto m = Material::Create("Lit/VertexColor");
    // 37, 11 and 23 share no factor with 60, so each channel takes 60 different values from 0.5 up
    // to just below 1 and no two materials have the same colour. For i = 1 the channels are about
    // 0.81, 0.59 and 0.69.
    m->SetColor("_Color", Color(0.5f + 0.5f * ((i * 37) % 60) / 60.0f, 0.5f + 0.5f * ((i * 11) % 60) / 60.0f,
                                0.5f + 0.5f * ((i * 23) % 60) / 60.0f));
    materials.push_back(m);
  }
  const std::shared_ptr<Mesh> shapes[] = {
      MeshBuilder::Box(Vec3(6, 8, 6), Color::Hex(0xF4F4F4)), MeshBuilder::Icosphere(3.0f, 1, Color::Hex(0xFFC93C)),
      MeshBuilder::Cylinder(2, 2, 8, 10, Color::Hex(0x3FB6E8)), MeshBuilder::Cone(3, 8, 8, Color::Hex(0x38C95A)),
      MeshBuilder::RoundedBox(Vec3(8, 4, 5), 1.0f, 2, Color::Hex(0xE84A4A))};
  // Even objects go left and odd ones right, ten to a row, with x from 26 to 66 on either side and
  // rows 12 apart. For i = 13, x = 26 + (6 % 5) * 10 = 36 and z = 10 + 12 = 22. As 60 is a
  // multiple of 5, each material is used by five objects that all share one mesh.
  for (int i = 0; i < 300; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * (26.0f + static_cast<float>((i / 2) % 5) * 10.0f);
    const float z = 10.0f + static_cast<float>(i / 10) * 12.0f;
    addShape(shapes[i % 5], Vec3(x, 4.0f, z), materials[static_cast<size_t>(i % 60)]);
  }
  return root;
}

void RenderFrames(benchmark::State& state, bool batched, int samples = 0) {
  engine::Window* window = BenchWindow();
  if (!window) {
    state.SkipWithError("no display for the render benchmark");
    return;
  }
  // The runtime is local while the window is static, so the renderer is destroyed while the window
  // that its size callback points to still exists.
  Runtime runtime;
  auto* renderer = runtime.AddSystem(std::make_unique<Renderer>([window] { return window->DrawableSize(); }));
  GameObject* city = BuildCity();
  // Combining needs the finished city, and it comes before the warm-up frames so that its cost
  // stays out of the timing and the allocation count.
  if (batched) StaticBatching::Combine(city);
  renderer->SetAntialiasing(samples);
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);  // uploads and shader compiles
  const long long allocationsBefore = benchsupport::allocations.load();
  for (auto _ : state) {
    runtime.Frame(1.0f / 60.0f);
    glFinish();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(benchsupport::allocations.load() - allocationsBefore) /
                                       static_cast<double>(state.iterations());
  // These figures describe the last frame only. The draw calls and triangles suit a scene that
  // does not change, but submit_ms is a single sample, not an average over the run.
  const FrameStats stats = renderer->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["submit_ms"] = stats.renderMs;
}

void BM_Frame300Objects(benchmark::State& state) {
  RenderFrames(state, false);
}
void BM_Frame300ObjectsStaticBatched(benchmark::State& state) {
  RenderFrames(state, true);
}
// Same batched scene with 4 samples, where the other two pass 0, so the difference from the plain
// batched run is the cost of antialiasing.
void BM_Frame300ObjectsStaticBatchedMsaa4(benchmark::State& state) {
  RenderFrames(state, true, 4);
}

BENCHMARK(BM_Frame300Objects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame300ObjectsStaticBatched)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame300ObjectsStaticBatchedMsaa4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
