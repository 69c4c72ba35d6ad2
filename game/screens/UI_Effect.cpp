/*
 * Flies reward icons between two interface transforms by turning both ends into positions under
 * rootTra and tweening between them. Awake binds the icons' tweens, so rootTra has to be set
 * before it runs. ShowGetReward takes a slot from the front of EffectIndex and returns it to the
 * back, so the icon used longest ago flies next. A finished position tween calls finishfun, which
 * a newer request replaces.
 */
#include "game/screens/UI_Effect.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UITweens.h"

void UI_Effect::Awake() {
  if (!rootTra) return;
  for (int i = 0; i < 3; ++i) {
    engine::Transform* icon = rootTra->Find("RewardFlag" + std::to_string(i));
    if (!icon) continue;
    engine::GameObject& go = icon->gameObject();
    TweenPos[i].Reset(go.GetComponent<engine::ui::TweenPosition>());
    Tweenalpha[i].Reset(go.GetComponent<engine::ui::TweenAlpha>());
    Tweenscale[i].Reset(go.GetComponent<engine::ui::TweenScale>());
    if (engine::ui::TweenPosition* pos = TweenPos[i].Get()) {
      engine::Ref<UI_Effect> self(this);
      pos->onFinished.Add([self] {
        if (UI_Effect* e = self.Get())
          if (e->finishfun) e->finishfun();
      });
    }
  }
}

float UI_Effect::FlightTime(float distance) {
  // A distance of 200 units takes 0.4 s; from 400 units on the time stays at 0.8 s.
  return std::clamp(distance / 400.0f, 0.0f, 1.0f) * 0.8f;
}

engine::Vec3 UI_Effect::PointUnderRoot(engine::Transform& icon, engine::Transform& target) const {
  // Put the icon at the target's origin, bring it back under the root where it stands, read it.
  icon.SetParent(&target, false);
  icon.SetLocalPosition(engine::Vec3(0.0f));
  // Keeping the world position here is what turns the target's origin into root coordinates,
  // whatever parents and scales lie between.
  icon.SetParent(rootTra, true);
  return icon.LocalPosition() + engine::Vec3(0.0f, 5.0f, 0.0f);
}

void UI_Effect::ShowGetReward(engine::Transform* starttra, engine::Transform* endtra, std::function<void()> backfun) {
  if (EffectIndex.empty() || !rootTra || !starttra || !endtra) return;
  const int slot = EffectIndex.front();
  engine::ui::TweenPosition* pos = TweenPos[slot].Get();
  if (!pos) return;
  EffectIndex.pop_front();
  engine::Transform& icon = pos->transform();
  // Each measurement moves the icon, so the end is taken first and the start last: that leaves the
  // icon at the start when it is switched on.
  pos->to = PointUnderRoot(icon, *endtra);
  pos->from = PointUnderRoot(icon, *starttra);
  const float time = FlightTime(glm::distance(pos->from, pos->to));
  pos->duration = time;
  if (engine::ui::TweenAlpha* a = Tweenalpha[slot].Get()) a->duration = time;
  if (engine::ui::TweenScale* s = Tweenscale[slot].Get()) s->duration = time;
  icon.gameObject().SetActive(true);
  if (engine::ui::TweenAlpha* a = Tweenalpha[slot].Get()) a->PlayForwardFromStart();
  pos->PlayForwardFromStart();
  if (engine::ui::TweenScale* s = Tweenscale[slot].Get()) s->PlayForwardFromStart();
  EffectIndex.push_back(slot);
  finishfun = std::move(backfun);
}

// Only hides the icons; finishfun is neither called nor cleared here.
void UI_Effect::CloseEffect() {
  for (auto& ref : TweenPos)
    if (engine::ui::TweenPosition* pos = ref.Get()) pos->gameObject().SetActive(false);
}
