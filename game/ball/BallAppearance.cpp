// The ball's looks: which model is shown, the outline, the light that follows the view, the
// projected shadow, the trails and the gold and bouncer effects.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/ball/Ball.h"
#include "game/ball/BallShadow.h"
#include "game/ball/TrailControl.h"
#include "game/character/DeviceQuality.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameController.h"
#include "game/progression/DataManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/shared/ActiveStateUtil.h"

namespace {
// Keeps the ball's visible side in step with the chosen ball and the running kick. ChangeBall is
// the hub: it picks the record, builds or reuses the model, takes over its material for the light,
// then refreshes outline, shadow and collider. Trails and effects live under a separate holder
// that EffectsFrame moves to the ball, while FxSet and FXElastTrail decide which trail may show.
// AwakeAppearance must run first, since it finds the trails and hooks the timers that later hide
// what was started. The quality level gates outline, shadow and trails, but not the stored
// judgement.
engine::MeshRenderer* ModelRenderer(engine::GameObject& model) {
  return model.GetComponentInChildren<engine::MeshRenderer>(true);
}
}  // namespace

// Run once per ball: each call adds another set of timer callbacks. The trails are looked up
// before the quality check, so the references are filled even when the holder is then switched
// off.
void Ball::AwakeAppearance() {
  for (auto& slot : Balls) slot.Reset();
  if (engine::Transform* fx = FxPoint()) {
    if (engine::Transform* trail = fx->Find("Trail_1")) {
      perfectTrail.Reset(&trail->gameObject());
      trailControl.Reset(trail->gameObject().GetComponentInChildren<TrailControl>(true));
    }
    if (engine::Transform* trail = fx->Find("Trail_2")) greatTrail.Reset(&trail->gameObject());
  }
  BounceTrailTimer.OnTimeUp.Add([this] { DisablegreatTrail(); });
  if (!DeviceQuality::EffectsOn()) ActiveStateUtil::SetActiveRecursive(fxParentObj.Get(), false);
  ChangeBall(PlayerPrefsManager::CurBall());
  // ChangeBall leaves the light at endL, the value for a finished turn. The ball starts unturned,
  // so the light goes back to startL, matching BallRotateLerp(0).
  if (curBallMat) curBallMat->SetVector("_LightPos", startL);
  goldeffecttimer.OnTimeUp.Add([this] {
    if (engine::ParticleSystem* fx = GoldEat.Get()) fx->gameObject().SetActive(false);
  });
  bouncereffecttimer.OnTimeUp.Add([this] {
    if (engine::ParticleSystem* fx = BouncerEffect.Get()) fx->gameObject().SetActive(false);
  });
}

// ---- Models ----

void Ball::ChangeBall(int ID) {
  // Brings the number into 1 to 70, because slot ID - 1 is indexed below: 75 becomes 70 and uses
  // slot 69, and 0 becomes 1 with a warning.
  if (ID >= BALL_COUNT) ID = BALL_COUNT;
  if (ID < 1) {
    engine::Log::Warn("Ball.ChangeBall: no ball " + std::to_string(ID) + "; showing ball 1");
    ID = 1;
  }
  const BallData* record = DataManager::GetBallDataById(std::to_string(ID));
  if (!record) {
    // Keep the ball that is shown: without its record there is no model to load.
    engine::Log::Error("error datafile=BallData id=" + std::to_string(ID));
    return;
  }
  // Set only once the record is known to exist, and both together, because SetBallShowFire and
  // SetBallShowNormal combine this record with the slot of CurBallID.
  curballdata = record;
  CurBallID = ID;
  engine::GameObject* shown = nullptr;
  // Walks all slots rather than just the previous ball's, so whatever model was visible is hidden.
  // Slots never shown are still empty and are skipped.
  for (int i = 1; i <= BALL_COUNT; ++i) {
    engine::Ref<engine::GameObject>& slot = Balls[static_cast<size_t>(i - 1)];
    if (i != ID) {
      if (engine::GameObject* other = slot.Get()) other->SetActive(false);
      continue;
    }
    // A model is instantiated the first time its ball is chosen and kept afterwards. Later
    // switches only toggle it, so rotation and scale are applied once, here.
    if (!slot) {
      const std::string path = "Prefabs/Balls/" + record->Name;
      engine::GameObject* model = engine::Resources::Instantiate(path, ballParentObj.Get());
      if (!model) {
        engine::Log::Error("not found file :" + path);
        continue;
      }
      model->transform().SetLocalEulerAngles(record->GetBallRot());
      model->transform().SetLocalScale(record->GetBallSca());
      slot.Reset(model);
    }
    engine::GameObject* model = slot.Get();
    // Applied on every switch, not just at creation, because SetBallShowFire may have left a
    // reused model at its other position.
    model->transform().SetLocalPosition(record->GetBallStartPos());
    model->SetActive(true);
    shown = model;
    curBallMat.reset();
    // Only balls with LightFlag 1 get a curBallMat. For the others it stays null, and that null is
    // what makes BallRotateLerp leave the light alone.
    if (record->LightFlag == 1) {
      if (engine::MeshRenderer* renderer = ModelRenderer(*model)) {
        curBallMat = renderer->GetSharedMaterial();
        if (curBallMat) {
          const engine::Vec4 L = curBallMat->GetVector("_LightPos");
          startL = L;
          endL = L;
          // The two ends differ only in the sign of z: a material z of 0.6 gives -0.6 at the start
          // and 0.6 at the end, whichever sign it was stored with.
          startL.z = -std::fabs(L.z);
          endL.z = std::fabs(L.z);
          curBallMat->SetVector("_LightPos", endL);
        }
      }
    }
  }
  if (shown && DeviceQuality::EffectsOn()) {
    AddXRayMat(*shown);
    ResetBallShadow();
  }
  CheckCollider(false);
}

