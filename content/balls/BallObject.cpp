// The kicked ball as the game scene holds it, with its trails and effects, and the outline
// material "Items/Balloutline".
#include <memory>

#include "content/ContentRegistry.h"
#include "content/balls/BallContent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/ball/Ball.h"
#include "game/ball/BallTrigger.h"
#include "game/ball/TrailControl.h"
#include "game/ball/Trajectory.h"

namespace content {

namespace {

using engine::Color;

// The strip is `width` wide at the head and narrows to nothing at the tail over `time` seconds,
// while its colour runs from `head` to `tail`. Every call makes its own material, so recolouring
// one trail's material leaves the others alone.
engine::TrailRenderer* AddTrail(engine::GameObject* object, Color head, Color tail, float width, float time) {
  auto* trail = object->AddComponent<engine::TrailRenderer>();
  trail->time = time;
  trail->minVertexDistance = 0.05f;
  trail->widthCurve = engine::LinearCurve(1.0f, 0.0f);
  trail->widthMultiplier = width;
  trail->colorGradient = engine::Gradient(head, tail);
  auto material = engine::Material::Create("Trail/Additive");
  material->SetColor("_TintColor", Color::White());
  trail->SetSharedMaterial(material);
  return trail;
}

// The perfect-kick trail: a glowing core inside a wider, softer glow. `core` and `glow` colour it.
engine::GameObject* MakePerfectTrail(const char* name, engine::GameObject* parent, Color core, Color glow) {
  // Core and glow sit on separate objects, but both trails go into the one TrailControl on the
  // outer object, core first.
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  auto* control = object->AddComponent<TrailControl>();
  control->trais.emplace_back(
      AddTrail(object, core, core.WithAlpha(0.0f), BallTuning::perfectTrailWidth, TrailControl::trailTime));
  // A child of the core's object, so switching that object on or off takes the glow with it.
  engine::GameObject* outer = engine::GameObject::Create("Glow", object);
  control->trais.emplace_back(AddTrail(outer, glow.WithAlpha(0.55f), glow.WithAlpha(0.0f), BallTuning::perfectGlowWidth,
                                       TrailControl::trailTime));
  // Starts hidden; the trail draws only once its object is activated.
  object->SetActive(false);
  return object;
}

// A one-shot puff of `count` particles. `speed` and `size` are upper limits and each range starts
// at half of them: GoldEat passes 4 and 0.18, so its particles get speeds of 2 to 4 and sizes of
// 0.09 to 0.18.
engine::ParticleSystem* MakeBurst(const char* name, engine::GameObject* parent, Color from, Color to, int count,
                                  float speed, float size, engine::ParticleShape shape) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  auto* fx = object->AddComponent<engine::ParticleSystem>();
  fx->playOnAwake = false;
  fx->loop = false;
  fx->duration = 0.4f;
  // With no steady rate, the burst at time 0 is the only emission.
  fx->rateOverTime = 0.0f;
  fx->bursts = {{0.0f, count, 1, 0.1f}};
  fx->startLifetime = engine::MinMax(0.35f, 0.8f);
  fx->startSpeed = engine::MinMax(speed * 0.5f, speed);
  fx->startSize = engine::MinMax(size * 0.5f, size);
  fx->startColor = from;
  fx->startColorMax = to;
  fx->shape = shape;
  fx->shapeRadius = 0.25f;
  fx->shapeAngle = 35.0f;
  fx->sizeOverLifetimeEnabled = true;
  fx->sizeOverLifetime = engine::LinearCurve(1.0f, 0.1f);
  // Particles already thrown stay where they were in the world instead of being dragged along by
  // the moving ball.
  fx->simulationSpace = engine::SimulationSpace::World;
  fx->SetSharedMaterial(engine::Material::Create("Particles/Additive"));
  object->SetActive(false);
  return fx;
}

}  // namespace

