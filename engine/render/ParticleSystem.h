#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/RenderComponent.h"

namespace engine {

// A value chosen per particle: a constant, or uniformly random between two.
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape { Point, Cone, Sphere, Hemisphere, Box, Circle };
enum class SimulationSpace { Local, World };
enum class ParticleRenderMode { Billboard, HorizontalBillboard, StretchedBillboard };

// Camera-facing sprites spawned by rate and bursts, moved by their velocity and gravity, sized
// and coloured over their lifetime. Simulated in LateUpdate (scaled or unscaled time), so it runs
// the same headless; drawn with its material (a "Particles/..." shader; "_MainTex" optional).
class ParticleSystem : public RenderComponent {
 public:
  struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;  // times it repeats (0: every interval forever)
    float interval = 0.1f;
  };

  // Main settings.
  float duration = 1.0f;  // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;  // starts playing on the first frame after it is enabled
  MinMax startDelay = 0.0f;
  MinMax startLifetime = 1.0f;
  MinMax startSpeed = 5.0f;
  MinMax startSize = 1.0f;
  MinMax startRotation = 0.0f;    // degrees
  MinMax angularVelocity = 0.0f;  // degrees a second, about the view axis (tumbling confetti)
  Color startColor = Color::White();
  Color startColorMax = Color::White();  // random blend between startColor and this
  float gravityModifier = 0.0f;          // times 9.81 down
  SimulationSpace simulationSpace = SimulationSpace::Local;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  uint32_t randomSeed = 0;  // 0: a seed from the engine's Random

  // Emission.
  float rateOverTime = 10.0f;  // particles a second
  std::vector<Burst> bursts;

  // Shape of the emitter (in the object's space, emitting along +z for cones and circles about +z).
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  // cone half-angle, degrees
  float shapeRadius = 1.0f;
  Vec3 shapeBoxSize{1.0f};
  bool emitFromVolume = false;  // sphere and cone: from inside, not the surface / base only

  // Over the lifetime (0..1 of each particle's life).
  bool sizeOverLifetimeEnabled = false;
  LinearCurve sizeOverLifetime;
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;
  float drag = 0.0f;  // velocity lost a second, as a fraction

  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  float lengthScale = 2.0f;  // stretched billboards: length per unit of speed × size

  ParticleSystem();

  // Starts (or restarts after Stop) the emission. With children: child systems too.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Emits `count` particles now.
  void Emit(int count);
  // Advances the simulation by `seconds` (also what LateUpdate does each frame).
  void Simulate(float seconds);
  // Makes room for `count` live particles (maxParticles when 0) and their drawn quads up front,
  // so emitting up to that many allocates nothing: pooled effects call it once when made.
  void Reserve(int count = 0);

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  // Playing or still has live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  float Time() const { return time_; }

  struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;
    float spin = 0.0f;  // degrees a second
    Color color;
  };
  const std::vector<Particle>& Particles() const { return particles_; }

  Bounds WorldBounds() const override;
  bool HasGeometry() const override { return !particles_.empty(); }
  void CollectDraws(std::vector<DrawItem>& out) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void SpawnOne();
  void BuildMesh();
  std::vector<ParticleSystem*> Family(bool withChildren);
  template <class Each>
  void ForFamily(bool withChildren, Each each);

  std::vector<Particle> particles_;
  uint32_t rng_ = 0;    // xorshift state, seeded on first use
  float RandomValue();  // 0..1
  bool playing_ = false;
  bool autoPlayPending_ = false;
  bool paused_ = false;
  float time_ = 0.0f;  // seconds into the current cycle (after the delay)
  float delayLeft_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  std::vector<int> burstFired_;
  Mesh mesh_;
  int64_t meshFrame_ = -1;
  Bounds bounds_;
};

}  // namespace engine