// Loaded on first use and shared by all models. A failed load is not remembered, so the next call
// tries again and logs again.
std::shared_ptr<engine::Material> Ball::BallXRayMat() {
  if (!mBallXRayMat) {
    mBallXRayMat = engine::Resources::Load<engine::Material>("Items/Balloutline");
    if (!mBallXRayMat) engine::Log::Error("not found file :Items/Balloutline");
  }
  return mBallXRayMat;
}

// Appends the outline behind the model's own materials. The name check makes repeated calls
// harmless: choosing the same ball twice does not stack a second outline.
void Ball::AddXRayMat(engine::GameObject& BallObj) {
  engine::MeshRenderer* renderer = ModelRenderer(BallObj);
  std::shared_ptr<engine::Material> outline = BallXRayMat();
  if (!renderer || !outline) return;
  std::vector<std::shared_ptr<engine::Material>> materials = renderer->GetSharedMaterials();
  for (const auto& m : materials)
    if (m && m->name.find("Balloutline") != std::string::npos) return;
  materials.push_back(outline);
  renderer->SetSharedMaterials(std::move(materials));
  engine::Log::Debug("Effect shown: ball outline on " + BallObj.Name());
}

// Turns the ball and slides the light by the same fraction r. At r = 0.5 the yaw is -90 degrees
// and a light running from z -0.6 to 0.6 stands at 0.
void Ball::BallRotateLerp(float r) {
  transform().SetLocalEulerAngles(engine::Vec3(0.0f, -180.0f * r, 0.0f));
  if (curBallMat) curBallMat->SetVector("_LightPos", startL + (endL - startL) * r);
}

// Hands the shadow the models that are active now, so it has to run after ChangeBall has switched
// them. The list holds plain pointers and is rebuilt on each call.
void Ball::ResetBallShadow() {
  BallShadow* shadow = engine::Service<BallShadow>();
  if (!DeviceQuality::EffectsOn()) {
    if (shadow) shadow->DisableRealTimeShadow();
    return;
  }
  TargetRenderObjList.clear();
  for (const auto& slot : Balls)
    if (engine::GameObject* model = slot.Get(); model && model->ActiveSelf()) TargetRenderObjList.push_back(model);
  if (shadow) {
    shadow->EnableRealTimeShadow();
  } else {
    // None yet: made from its template (nothing while the template is not registered).
    if (!ballShadowObj) ballShadowObj.Reset(engine::Resources::Instantiate(SHADOW_TEMPLATE));
    if (engine::GameObject* made = ballShadowObj.Get()) shadow = made->GetComponentInChildren<BallShadow>(true);
  }
  if (shadow) shadow->Reset(TargetRenderObjList);
}

void Ball::SetBallShowFire() {
  // Before the first successful ChangeBall there is no record and CurBallID is still 0, which
  // would index slot -1.
  if (!curballdata) return;
  if (engine::GameObject* model = Balls[static_cast<size_t>(CurBallID - 1)].Get())
    model->transform().SetLocalPosition(curballdata->GetBallPos());
}

void Ball::SetBallShowNormal() {
  if (!curballdata) return;
  if (engine::GameObject* model = Balls[static_cast<size_t>(CurBallID - 1)].Get())
    model->transform().SetLocalPosition(curballdata->GetBallStartPos());
}

// ---- Trails ----

void Ball::SetTrailActive(engine::GameObject* trail, bool active) {
  if (!trail) return;
  if (active && !trail->ActiveSelf()) {
    // A trail shown again starts fresh at the ball instead of drawing a line from where it was.
    for (engine::TrailRenderer* t : trail->GetComponentsInChildren<engine::TrailRenderer>(true)) t->Clear();
    engine::Log::Debug("Effect shown: ball trail " + trail->Name());
  }
  ActiveStateUtil::SetActiveRecursive(trail, active);
}