// Builds the ball from the root down: body, solid shapes, trigger child, effects holder, and the
// Ball component last, when all the others exist. A change to this order changes what Ball finds
// on its object when it is added.
engine::GameObject* BuildBall(engine::GameObject* parent) {
  engine::BuildScope scope;
  engine::GameObject* root = engine::GameObject::Create("Ball", parent);
  root->SetTag("Ball");
  root->SetLayer(Ball::SOLID_BALL_LAYER);
  // A local position, so the parent's own transform shifts the ball's start.
  root->transform().SetLocalPosition(Ball::BALL_GENERATE_POINT);

  auto* body = root->AddComponent<engine::Rigidbody>();
  body->SetMass(BallTuning::mass);
  body->SetAngularDrag(BallTuning::angularDrag);
  // Forces and gravity do not move a kinematic body, so the ball stays put until this is switched
  // off.
  body->SetKinematic(true);
  // A fast ball covers more than its own size in one physics step; continuous detection keeps it
  // from passing through thin colliders between steps.
  body->SetDetectionMode(engine::CollisionDetectionMode::Continuous);
  body->SetSleepingAllowed(false);

  auto* sphere = root->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(BallTuning::flightRadius);
  // Sphere and capsule share this one material, so a change to it reaches both. With Average, a
  // contact uses the mean of the two surfaces: 0.4 against 0.6 gives 0.5.
  auto material = std::make_shared<engine::PhysicMaterial>(BallTuning::friction, 0.2f);
  material->bounceCombine = engine::PhysicMaterialCombine::Average;
  material->frictionCombine = engine::PhysicMaterialCombine::Average;
  sphere->SetSharedMaterial(material);

  auto* capsule = root->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(BallTuning::capsuleRadius);
  capsule->SetHeight(BallTuning::capsuleHeight);
  capsule->SetDirection(engine::CapsuleCollider::Axis::Y);
  capsule->SetSharedMaterial(material);
  // The capsule waits switched off, leaving the sphere as the root's only active solid shape.
  capsule->SetEnabled(false);

  root->AddComponent<Trajectory>();

  engine::GameObject::Create("Ball_Parent", root);

  // A layer belongs to a whole object, so the trigger needs its own child to be on a different
  // layer from the solid ball.
  engine::GameObject* trigger = engine::GameObject::Create("Ball_Trigger", root);
  trigger->SetLayer(Ball::SOLID_TRIGGER_LAYER);
  auto* triggerShape = trigger->AddComponent<engine::SphereCollider>();
  triggerShape->SetRadius(BallTuning::triggerRadius);
  // Overlaps are reported, but nothing is pushed away by this shape.
  triggerShape->SetTrigger(true);
  trigger->AddComponent<BallTrigger>();

  // Trails and effects; the ball detaches this holder and moves it along each frame.
  engine::GameObject* fx = engine::GameObject::Create("Fx_Point", root);
  MakePerfectTrail("Trail_1", fx, Color::Hex(0xFFF6C8), Color::Hex(0xFFC93C));
  MakePerfectTrail("Trail_1_red", fx, Color::Hex(0xFFD0C8), Color::Hex(0xE84A4A));
  MakePerfectTrail("Trail_1_yew", fx, Color::Hex(0xFFFFD0), Color::Hex(0xFFE14D));
  engine::GameObject* bounce = engine::GameObject::Create("Trail_2", fx);
  // The tail colour has alpha 0, so the strip fades out as well as changing from blue to green.
  AddTrail(bounce, Color::Hex(0x7FE8FF), Color::Hex(0x38C95A, 0.0f), BallTuning::bounceTrailWidth, 0.35f);
  bounce->SetActive(false);
  engine::ParticleSystem* gold = MakeBurst("GoldEat", fx, Color::Hex(0xFFC93C), Color::Hex(0xFFF1B8), 28, 4.0f, 0.18f,
                                           engine::ParticleShape::Cone);
  engine::ParticleSystem* bouncer = MakeBurst("BouncerEffect", fx, Color::Hex(0x38C95A), Color::White(), 36, 6.0f,
                                              0.22f, engine::ParticleShape::Circle);

  // The two bursts are handed over as references; the perfect-kick and bounce trails are not, and
  // stay reachable as named children of Fx_Point.
  Ball* ball = root->AddComponent<Ball>();
  ball->GoldEat.Reset(gold);
  ball->BouncerEffect.Reset(bouncer);
  return root;
}

// Registers a builder for each name. The ball's builder makes a complete new ball under the given
// parent on each call.
LONGSHOT_CONTENT(BallObject) {
  engine::Resources::RegisterTemplate("Prefabs/Ball", [](engine::GameObject* parent) { return BuildBall(parent); });
  engine::Resources::RegisterAsset<engine::Material>("Items/Balloutline", [] {
    // A dark rim of constant width on screen: the ball reads as a ball however far it flies,
    // and its silhouette shows through the scenery in front of it.
    auto outline = engine::Material::Create("Outline/Halo");
    outline->name = "Balloutline";
    outline->SetColor("_OutlineColor", Color::Hex(0x1D2939, 0.9f));
    outline->SetFloat("_OutlineWidth", BallTuning::outlineWidth);
    return outline;
  });
}

}  // namespace content
