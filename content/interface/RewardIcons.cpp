// The reward icons: stars that fly from where a reward was won to its button, shrinking and
// fading on the way.
#include <string>

#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIWidget.h"
#include "game/screens/UI_Effect.h"

namespace content::interface {

namespace {

using engine::ui::UITweener;

namespace layout {
// Over the result dialog at 50 and the rating prompt at 55, but under the quit dialog at 80.
constexpr int kPanelDepth = 60;
constexpr int kIcons = 3;
constexpr SpriteLayout kStar{.sprite = "star", .size = {44, 44}, .depth = 2};
constexpr float kFlyTime = 0.5f;
constexpr float kFadeTo = 0.6f;
constexpr float kScaleFrom = 1.2f;
constexpr float kScaleTo = 0.8f;
}  // namespace layout

}  // namespace

UI_Effect* BuildRewardIcons(GameObject* root) {
  GameObject* layer = Node("UI_Effect", root);
  Panel(layer, layout::kPanelDepth);
  for (int i = 0; i < layout::kIcons; ++i) {
    GameObject* icon = Node("RewardFlag" + std::to_string(i), layer);
    Sprite(icon, "star", layout::kStar);
    // The picture hangs on a child while the tweens sit on the icon, so the icon gets a widget of
    // its own, the size of the star.
    icon->AddComponent<engine::ui::UIWidget>()->SetSize(layout::kStar.size.w, layout::kStar.size.h);
    // No ends are set here, as they depend on where the reward was won and on its button. All
    // three tweens share one duration, so the shrinking from 52.8 to 35.2 units and the fading end
    // with the flight.
    Tween<engine::ui::TweenPosition>(icon, layout::kFlyTime, UITweener::Method::EaseInOut);
    auto* a = Tween<engine::ui::TweenAlpha>(icon, layout::kFlyTime);
    a->from = 1.0f;
    a->to = layout::kFadeTo;
    auto* s = Tween<engine::ui::TweenScale>(icon, layout::kFlyTime);
    s->from = Vec3(layout::kScaleFrom);
    s->to = Vec3(layout::kScaleTo);
    icon->SetActive(false);
  }
  auto* effect = layer->AddComponent<UI_Effect>();
  // A plain pointer to the transform of the object the component itself sits on.
  effect->rootTra = &layer->transform();
  return effect;
}

}  // namespace content::interface
