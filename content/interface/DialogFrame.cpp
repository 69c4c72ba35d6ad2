#include "content/interface/DialogFrame.h"

#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UIWidgetFit.h"

namespace content::interface {

namespace {

using engine::ui::UISprite;
using engine::ui::UITweener;

namespace layout {
constexpr float kFadeTime = 0.25f;
constexpr float kBackdropAlpha = 0.62f;
constexpr float kPopFrom = 0.6f;
constexpr float kPopTime = 0.3f;
constexpr int kCardDepth = 2;
constexpr int kCrossDepth = 8;
constexpr Size kCross{64, 64};
// The caption sits a little above the button's middle (the button's lower edge is its shadow).
constexpr Vec2 kCaptionAt{0.0f, 3.0f};
constexpr int kButtonDepth = 5;
constexpr int kCaptionDepth = 7;
}  // namespace layout

}  // namespace

DialogParts BuildDialogFrame(GameObject* root, const DialogNames& names, const std::string& title,
                             const DialogLayout& dialog) {
  using engine::ui::UICollider;
  DialogParts parts;
  parts.holder = Node(names.screen, root);
  // The dialog is one panel: its fade takes the backdrop and the card with it.
  parts.frame = Node("frame", parts.holder);
  Panel(parts.frame, dialog.panelDepth);
  parts.fade = Tween<engine::ui::TweenAlpha>(parts.frame, layout::kFadeTime, UITweener::Method::EaseOut);
  parts.fade->from = 0.0f;
  parts.fade->to = 1.0f;
  UISprite* dim = FullScreen(parts.frame, names.backdrop, Vec4(kInk.r, kInk.g, kInk.b, layout::kBackdropAlpha), 1);
  parts.backdrop = &dim->gameObject();
  parts.backdrop->AddComponent<UICollider>();

  // Screens narrower than 480 : 800 shrink the card; the pop scales inside that.
  GameObject* fit = Node("fit", parts.frame, dialog.cardAt);
  fit->AddComponent<ScaleUI>();
  parts.card = Node("card", fit);
  parts.pop = Tween<engine::ui::TweenScale>(parts.card, layout::kPopTime);
  parts.pop->from = Vec3(layout::kPopFrom);
  parts.pop->to = Vec3(1.0f);
  const SpriteLayout cardSprite{
      .sprite = "panel", .size = dialog.card, .depth = layout::kCardDepth, .type = UISprite::Type::Sliced};
  // The card takes the taps that miss its buttons, so they do not reach the backdrop.
  Sprite(parts.card, "panel", cardSprite)->gameObject().AddComponent<UICollider>();
  parts.title = InkLabel(parts.card, "title", title, dialog.title);

  parts.cross = Node(names.cross, parts.card, dialog.crossAt);
  Sprite(parts.cross, "close", {.sprite = "close", .size = layout::kCross, .depth = layout::kCrossDepth});
  parts.cross->AddComponent<UICollider>()->SetBox(Vec2(0.0f), Vec2(layout::kCross.w + 8.0f, layout::kCross.h + 8.0f));
  parts.frame->SetActive(false);
  return parts;
}

GameObject* DialogButton(GameObject* parent, const std::string& name, const std::string& caption,
                         const ButtonLayout& button) {
  GameObject* go = Node(name, parent, button.at);
  Sprite(go, "back",
         {.sprite = button.sprite, .size = button.size, .depth = layout::kButtonDepth, .type = UISprite::Type::Sliced});
  Label(go, "caption", caption,
        {.fontSize = button.fontSize,
         .size = {button.size.w - 24, button.size.h - 16},
         .depth = layout::kCaptionDepth,
         .at = layout::kCaptionAt});
  go->AddComponent<engine::ui::UICollider>()->SetBox(
      Vec2(0.0f), Vec2(static_cast<float>(button.size.w), static_cast<float>(button.size.h)));
  return go;
}

}  // namespace content::interface
