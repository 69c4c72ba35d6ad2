/*
 * Simulates particles on the CPU and turns the live ones into a single quad mesh. Each frame
 * LateUpdate runs Simulate, which spends the elapsed time on emission through Emit and SpawnOne,
 * then moves, ages and removes particles. Particles stay in their simulation space until BuildMesh
 * writes world-space vertices, so the draw item needs no model matrix. CollectDraws rebuilds that
 * mesh at most once per frame number and lends out a pointer to it. The playback calls only set
 * flags, timers and the particle list; emission itself follows in the next Simulate.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() {
  mesh_.name = "Particles";
}

float ParticleSystem::RandomValue() {
  // Zero marks an unseeded generator, and xorshift could never leave that state. The seed is read
  // here only, so changing randomSeed after the first draw has no effect.
  if (rng_ == 0) {
    rng_ = randomSeed != 0 ? randomSeed : Random::NextUInt();
    if (rng_ == 0) rng_ = 0x9E3779B9u;
  }
  // xorshift32: cheap, and the sequence is ours so a seed repeats on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1.0 is
  // never returned.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnEnable() {
  // Starts on the first simulated frame, so settings made right after AddComponent apply.
  autoPlayPending_ = true;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

template <class Each>
void ParticleSystem::ForFamily(bool withChildren, Each each) {
  // Without children nothing is collected, so replaying a pooled effect allocates nothing.
  if (!withChildren) {
    each(this);
    return;
  }
  for (ParticleSystem* p : Family(true)) each(p);
}

void ParticleSystem::Play(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem* p) {
    p->autoPlayPending_ = false;
    // Resuming keeps the cycle time, the accumulator and the burst counts. A system already
    // playing is left alone too, so repeated calls do not restart it.
    if (p->paused_) {
      p->paused_ = false;
      return;
    }
    if (p->playing_) return;
    p->playing_ = true;
    p->time_ = 0.0f;
    p->emitAccumulator_ = 0.0f;
    p->burstFired_.assign(p->bursts.size(), 0);
    const MinMax& delay = p->startDelay;
    // A range of 0.5 to 1.5 with a random value of 0.25 waits 0.75 seconds. A constant or reversed
    // range uses min, and a negative delay becomes zero.
    p->delayLeft_ =
        std::max(0.0f, delay.max > delay.min ? delay.min + (delay.max - delay.min) * p->RandomValue() : delay.min);
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForFamily(withChildren, [clear](ParticleSystem* p) {
    // Dropping the pending flag lets a Stop before the first simulated frame cancel playOnAwake.
    p->autoPlayPending_ = false;
    p->playing_ = false;
    p->paused_ = false;
    if (clear) p->particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem* p) { p->particles_.clear(); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem* p) {
    // An idle, empty system is not marked paused, because the next Play would then only clear the
    // flag instead of starting emission.
    if (p->playing_ || !p->particles_.empty()) p->paused_ = true;
  });
}

// Works whether or not the system is playing; SpawnOne ignores whatever exceeds maxParticles.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Reserve(int count) {
  const size_t n = static_cast<size_t>(std::max(0, count > 0 ? count : maxParticles));
  particles_.reserve(n);
  // Four vertices and six indices per particle, matching BuildMesh: 1000 particles need 4000 and
  // 6000.
  mesh_.positions.reserve(n * 4);
  mesh_.normals.reserve(n * 4);
  mesh_.colors.reserve(n * 4);
  mesh_.uv0.reserve(n * 4);
  mesh_.uv1.reserve(n * 4);
  mesh_.indices.reserve(n * 6);
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // Draws a random number even for a constant, so turning a constant into a range does not shift
  // the later values of a seeded sequence.
  auto pick = [this](const MinMax& v) { return v.min + (v.max - v.min) * RandomValue(); };
  Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  switch (shape) {
    case ParticleShape::Point: {
      // Any direction.
      const float z = RandomValue() * 2.0f - 1.0f, a = RandomValue() * 2.0f * kPi;
      // An even z with an even angle spreads directions evenly over the sphere; the max keeps
      // rounding from giving sqrt a negative number.
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = Vec3(r * std::cos(a), r * std::sin(a), z);
      break;
    }
    case ParticleShape::Cone: {
      const float a = RandomValue() * 2.0f * kPi;
      // The square root spreads points evenly by area: a random 0.25 gives radius 0.5, the circle
      // holding a quarter of the disc.
      const float radial = std::sqrt(RandomValue());
      const Vec3 base(std::cos(a) * radial, std::sin(a) * radial, 0.0f);
      pos = base * shapeRadius;
      // The tangent grows without bound towards 90 degrees, hence the clamp. The lean grows with
      // distance from the axis: the centre fires straight along +z, the rim at the full
      // shapeAngle.
      const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
      dir = glm::normalize(Vec3(base.x * spread, base.y * spread, 1.0f));
      if (emitFromVolume) pos += dir * (RandomValue() * shapeRadius);
      break;
    }
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      const float z = RandomValue() * 2.0f - 1.0f, a = RandomValue() * 2.0f * kPi;
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = Vec3(r * std::cos(a), r * std::sin(a), shape == ParticleShape::Hemisphere ? std::abs(z) : z);
      // The cube root fills the volume evenly: a random 0.125 gives half the radius, which
      // encloses an eighth of the sphere.
      pos = dir * shapeRadius * (emitFromVolume ? std::cbrt(RandomValue()) : 1.0f);
      break;
    }
    case ParticleShape::Box:
      pos = (Vec3(RandomValue(), RandomValue(), RandomValue()) - Vec3(0.5f)) * shapeBoxSize;
      dir = Vec3(0, 0, 1);
      break;
    case ParticleShape::Circle: {
      const float a = RandomValue() * 2.0f * kPi;
      dir = Vec3(std::cos(a), std::sin(a), 0.0f);
      pos = dir * shapeRadius * (emitFromVolume ? std::sqrt(RandomValue()) : 1.0f);
      break;
    }
  }
  Particle p;
  p.velocity = dir * pick(startSpeed);
  p.position = pos;
  // World particles are converted once, at birth, so moving the emitter later does not drag them
  // along. Local ones follow it because BuildMesh converts them each time.
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // Must stay above zero, as BuildMesh divides the age by it.
  p.lifetime = std::max(1e-3f, pick(startLifetime));
  p.size = pick(startSize);
  p.rotation = pick(startRotation);
  p.spin = pick(angularVelocity);
  p.color = Color::Lerp(startColor, startColorMax, RandomValue());
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // Children are left out because each system sets its own pending flag in OnEnable.
    if (playOnAwake && !playing_) Play(false);
  }
  if (paused_ || dt <= 0.0f) return;
  if (playing_) {
    float emitTime = dt;
    if (delayLeft_ > 0.0f) {
      // The delay uses up part of the frame: with 0.01 left and a dt of 0.016, 0.006 seconds
      // remain for emission.
      const float used = std::min(delayLeft_, dt);
      delayLeft_ -= used;
      emitTime = dt - used;
    }
    const float dur = std::max(duration, 1e-3f);
    while (emitTime > 0.0f && playing_) {
      // Splits the frame at the end of a cycle: at time 0.95 of 1 with 0.1 to spend, 0.05 finishes
      // this cycle and 0.05 opens the next. The lower limit guarantees progress.
      const float step = std::min(emitTime, std::max(1e-4f, dur - time_));
      const float t1 = time_ + step;
      // Carries fractions between steps: at rate 10 and steps of 0.016, each adds 0.16, so the
      // seventh reaches 1.12, emits one and keeps 0.12.
      emitAccumulator_ += rateOverTime * step;
      const int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
      for (size_t i = 0; i < bursts.size(); ++i) {
        const Burst& b = bursts[i];
        // Bursts may be added while playing; the new ones start with a count of zero.
        if (burstFired_.size() < bursts.size()) burstFired_.resize(bursts.size(), 0);
        // Burst repeats due by the end of this step.
        while (b.cycles == 0 || burstFired_[i] < b.cycles) {
          // With time 0.2 and interval 0.1, the third firing is due at 0.4. The minimum interval
          // keeps due advancing, so an endless burst still leaves this loop.
          const float due = b.time + static_cast<float>(burstFired_[i]) * std::max(1e-3f, b.interval);
          if (due > t1 || due >= dur) break;
          Emit(b.count);
          ++burstFired_[i];
        }
      }
      time_ = t1;
      emitTime -= step;
      if (time_ >= dur - 1e-6f) {
        if (loop) {
          time_ = 0.0f;
          burstFired_.assign(bursts.size(), 0);
        } else {
          // Only emission ends here; live particles keep moving and ageing below.
          playing_ = false;
        }
      }
    }
  }
  // Move and age.
  Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Gravity points down in the world, so it is turned into the object's space to keep a tilted
  // emitter's particles falling straight.
  if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  // A drag of 2 over 0.016 seconds keeps 0.968 of the velocity; the floor stops a long frame from
  // reversing it.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::LateUpdate() {
  Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::BuildMesh() {
  // Clearing keeps the capacity that Reserve set up.
  mesh_.positions.clear();
  mesh_.normals.clear();
  mesh_.colors.clear();
  mesh_.uv0.clear();
  mesh_.uv1.clear();
  mesh_.indices.clear();
  const bool local = simulationSpace == SimulationSpace::Local;
  const Mat4& toWorld = transform().LocalToWorldMatrix();
  // Only the x scale counts, so a non-uniformly scaled object still gets evenly sized particles.
  const float scale = local ? std::max(std::abs(transform().LossyScale().x), 1e-6f) : 1.0f;
  Vec3 lo(1e30f), hi(-1e30f);
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const Particle& p : particles_) {
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const float size = p.size * scale * (sizeOverLifetimeEnabled ? sizeOverLifetime.Evaluate(life) : 1.0f);
    const Color color = colorOverLifetimeEnabled ? p.color * colorOverLifetime.Evaluate(life) : p.color;
    const Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
    const Vec3 velocity = local ? Vec3(toWorld * Vec4(p.velocity, 0.0f)) : p.velocity;
    const float c = std::cos(glm::radians(p.rotation)), s = std::sin(glm::radians(p.rotation));
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (int k = 0; k < 4; ++k) {
      const Vec2 rc(corners[k].x * c - corners[k].y * s, corners[k].x * s + corners[k].y * c);
      switch (renderMode) {
        case ParticleRenderMode::Billboard:
          // All four vertices sit at the centre with their rotated offsets in uv1, so the mesh
          // depends on no camera and several can share it.
          mesh_.positions.push_back(centre);
          mesh_.normals.push_back(Vec3(0.0f));
          mesh_.uv1.push_back(rc * size);
          break;
        case ParticleRenderMode::HorizontalBillboard:
          mesh_.positions.push_back(centre + Vec3(rc.x, 0.0f, rc.y) * size);
          mesh_.normals.push_back(Vec3(0.0f));
          mesh_.uv1.push_back(Vec2(0.0f));
          break;
        case ParticleRenderMode::StretchedBillboard: {
          const float speed = glm::length(velocity);
          // At speed 10, lengthScale 2 and size 1 the axis is 2 long. It is never shorter than
          // size, and a nearly still particle points up.
          const Vec3 axis =
              speed > 1e-5f ? velocity / speed * std::max(size, speed * lengthScale * size * 0.1f) : Vec3(0, size, 0);
          mesh_.positions.push_back(centre);
          mesh_.normals.push_back(axis);
          mesh_.uv1.push_back(Vec2(corners[k].x * size, corners[k].y));
          break;
        }
      }
      mesh_.uv0.push_back(uvs[k]);
      mesh_.colors.push_back(color);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    lo = glm::min(lo, centre - Vec3(size));
    hi = glm::max(hi, centre + Vec3(size));
  }
  // Without particles lo and hi would still be inverted, so the bounds collapse to the object's
  // position.
  if (particles_.empty()) lo = hi = transform().Position();
  mesh_.bounds = Bounds::FromMinMax(lo, hi);
  bounds_ = mesh_.bounds;
  mesh_.MarkChanged();
}

Bounds ParticleSystem::WorldBounds() const {
  // The renderer asks for bounds before collecting draws, so the first camera of a frame usually
  // gets the estimate below and later ones the built bounds.
  if (meshFrame_ == Time::FrameCount()) return bounds_;
  // Not built this frame: bounds of the particle centres, grown by the largest size.
  const bool local = simulationSpace == SimulationSpace::Local;
  Bounds b(transform().Position(), Vec3(0.0f));
  float biggest = 0.0f;
  for (const Particle& p : particles_) {
    b.Encapsulate(local ? transform().TransformPoint(p.position) : p.position);
    biggest = std::max(biggest, p.size);
  }
  b.Expand(biggest * 2.0f);
  return b;
}

void ParticleSystem::CollectDraws(std::vector<DrawItem>& out) {
  if (particles_.empty() || materials_.empty() || !materials_[0]) return;
  // Cameras in the same frame reuse the mesh; a Simulate call after it is built shows only from
  // the next frame.
  if (meshFrame_ != Time::FrameCount()) {
    BuildMesh();
    meshFrame_ = Time::FrameCount();
  }
  DrawItem item;
  item.mesh = &mesh_;
  item.material = materials_[0].get();
  item.owner = this;
  out.push_back(item);
}

}  // namespace engine
