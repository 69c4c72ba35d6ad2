// The first-run tutorial overlay above every other screen: a dimming mask that swallows taps
// (the upgrade step lifts the upgrade button above it), a white pointing finger that bobs, a short
// bold label, and an invisible full-screen catcher for the tap of the tap-bounce step.
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UI_Guide.h"

namespace content::interface {

namespace {

using engine::ui::UITweener;

namespace layout {
// Above every screen but the reset's fade and the loading bar.
constexpr int kPanelDepth = 90;
constexpr float kMaskAlpha = 0.62f;
constexpr float kMaskFadeTime = 0.3f;
// The hand's fingertip is 38 above and 4 left of the picture's centre: the picture hangs so the
// tip sits just below the finger's point, and bobs towards it.
constexpr SpriteLayout kHand{.sprite = "hand", .size = {72, 88}, .depth = 30, .at = {4.0f, -48.0f}};
constexpr float kBob = 12.0f;
constexpr float kBobTime = 0.45f;
constexpr LabelLayout kLabel{.fontSize = 42, .size = {420, 60}, .depth = 31};
constexpr float kLabelOutline = 3.5f;
constexpr float kLabelFadeTime = 0.3f;
}  // namespace layout

}  // namespace

UI_Guide* BuildGuide(GameObject* root) {
  GameObject* holder = Node("UI_Guide", root);
  GameObject* overlay = Node("overlay", holder);
  Panel(overlay, layout::kPanelDepth);

  engine::ui::UISprite* mask = FullScreen(overlay, "Mask_Sprite", Vec4(kInk.r, kInk.g, kInk.b, layout::kMaskAlpha), 1);
  mask->gameObject().AddComponent<engine::ui::UICollider>();  // nothing under the mask takes a tap
  auto* maskFade = Tween<engine::ui::TweenAlpha>(&mask->gameObject(), layout::kMaskFadeTime);
  maskFade->from = 0.0f;
  maskFade->to = layout::kMaskAlpha;
  mask->gameObject().SetActive(false);

  engine::ui::UISprite* catcher = FullScreen(overlay, "tapCatcher", Vec4(1.0f, 1.0f, 1.0f, 0.0f), 2);
  catcher->gameObject().AddComponent<engine::ui::UICollider>();
  catcher->gameObject().SetActive(false);

  GameObject* finger = Node("FingerPoint", overlay);
  engine::ui::UISprite* hand = Sprite(finger, "hand", layout::kHand);
  auto* bob = hand->gameObject().AddComponent<engine::ui::TweenPosition>();
  bob->from = Vec3(layout::kHand.at.x, layout::kHand.at.y, 0.0f);
  bob->to = Vec3(layout::kHand.at.x, layout::kHand.at.y + layout::kBob, 0.0f);
  bob->duration = layout::kBobTime;
  bob->method = UITweener::Method::EaseInOut;
  bob->style = UITweener::Style::PingPong;
  finger->SetActive(false);

  engine::ui::UILabel* label = Label(overlay, "Guide_Label", "", layout::kLabel);
  label->outlineWidth = layout::kLabelOutline;
  auto* labelFade = Tween<engine::ui::TweenAlpha>(&label->gameObject(), layout::kLabelFadeTime);
  labelFade->from = 0.0f;
  labelFade->to = 1.0f;
  label->gameObject().SetActive(false);

  // The guide finds its children by name when it wakes.
  return holder->AddComponent<UI_Guide>();
}

}  // namespace content::interface
