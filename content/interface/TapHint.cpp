// The main screen's call to play, pulsing over the road above the upgrade panel; hidden while a
// kick runs.
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UIBannerSpace.h"

namespace content::interface {

namespace {

using engine::ui::UITweener;

namespace layout {
constexpr int kPanelDepth = 12;
// Over the road, clear of the upgrade panel at the bottom, and as much above the host's banner
// when one shows.
constexpr float kAboveBottom = 320.0f;
constexpr LabelLayout kHint{.fontSize = 40, .size = {300, 56}, .depth = 2};
constexpr float kPulseScale = 1.08f;
constexpr float kPulseTime = 0.7f;
}  // namespace layout

}  // namespace

GameObject* BuildTapHint(GameObject* root) {
  GameObject* hint = Node("UILightObj", root);
  Panel(hint, layout::kPanelDepth);
  GameObject* holder = Node("Holder", hint);
  Anchor(holder, engine::ui::UIAnchor::Side::Bottom, {0.0f, layout::kAboveBottom});
  holder->AddComponent<UIBannerSpace>()->baseOffset = layout::kAboveBottom;
  engine::ui::UILabel* label = Label(holder, "tapHint", "TAP TO KICK!", layout::kHint);
  label->color = kWhite;
  auto* pulse = label->gameObject().AddComponent<engine::ui::TweenScale>();
  pulse->from = Vec3(1.0f);
  pulse->to = Vec3(layout::kPulseScale);
  pulse->duration = layout::kPulseTime;
  pulse->method = UITweener::Method::EaseInOut;
  pulse->style = UITweener::Style::PingPong;
  return hint;
}

}  // namespace content::interface
