// Particles and trails simulate without a GL context, so game code runs the same headless.
#include <gtest/gtest.h>

#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/RuntimeTest.h"

namespace {

using namespace engine;

class ParticleTest : public RuntimeTest {
 protected:
  // With the rate at zero, particles come only from bursts or Emit, so tests can expect exact
  // counts. The fields are set after AddComponent and still take effect, as the system starts
  // later.
  ParticleSystem* Make(bool playOnAwake = true) {
    GameObject* go = GameObject::Create("Fx");
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = playOnAwake;
    p->randomSeed = 3;
    p->rateOverTime = 0.0f;
    return p;
  }
};

TEST_F(ParticleTest, BurstEmitsItsCountOncePerCycle) {
  ParticleSystem* p = Make();
  // A burst is its time, count, number of cycles and the interval between them.
  p->bursts.push_back({0.0f, 25, 1, 0.1f});
  p->startLifetime = 5.0f;
  p->duration = 1.0f;
  p->loop = false;
  Frames(1);
  EXPECT_EQ(p->ParticleCount(), 25);
  Frames(120);
  EXPECT_EQ(p->ParticleCount(), 25) << "a non-looping system bursts once";
  // Playing ends with the duration of 1 s, but the particles live 5 s, so the system is still
  // alive.
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->IsAlive());
}

TEST_F(ParticleTest, PlayOnAwakeStartsAgainWhenReactivated) {
  ParticleSystem* p = Make();
  p->loop = false;
  p->duration = 0.1f;
  p->bursts.push_back({0.0f, 5, 1, 0.1f});
  p->startLifetime = 0.05f;
  Frames(30);
  EXPECT_FALSE(p->IsAlive());
  p->gameObject().SetActive(false);
  p->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(p->ParticleCount(), 5);
  // The flag is read again at each activation, so turning it off now stops the next one from
  // replaying the burst.
  p->playOnAwake = false;
  Frames(30);
  p->gameObject().SetActive(false);
  p->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleTest, RepeatedBurstsAndLooping) {
  ParticleSystem* p = Make(false);
  p->bursts.push_back({0.0f, 4, 3, 0.1f});  // at 0, 0.1 and 0.2 s
  p->startLifetime = 10.0f;
  p->duration = 0.5f;
  p->loop = true;
  p->Play();
  // 0.45 s covers all three bursts (3 × 4 = 12) and stays short of the 0.5 s loop.
  p->Simulate(0.45f);
  EXPECT_EQ(p->ParticleCount(), 12);
  // Time reaches 0.55 s: the new cycle's burst at 0.5 has fired, its second at 0.6 has not. The 10
  // s lifetime keeps the earlier twelve.
  p->Simulate(0.1f);  // the next cycle's first burst
  EXPECT_EQ(p->ParticleCount(), 16);
}

TEST_F(ParticleTest, RateEmitsOverTimeAndParticlesDie) {
  ParticleSystem* p = Make(false);
  p->rateOverTime = 50.0f;
  p->startLifetime = 0.5f;
  p->duration = 10.0f;
  p->Play();
  for (int i = 0; i < 20; ++i) p->Simulate(0.01f);  // 0.2 s
  // 50 per second for 0.2 s is 10; one either way allows for rounding over the small steps.
  EXPECT_NEAR(p->ParticleCount(), 10, 1);
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  // Stopping ends emission only; the particles already out die by age, as 0.6 s exceeds their 0.5
  // s life.
  p->Simulate(0.6f);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleTest, StopWithClearAndMaxParticles) {
  ParticleSystem* p = Make(false);
  p->maxParticles = 8;
  // Emit works on a system that is not playing, and maxParticles cuts the 20 down to 8.
  p->Emit(20);
  EXPECT_EQ(p->ParticleCount(), 8);
  p->Play();
  // The second argument removes living particles at once; the first extends the stop to child
  // systems.
  p->Stop(true, true);
  EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleTest, GravityAndWorldSpace) {
  ParticleSystem* p = Make(false);
  p->simulationSpace = SimulationSpace::World;
  p->shape = ParticleShape::Point;
  // With no speed and a point shape, gravity is the only thing that moves the particle.
  p->startSpeed = 0.0f;
  p->gravityModifier = 1.0f;
  p->startLifetime = 10.0f;
  p->transform().SetPosition(Vec3(0, 10, 0));
  p->Emit(1);
  p->transform().SetPosition(Vec3(100, 10, 0));  // world-space particles stay behind
  p->Simulate(1.0f);
  ASSERT_EQ(p->ParticleCount(), 1);
  EXPECT_NEAR(p->Particles()[0].position.x, 0.0f, 1e-4f);
  // The whole second is one step with velocity updated before position, so the fall is 9.81 and
  // not the 4.905 of the exact formula. Splitting the step or swapping that order would change
  // this number.
  EXPECT_NEAR(p->Particles()[0].position.y, 10.0f - 9.81f, 1e-3f);
}

