// The kicker as the game scene holds it, and the skin templates "Prefabs/Players/<model name>".
#include <algorithm>
#include <cmath>
#include <string>

#include "content/ContentRegistry.h"
#include "content/camera/CameraRig.h"
#include "content/characters/Kicker.h"
#include "engine/anim/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/character/PlayerAnimator.h"
#include "game/character/PlayerController.h"
#include "game/character/TransDicts.h"
#include "game/shared/GameDefine.h"

namespace content {

namespace {

// The emission rate is zero, so the sparks come from the burst entry alone. The object is left
// inactive with playOnAwake off, so its user has to activate it and start it.
engine::ParticleSystem* MakeHitFx(engine::GameObject* parent) {
  // A burst of white and gold sparks where the foot meets the ball.
  engine::GameObject* object = engine::GameObject::Create("hitFx", parent);
  // The strike point is measured from the origin the Hips hang under, which fits here as long as
  // the skeleton sits unshifted below this same parent.
  object->transform().SetLocalPosition(KickerStrikePoint() + engine::Vec3(0, 0.05f, 0.1f));
  auto* fx = object->AddComponent<engine::ParticleSystem>();
  fx->playOnAwake = false;
  fx->loop = false;
  fx->duration = 0.3f;
  fx->rateOverTime = 0.0f;
  fx->bursts = {{0.0f, 24, 1, 0.1f}};
  fx->startLifetime = engine::MinMax(0.2f, 0.45f);
  fx->startSpeed = engine::MinMax(2.5f, 6.0f);
  fx->startSize = engine::MinMax(0.06f, 0.16f);
  fx->startColor = engine::Color::White();
  fx->startColorMax = engine::Color::Hex(0xFFC93C);
  fx->shape = engine::ParticleShape::Hemisphere;
  fx->shapeRadius = 0.08f;
  fx->gravityModifier = 0.4f;
  // World space leaves sparks already in the air where the kick happened, even when the character
  // moves on.
  fx->simulationSpace = engine::SimulationSpace::World;
  fx->SetSharedMaterial(engine::Material::Create("Particles/Additive"));
  object->SetActive(false);
  return fx;
}

engine::ParticleSystem* MakePowerFx(engine::GameObject* parent) {
  // Sparks drawn up around the character while a Perfect wind-up charges.
  engine::GameObject* object = engine::GameObject::Create("powerFx", parent);
  object->transform().SetLocalPosition(engine::Vec3(0, 0.05f, 0.9f));
  object->transform().SetLocalEulerAngles(engine::Vec3(-90, 0, 0));
  auto* fx = object->AddComponent<engine::ParticleSystem>();
  fx->playOnAwake = false;
  fx->loop = true;
  fx->duration = 1.0f;
  fx->rateOverTime = 60.0f;
  fx->startLifetime = engine::MinMax(0.4f, 0.8f);
  fx->startSpeed = engine::MinMax(1.0f, 2.2f);
  fx->startSize = engine::MinMax(0.05f, 0.12f);
  fx->startColor = engine::Color::Hex(0xFFC93C);
  fx->startColorMax = engine::Color::Hex(0xFF8A1F);
  fx->shape = engine::ParticleShape::Circle;
  fx->shapeRadius = 0.5f;
  fx->useUnscaledTime = true;  // keeps sparkling through the slow motion
  fx->SetSharedMaterial(engine::Material::Create("Particles/Additive"));
  object->SetActive(false);
  return fx;
}

}  // namespace

// Found by walking the bone chain at the strike time, without a scene object, in the space of the
// Hips' parent. It is computed on the first call and kept, so later changes to clips or bones have
// no effect here. The kick has to be the first entry of KickerClips().
engine::Vec3 KickerStrikePoint() {
  static const engine::Vec3 point = [] {
    // Compose the right leg's chain at the strike frame of the kick clip.
    const engine::AnimationClip& kick = *KickerClips().front();
    const float t = KickerStrikeTime();
    engine::Mat4 m(1.0f);
    // Runs from parent to child, because each local matrix is multiplied on the right of the chain
    // so far; another order would give a different point.
    for (const char* name : {"Hips", "RightUpperLeg", "RightLowerLeg", "RightFoot", "RightToes"}) {
      engine::Vec3 position(0);
      for (const engine::BoneDef& b : KickerBones())
        if (b.name == name) position = b.localPosition;
      engine::Quat rotation = engine::math::Identity();
      // A position curve replaces the rest offset rather than adding to it. A bone without a
      // rotation curve counts as unrotated.
      if (const engine::BoneCurves* curves = kick.FindBone(name)) {
        if (!curves->position.Empty()) position = curves->position.Evaluate(t);
        if (!curves->rotation.Empty()) rotation = curves->rotation.Evaluate(t);
      }
      m = m * engine::math::TRS(position, rotation, engine::Vec3(1));
    }
    return engine::Vec3(m * engine::Vec4(0, 0, 0.06f, 1));
  }();
  return point;
}

void PlaceKickerBehindBall(engine::GameObject* kicker, engine::Vec3 ballCentre, float ballRadius,
                           float approachYawDegrees) {
  if (!kicker) return;
  const engine::Quat turn = engine::math::Euler(0, approachYawDegrees, 0);
  // The toes touch the ball's back on the line of the run-up, at the height they swing through.
  const engine::Vec3 toes = KickerStrikePoint();
  // How far the toes are below the ball's centre. The clamp keeps the square root's argument from
  // going negative: toes above the centre give 0, toes under the ground give the full radius.
  const float below = std::clamp(ballRadius - toes.y, 0.0f, ballRadius);
  // With radius 0.11 and toes at height 0.05, below is 0.06 and the ball's surface at that height
  // lies sqrt(0.0121 - 0.0036), about 0.092, behind its centre.
  const engine::Vec3 strike = toes + engine::Vec3(0, 0, std::sqrt(ballRadius * ballRadius - below * below));
  // Subtracting the turned point lines up the foot, not the middle of the body, with the ball.
  engine::Vec3 root = ballCentre - turn * strike;
  // Replaces the height left by the subtraction, so the root stands level with the ball's lowest
  // point.
  root.y = ballCentre.y - ballRadius;
  kicker->transform().SetPositionAndRotation(root, turn);
}

engine::GameObject* BuildKicker(engine::GameObject* parent) {
  engine::BuildScope scope;
  engine::GameObject* root = engine::GameObject::Create("Player", parent);
  engine::GameObject* skeleton = engine::GameObject::Create("Skeleton", root);
  engine::Skeleton::Build(skeleton, KickerBones());
  auto* table = skeleton->AddComponent<TransDicts>();
  table->Prepare();

  auto* animation = root->AddComponent<engine::Animation>();
  for (const auto& clip : KickerClips()) animation->AddClip(clip);
  animation->SetBoneRoot(&skeleton->transform());
  animation->defaultClip = "Idle";
  animation->cullingType = engine::AnimationCullingType::AlwaysAnimate;

  auto* animator = root->AddComponent<PlayerAnimator>();
  // The effects hang on the root beside the skeleton, so the swinging leg does not carry them
  // along.
  animator->hitFx.Reset(MakeHitFx(root));
  animator->powerFx.Reset(MakePowerFx(root));
  root->AddComponent<PlayerController>();
  return root;
}

}  // namespace content

LONGSHOT_CONTENT(KickerTemplates) {
  for (const char* name : GameDefine::PlayerModelName) {
    // An owned string, so the stored callback can copy it and keep the name after the loop has
    // ended.
    const std::string model = name;
    engine::Resources::RegisterTemplate("Prefabs/Players/" + model, [model](engine::GameObject* parent) {
      // On the character's layer: the player camera draws it and its shadow camera sees it.
      engine::GameObject* skin = content::BuildKickerSkin(model, parent);
      if (skin) skin->SetLayerRecursive(content::CameraLayers::Character);
      return skin;
    });
  }
  engine::Resources::RegisterTemplate("Characters/Kicker",
                                      [](engine::GameObject* parent) { return content::BuildKicker(parent); });
}
