// Physics step cost: a scene like the game's (one ball with its trigger, 10 road pieces of boxes and
// triggers, 100 cars) and 120,000 steps of a lone sphere (the length of a kick's flight prediction).
// Reports heap allocations per step, through operator new and through Bullet's allocator.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace {
using benchsupport::allocations;

// std::aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up
// first: 100 bytes at alignment 16 gives 115 / 16 = 7 blocks, or 112 bytes. The memory goes back
// through plain std::free, which is why CountedAlignedFree needs no header or offset.
void* CountedAlignedAlloc(size_t size, int alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::aligned_alloc(
      static_cast<size_t>(alignment),
      (size + static_cast<size_t>(alignment) - 1) / static_cast<size_t>(alignment) * static_cast<size_t>(alignment));
}
void CountedAlignedFree(void* p) {
  std::free(p);
}
// malloc(0) may return null, which a caller could take for a failed allocation, so an empty
// request asks for one byte.
void* CountedAlloc(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void CountedFree(void* p) {
  std::free(p);
}
}  // namespace

namespace {

using namespace engine;

constexpr int kCarLayer = 8;
// Length of a road piece along z. Ten pieces end at 2444.5, beyond the z of 2300 at which
// KeepFlying relaunches the ball, so keep the two in step when changing either.
constexpr float kPieceLength = 244.45f;

// The static's initialiser runs once per process, however many scenes are built. From then on
// Bullet's allocations go into the shared counter that the benchmarks read before and after their
// steps.
void CountBulletAllocations() {
  static bool once = [] {
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    btAlignedAllocSetCustomAligned(&CountedAlignedAlloc, &CountedAlignedFree);
    return true;
  }();
  (void)once;
}

BoxCollider* AddBox(const char* name, Vec3 position, Vec3 size, GameObject* parent = nullptr, int layer = 0) {
  GameObject* object = GameObject::Create(name, parent);
  object->SetLayer(layer);
  object->transform().SetPosition(position);
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

struct GameScene {
  GameScene() {
    CountBulletAllocations();
    // Cars ignore layer 19, one of the two layers the ball flies on, and layer 0, where AddBox
    // puts the road boxes. Car bodies rest exactly on the floor's top at y = 0, so this also drops
    // the car and road pairs.
    Physics::IgnoreLayerCollision(19, kCarLayer);
    Physics::IgnoreLayerCollision(0, kCarLayer);
    for (int p = 0; p < 10; ++p) {
      const float z0 = static_cast<float>(p) * kPieceLength;
      GameObject* piece = GameObject::Create("Road");
      AddBox("Floor", Vec3(0, -0.5f, z0 + kPieceLength * 0.5f), Vec3(60, 1, kPieceLength), piece);
      for (int i = 0; i < 6; ++i) {  // houses, trees, lights by the road
        const float side = i % 2 ? 1.0f : -1.0f;
        AddBox("Roadside", Vec3(side * 40.0f, 4, z0 + 30.0f + 35.0f * static_cast<float>(i)), Vec3(8, 8, 8), piece);
      }
      for (int i = 0; i < 4; ++i) {  // coins, pads and boards
        auto* trigger =
            AddBox("Item", Vec3(static_cast<float>(i) * 6.0f - 9.0f, 0.5f, z0 + 50.0f * static_cast<float>(i + 1)),
                   Vec3(2, 1, 2), piece);
        trigger->SetTrigger(true);
      }
    }
    for (int c = 0; c < 100; ++c) {
      GameObject* car = GameObject::Create("Car");
      car->SetTag("Cars");
      // Five lanes from x = -16 to 16, with 24 between cars along z. The last car, c = 99, stands
      // at z = 2396, still on the road.
      car->transform().SetPosition(
          Vec3(static_cast<float>(c % 5) * 8.0f - 16.0f, 0, 20.0f + 24.0f * static_cast<float>(c)));
      // AddBox sets the position after parenting, through SetPosition, so the car's own position
      // is added here. The lift of 0.8 is half the body's height and puts its underside at the
      // car's y.
      AddBox("Body", car->transform().Position() + Vec3(0, 0.8f, 0), Vec3(2, 1.6f, 4.5f), car, kCarLayer);
    }
    GameObject* object = GameObject::Create("Ball");
    object->SetLayer(12);
    auto* shape = object->AddComponent<SphereCollider>();
    shape->SetRadius(0.2f);
    shape->SetSharedMaterial(std::make_shared<PhysicMaterial>(0.6f, 0.6f));  // it bounces down the road
    ball = object->AddComponent<Rigidbody>();
    ball->SetDetectionMode(CollisionDetectionMode::Continuous);
    ball->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // A ball that slows down must not fall asleep, or the steps measured would become cheaper than
    // those of a moving ball.
    ball->SetSleepingAllowed(false);
    ball->SetDrag(0.05f);
    GameObject* trigger = GameObject::Create("Ball_Trigger", object);
    auto* sphere = trigger->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetTrigger(true);
    Launch();
    world = &PhysicsWorld::Of(runtime);
  }

  // Kicks again from the tee whenever the ball has rolled out or come down to a crawl.
  void Launch() {
    ball->SetPosition(Vec3(0, 20.4f, 0));
    ball->SetVelocity(Vec3(1.5f, 35.0f, 70.0f));
    // The flights alternate layers: the first, with flights at 0, uses 19 and passes through the
    // cars, the second uses 12 and can hit them. This overrides the layer set in the constructor.
    ball->gameObject().SetLayer(flights++ % 2 ? 12 : 19);
  }
  void KeepFlying() {
    const Vec3 p = ball->Position();
    if (p.z > 2300.0f || glm::length(ball->Velocity()) < 2.0f) Launch();
  }

  Runtime runtime;
  PhysicsWorld* world = nullptr;
  Rigidbody* ball = nullptr;
  int flights = 0;
};

void BM_GameSceneStep(benchmark::State& state) {
  GameScene scene;
  // 500 untimed steps, ten simulated seconds, let the buffers grow and the contacts settle before
  // the allocation baseline is taken.
  for (int i = 0; i < 500; ++i) {
    scene.world->FixedStep(0.02f);
    scene.KeepFlying();
  }
  const long long before = allocations.load();
  long long steps = 0;
  for (auto _ : state) {
    scene.world->FixedStep(0.02f);
    scene.KeepFlying();
    ++steps;
  }
  // The count spans the whole loop, so anything KeepFlying allocates on a relaunch is included in
  // the average.
  state.counters["allocs/step"] = static_cast<double>(allocations.load() - before) / static_cast<double>(steps);
  state.counters["objects"] = scene.world->ObjectCount();
}
BENCHMARK(BM_GameSceneStep)->Unit(benchmark::kMicrosecond);

// The runtime's whole headless frame (1/60 s) with the same scene: loop, fixed steps, callbacks.
void BM_GameSceneFrame(benchmark::State& state) {
  GameScene scene;
  for (int i = 0; i < 500; ++i) {
    scene.runtime.Frame(1.0f / 60.0f);
    scene.KeepFlying();
  }
  for (auto _ : state) {
    scene.runtime.Frame(1.0f / 60.0f);
    scene.KeepFlying();
  }
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

// 120,000 steps of one sphere in an empty world.
void BM_LoneSphere120kSteps(benchmark::State& state) {
  CountBulletAllocations();
  Runtime runtime;
  GameObject* object = GameObject::Create("Ball");
  object->AddComponent<SphereCollider>()->SetRadius(0.2f);
  auto* ball = object->AddComponent<Rigidbody>();
  ball->SetDrag(0.1f);
  ball->SetSleepingAllowed(false);
  PhysicsWorld& world = PhysicsWorld::Of(runtime);
  long long allocated = 0, steps = 0;
  for (auto _ : state) {
    // Each iteration restarts from the same state, so every run of 120,000 steps, 2,400 simulated
    // seconds, follows the same launch. The reset is timed but stays outside the allocation count.
    ball->SetPosition(Vec3(0, 20.4f, 0));
    ball->SetVelocity(Vec3(0, 40, 80));
    const long long before = allocations.load();
    for (int i = 0; i < 120000; ++i) world.FixedStep(0.02f);
    allocated += allocations.load() - before;
    steps += 120000;
    benchmark::DoNotOptimize(ball->Position());
  }
  state.counters["allocs/step"] = static_cast<double>(allocated) / static_cast<double>(steps);
}
BENCHMARK(BM_LoneSphere120kSteps)->Unit(benchmark::kMillisecond);

}  // namespace