TEST_F(ParticleTest, ParticlesSpinByTheirAngularVelocity) {
  ParticleSystem* p = Make(false);
  p->startRotation = 10.0f;
  p->angularVelocity = 90.0f;
  p->startLifetime = 5.0f;
  p->Emit(1);
  p->Simulate(0.5f);
  // 10 + 90 × 0.5 = 55 degrees.
  EXPECT_FLOAT_EQ(p->Particles()[0].rotation, 55.0f);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
  ParticleSystem* parent = Make(false);
  auto* child = GameObject::Create("Child", &parent->gameObject())->AddComponent<ParticleSystem>();
  child->playOnAwake = false;
  Frames(1);
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  // False keeps the stop to the parent; without arguments it reaches the child too.
  parent->Stop(false);
  EXPECT_TRUE(child->IsPlaying());
  parent->Stop();
  EXPECT_FALSE(child->IsPlaying());
}

// Both systems get seed 3 from Make. The speed is a range so that the random numbers really affect
// the velocities compared.
TEST_F(ParticleTest, SameSeedSameParticles) {
  ParticleSystem* a = Make(false);
  ParticleSystem* b = Make(false);
  for (ParticleSystem* p : {a, b}) {
    p->startSpeed = MinMax(1, 5);
    p->Emit(5);
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
}

class TrailTest : public RuntimeTest {};

TEST_F(TrailTest, LaysPointsByDistanceAndDropsThemAfterItsTime) {
  GameObject* go = GameObject::Create("Trail");
  auto* t = go->AddComponent<TrailRenderer>();
  t->time = 0.1f;
  t->minVertexDistance = 0.5f;
  Frames(1);
  EXPECT_EQ(t->PositionCount(), 1);
  // A move of 0.2 is under the 0.5 minimum, so no point is added; the later move to z = 1 is far
  // enough. Points are indexed from oldest to newest.
  go->transform().SetPosition(Vec3(0, 0, 0.2f));
  t->Step(0.01f);
  EXPECT_EQ(t->PositionCount(), 1) << "closer than the minimum distance";
  go->transform().SetPosition(Vec3(0, 0, 1));
  t->Step(0.01f);
  EXPECT_EQ(t->PositionCount(), 2);
  EXPECT_EQ(t->GetPosition(1), Vec3(0, 0, 1));
  // Emission goes off first so the next step only ages the trail: 0.2 s is past its 0.1 s time,
  // and every point drops.
  t->emitting = false;
  t->Step(0.2f);
  EXPECT_EQ(t->PositionCount(), 0);
  EXPECT_FALSE(t->HasGeometry());
}

TEST_F(TrailTest, ZeroTimeShowsNothingAndClearEmpties) {
  GameObject* go = GameObject::Create("Trail");
  auto* t = go->AddComponent<TrailRenderer>();
  for (int i = 0; i < 5; ++i) {
    go->transform().SetPosition(Vec3(0, 0, static_cast<float>(i)));
    t->Step(0.01f);
  }
  // Each step is 1 unit from the last, so each lays a point, the first one included.
  EXPECT_EQ(t->PositionCount(), 5);
  t->Clear();
  EXPECT_EQ(t->PositionCount(), 0);
  // With zero time even a long move leaves no point.
  t->time = 0.0f;
  go->transform().SetPosition(Vec3(0, 0, 10));
  t->Step(0.01f);
  EXPECT_EQ(t->PositionCount(), 0);
}

TEST(GradientTest, ColourAndAlphaKeysAndCurves) {
  Gradient g;
  // These keys give the value first and the time second, while LinearCurve below takes time first.
  // Alpha reaches 0 at 0.5, separately from the colour keys, so it is 0.5 at 0.25.
  g.SetKeys({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  const Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.0f, 1e-5f);
  EXPECT_NEAR(g.Evaluate(0.25f).a, 0.5f, 1e-5f);
  // Without keys a gradient is white and a curve is 1, so an unset one changes nothing when
  // multiplied in.
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
  const LinearCurve c({{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}});
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 1.0f);
  // Past the last key the curve holds that key's value.
  EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 0.0f);
  EXPECT_FLOAT_EQ(LinearCurve().Evaluate(0.5f), 1.0f);
}

}  // namespace