// Hides trails that do not fit the judgement but shows none itself. For Perfect it only raises
// willShowPerfectTrail and leaves the perfect trail as it is.
void Ball::FxSet(EularEvaluation evaluation) {
  // The judgement is kept whatever the quality: the launch's car mode and the air coins' spacing
  // read it, and where a kick goes must not depend on the device's effects.
  curEvaluation = evaluation;
  if (DeviceQuality::EffectsOn()) {
    willShowPerfectTrail = false;
    if (evaluation == EularEvaluation::Perfect) {
      willShowPerfectTrail = true;
      SetTrailActive(greatTrail.Get(), false);
    } else {
      SetTrailActive(perfectTrail.Get(), false);
      SetTrailActive(greatTrail.Get(), false);
    }
    return;
  }
  SetTrailActive(perfectTrail.Get(), false);
  SetTrailActive(greatTrail.Get(), false);
}

void Ball::ChangeBallColor(const std::string& colorname) {
  engine::Transform* fx = FxPoint();
  if (!fx) return;
  const std::string name = "Trail_1_" + colorname;
  engine::Transform* variant = fx->Find(name);
  if (!variant) {
    engine::Log::Warn("Ball.ChangeBallColor: no trail " + name);
    return;
  }
  engine::GameObject* old = perfectTrail.Get();
  // The new colour inherits the old one's visibility, so a change during a flight keeps the trail
  // showing and a change at rest does not reveal it. Picking the current colour again skips the
  // hiding, so the drawn trail is not cleared.
  const bool showing = old && old->ActiveSelf();
  if (old && old != &variant->gameObject()) SetTrailActive(old, false);
  perfectTrail.Reset(&variant->gameObject());
  trailControl.Reset(variant->gameObject().GetComponentInChildren<TrailControl>(true));
  SetTrailActive(perfectTrail.Get(), showing);
}

// While the flag is up, further bounces neither restart the trail nor extend its 1.5 seconds. The
// timer's end calls DisablegreatTrail, which lowers the flag.
void Ball::FXElastTrail() {
  if (!DeviceQuality::EffectsOn() || IsShowFXElastTrail) return;
  IsShowFXElastTrail = true;
  SetTrailActive(greatTrail.Get(), true);
  BounceTrailTimer.SetTimerStart(FXElastTrailTime, true);
}

void Ball::DisablegreatTrail() {
  IsShowFXElastTrail = false;
  SetTrailActive(greatTrail.Get(), false);
}

void Ball::ResetTrails() {
  BounceTrailTimer.stopTimer();
  // Has to fall together with the timer: with the timer stopped and the flag left up, FXElastTrail
  // would keep returning early.
  IsShowFXElastTrail = false;
  if (TrailControl* control = trailControl.Get()) control->Reset();
}

void Ball::UpdateFxParentPos() {
  engine::Transform* fx = FxPoint();
  engine::Transform* holder = BallParent();
  // Copies the position only, so the ball's spin does not swing the trails around.
  if (fx && holder) fx->SetPosition(holder->Position());
}

// Does nothing outside the Run state, so the bounce trail's time also stands still there.
void Ball::EffectsFrame() {
  if (GameController::gameState != GameState::Run) return;
  UpdateFxParentPos();
  if (IsShowFXElastTrail) BounceTrailTimer.TimerUpdate(engine::Time::DeltaTime());
  if (TrailControl* control = trailControl.Get()) {
    const engine::Vec3 v = velocity();
    const float y = transform().Position().y;
    const float speedSqr = glm::dot(v, v);
    // The limits are squared speeds, 90 going up and 80 coming down. A velocity of (0, 60, 80)
    // gives 10000, so above height 35 the change starts. Between the two conditions neither call
    // is made and the trail keeps its state.
    if (v.y > 1.0f && speedSqr > 8100.0f && y > 35.0f)
      control->StartChangeTrail(true);
    else if (v.y < -1.0f && y < 30.0f && speedSqr < 6400.0f)
      control->StartChangeTrail(false);
  }
}

// ---- Effects ----

void Ball::PlayEatGoldEffect() {
  engine::ParticleSystem* fx = GoldEat.Get();
  if (!fx) return;
  const FollowCamera* camera = engine::Service<FollowCamera>();
  const float pitch = camera ? camera->TargetRotaPitch() : 0.0f;
  // Counters the camera's pitch: 20 degrees gives an x angle of -110, and without a camera it is
  // -90.
  fx->transform().SetLocalEulerAngles(engine::Vec3(-90.0f - pitch, -180.0f, 0.0f));
  fx->gameObject().SetActive(true);
  fx->Play();
  goldeffecttimer.SetTimerStart(effectGoldduring, true);
}

void Ball::PlayBouncerEffect() {
  engine::ParticleSystem* fx = BouncerEffect.Get();
  if (!fx) return;
  fx->gameObject().SetActive(true);
  fx->Play();
  bouncereffecttimer.SetTimerStart(effectbouncerduring, true);
}

// Kept apart from EffectsFrame because it has no game state check, so a gold or bouncer effect can
// still time out after the run has ended.
void Ball::EffectTimers() {
  const float dt = engine::Time::DeltaTime();
  goldeffecttimer.TimerUpdate(dt);
  bouncereffecttimer.TimerUpdate(dt);
}
