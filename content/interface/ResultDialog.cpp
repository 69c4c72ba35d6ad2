// The result dialog: a dimmed backdrop that swallows taps around a white card with the cup, what
// the kick paid, the collect button with its sweeping sheen and the double-it button.
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UIFlowLightCtl.h"
#include "game/screens/UIWidgetFit.h"
#include "game/screens/UI_Accounts.h"

namespace content::interface {

namespace {

using engine::ui::UISprite;
using engine::ui::UITweener;

namespace layout {
// Over the settings dialog's 40 and under the rating prompt's 55, which may open on top of this
// one.
constexpr int kPanelDepth = 50;
constexpr float kFadeTime = 0.25f;
constexpr float kBackdropAlpha = 0.62f;
constexpr Vec2 kCardAt{0.0f, 10.0f};
constexpr float kPopFrom = 0.6f;
constexpr float kPopTime = 0.3f;

constexpr SpriteLayout kCard{.sprite = "panel", .size = {400, 400}, .depth = 2, .type = UISprite::Type::Sliced};
// The cup straddles the card's top edge: it spans 148 to 244 while the card ends at 200. Its depth
// of 4 keeps it in front of the panel's 2.
constexpr SpriteLayout kCup{.sprite = "cup", .size = {96, 96}, .depth = 4, .at = {0.0f, 196.0f}};
constexpr LabelLayout kTitle{.fontSize = 30, .size = {340, 40}, .depth = 5, .at = {0.0f, 118.0f}};
constexpr SpriteLayout kCoin{.sprite = "coin", .size = {56, 56}, .depth = 5, .at = {-96.0f, 52.0f}};
constexpr LabelLayout kGold{.fontSize = 64, .size = {220, 72}, .depth = 6, .at = {34.0f, 52.0f}};
constexpr float kGoldOutline = 3.0f;

constexpr Vec2 kCollectAt{0.0f, -48.0f};
constexpr SpriteLayout kCollectBack{
    .sprite = "button_g01", .size = {310, 80}, .depth = 5, .type = UISprite::Type::Sliced};
constexpr float kSheenPower = 0.45f;
constexpr LabelLayout kCollectCaption{.fontSize = 32, .size = {280, 48}, .depth = 7, .at = {0.0f, 3.0f}};

// The two buttons stack without touching: the collect button spans -88 to -8 and this one -178 to
// -106, which leaves 18 between them and 22 to the card's bottom at -200. A change to either
// height or position has to keep that gap, as the tap boxes follow the same sizes.
constexpr Vec2 kDoubleAt{0.0f, -142.0f};
constexpr SpriteLayout kDoubleBack{
    .sprite = "button_g01", .size = {310, 72}, .depth = 5, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kVideo{.sprite = "video", .size = {46, 36}, .depth = 7, .at = {-96.0f, 2.0f}};
constexpr LabelLayout kDoubleCaption{.fontSize = 28, .size = {200, 40}, .depth = 7, .at = {26.0f, 3.0f}};
}  // namespace layout

// A button's tap box is its back's box.
Vec2 TapBox(const SpriteLayout& back) {
  // The layout holds whole numbers and the collider takes floats, hence the casts; 310 by 80
  // becomes a box of that size, reaching 155 to each side and 40 up and down when centred on the
  // button.
  return {static_cast<float>(back.size.w), static_cast<float>(back.size.h)};
}

}  // namespace

// Two nested objects share the work: the holder carries UI_Accounts and stays active, while the
// dialog under it carries the panel, the fade and everything visible. Hiding the dialog therefore
// leaves the screen component on an active object.
UI_Accounts* BuildResultDialog(GameObject* root) {
  using engine::ui::UICollider;
  using engine::ui::UILabel;
  GameObject* holder = Node("UI_Accounts", root);
  GameObject* dialog = Node("dialog", holder);
  Panel(dialog, layout::kPanelDepth);
  auto* alpha = Tween<engine::ui::TweenAlpha>(dialog, layout::kFadeTime, UITweener::Method::EaseOut);
  alpha->from = 0.0f;
  alpha->to = 1.0f;
  UISprite* dim = FullScreen(dialog, "backdrop", Vec4(kInk.r, kInk.g, kInk.b, layout::kBackdropAlpha), 1);
  dim->gameObject().AddComponent<UICollider>();  // swallows taps around the card

  // Screens narrower than 480 : 800 shrink the card; the pop-in scales inside that.
  GameObject* fit = Node("fit", dialog, layout::kCardAt);
  // The fit and the pop-in sit on separate nodes because both work on scale; on one node the tween
  // would overwrite the fit. Nested, they multiply, so the card ends its pop at the fitted size.
  fit->AddComponent<ScaleUI>();
  GameObject* card = Node("card", fit);
  auto* scale = Tween<engine::ui::TweenScale>(card, layout::kPopTime);
  scale->from = Vec3(layout::kPopFrom);
  scale->to = Vec3(1.0f);
  Sprite(card, "panel", layout::kCard);
  Sprite(card, "ribbon", layout::kCup);
  UILabel* type = InkLabel(card, "typeLabel", "this kick", layout::kTitle);
  Sprite(card, "coin", layout::kCoin);
  // The amount here and the one in the collect caption are placeholders; both labels are handed to
  // the screen below.
  UILabel* gold = Label(card, "gold_Label", "0", layout::kGold);
  gold->color = kGold;
  gold->outlineWidth = layout::kGoldOutline;

  GameObject* collect = Node("collectButton", card, layout::kCollectAt);
  // The collect button carries a sweeping sheen.
  auto* collectBack = Sprite<UISpriteFlowLight>(collect, "back", layout::kCollectBack);
  collectBack->gameObject().AddComponent<UIFlowLightCtl>()->mPower = layout::kSheenPower;
  UILabel* collectLabel = Label(collect, "collectLabel", "Collect ~$ 0", layout::kCollectCaption);
  // The button node has no sprite of its own, so its collider gets an explicit box, sized from the
  // back that hangs under it.
  collect->AddComponent<UICollider>()->SetBox(Vec2(0.0f), TapBox(layout::kCollectBack));

  GameObject* dbl = Node("doubleButton", card, layout::kDoubleAt);
  UISprite* dblBack = Sprite(dbl, "back", layout::kDoubleBack);
  Sprite(dbl, "video", layout::kVideo);
  Label(dbl, "label", "Double it!", layout::kDoubleCaption);
  auto* dblCollider = dbl->AddComponent<UICollider>();
  dblCollider->SetBox(Vec2(0.0f), TapBox(layout::kDoubleBack));
  // Built hidden, so neither the dimmed backdrop nor its tap-swallowing collider covers the game
  // before the dialog is shown.
  dialog->SetActive(false);

  auto* screen = holder->AddComponent<UI_Accounts>();
  screen->alphaTween.Reset(alpha);
  screen->tweenScale.Reset(scale);
  screen->collectButton.Reset(collect);
  screen->doubleButton.Reset(dbl);
  screen->typeLabel.Reset(type);
  screen->gold_Label.Reset(gold);
  screen->collectLabel.Reset(collectLabel);
  // The double button's back and collider are passed besides the button itself, which lets the
  // screen reach its look and its taps separately; the collect button is passed only as an object
  // and a caption.
  screen->doubleBackSprite.Reset(dblBack);
  screen->doubleCollectCollider.Reset(dblCollider);
  return screen;
}

}  // namespace content::interface
