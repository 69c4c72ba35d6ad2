// Cost of animating and skinning the kicking character for one frame: the Animation component
// advancing and blending its clips onto the 21 bones (with a cross-fade under way, the dearer case),
// the bone matrices the GPU skins with, and CPU skinning of every vertex for comparison.
#include <benchmark/benchmark.h>

#include "content/ContentRegistry.h"
#include "content/characters/Kicker.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/character/PlayerController.h"

namespace {

struct Kicker {
  engine::Runtime runtime;
  engine::GameObject* root = nullptr;
  engine::Animation* animation = nullptr;
  std::vector<engine::SkinnedMeshRenderer*> skins;

  Kicker() {
    content::RegisterAll();
    root = content::BuildKicker();
    runtime.Frame(1.0f / 60.0f);  // loads the skin
    animation = root->GetComponent<engine::Animation>();
    skins = root->GetComponentsInChildren<engine::SkinnedMeshRenderer>();
  }
  // Keeps a cross-fade running: every half second the next idle clip fades in over 0.3 s.
  void Step(int frame) {
    static const char* kClips[] = {"Idle", "Idle2", "Idle3", "faqiu"};
    if (frame % 30 == 0) animation->CrossFade(kClips[(frame / 30) % 4], 0.3f);
    animation->Advance(1.0f / 60.0f);
  }
  int Vertices() const {
    int n = 0;
    for (auto* s : skins) n += s->GetMesh()->VertexCount();
    return n;
  }
};

void BM_AnimateKicker(benchmark::State& state) {
  Kicker k;
  int frame = 0;
  for (auto _ : state) k.Step(frame++);
  state.counters["bones"] = 21;
}
BENCHMARK(BM_AnimateKicker);

void BM_KickerBoneMatrices(benchmark::State& state) {
  Kicker k;
  int frame = 0;
  for (auto _ : state) {
    k.Step(frame++);
    ++engine::Time::State().frameCount;  // the matrices are made once a frame
    for (auto* s : k.skins) benchmark::DoNotOptimize(s->BoneMatrices().data());
  }
  state.counters["skins"] = static_cast<double>(k.skins.size());
}
BENCHMARK(BM_KickerBoneMatrices);

void BM_KickerCpuSkinning(benchmark::State& state) {
  Kicker k;
  int frame = 0;
  std::vector<engine::Vec3> out;
  for (auto _ : state) {
    k.Step(frame++);
    ++engine::Time::State().frameCount;
    for (auto* s : k.skins) {
      s->ComputeSkinnedPositions(out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["vertices"] = k.Vertices();
}
BENCHMARK(BM_KickerCpuSkinning);

}  // namespace
