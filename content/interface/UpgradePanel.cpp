// The upgrade panel at the bottom of the main screen: three tabs (Strength, Speed, Bounce) and,
// above them, the open tab's page with its level, effect, price and the big upgrade button. The
// selected tab is white and runs into its white page; closed pages slide down behind the tabs.
#include <string>

#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/screens/UIBannerSpace.h"
#include "game/screens/UIWidgetFit.h"
#include "game/screens/UI_Upgrade.h"
#include "game/screens/UI_UpgradeItem.h"

namespace content::interface {

namespace {

using engine::ui::UILabel;
using engine::ui::UISprite;
using engine::ui::UITweener;

namespace layout {
constexpr int kPanelDepth = 16;
// Laid out 464 wide for the 480-wide plane; narrower screens shrink the whole panel (ScaleUI).
constexpr float kAboveBottom = 6.0f;
// The panel slides this far down while a kick runs (far enough with the banner showing too).
constexpr float kSlideOut = 320.0f;
constexpr float kSlideTime = 0.3f;

// Tabs: a row of three along the bottom; the selected one is taller and joins its page.
constexpr float kTabY = 27.0f;
constexpr float kTabPitch = 157.0f;
constexpr SpriteLayout kTabBack{.sprite = "tab_off", .size = {150, 54}, .depth = 10, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kTabSelected{
    .sprite = "tab_on", .size = {150, 58}, .depth = 11, .at = {0.0f, 2.0f}, .type = UISprite::Type::Sliced};
constexpr float kTabSelectTime = 0.15f;
constexpr SpriteLayout kTabIcon{.size = {36, 36}, .depth = 12, .at = {-50.0f, 1.0f}};
constexpr LabelLayout kTabCaption{.fontSize = 21, .size = {90, 28}, .depth = 12, .at = {9.0f, 0.0f}};
// On the tab's top-right corner, clear of its caption and of the page's button above.
constexpr SpriteLayout kUpgradeBadge{.sprite = "badge_up", .size = {28, 28}, .depth = 14, .at = {64.0f, 14.0f}};
constexpr SpriteLayout kFreeBadge{.sprite = "badge_video", .size = {40, 32}, .depth = 15};
constexpr float kBadgeBob = 1.15f;
constexpr float kBadgeBobTime = 0.5f;
// Taps between the tabs do not kick either.
constexpr Vec2 kTabRowBox{464.0f, 58.0f};

// Pages: a white card above the tabs; a closed page sits its height lower, behind the tabs.
constexpr float kPageY = 96.0f;
constexpr float kPageClosedDrop = 100.0f;
constexpr float kPageSlideTime = 0.22f;
constexpr SpriteLayout kCard{.sprite = "panel", .size = {464, 100}, .depth = 1, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kPropertyIcon{.size = {62, 62}, .depth = 3, .at = {-188.0f, 2.0f}};
constexpr LabelLayout kTitle{.fontSize = 18, .size = {170, 22}, .depth = 3, .at = {-148.0f, 29.0f}};
constexpr float kTitleAlpha = 0.6f;
constexpr LabelLayout kLevel{.fontSize = 30, .size = {170, 34}, .depth = 3, .at = {-148.0f, 4.0f}};
constexpr LabelLayout kValue{.fontSize = 24, .size = {170, 26}, .depth = 3, .at = {-148.0f, -23.0f}};
constexpr Vec4 kValueGreen{0x23 / 255.0f, 0x93 / 255.0f, 0x3F / 255.0f, 1.0f};

// The upgrade button fills the card's right side; it pulses while an upgrade can be bought.
constexpr SpriteLayout kButton{
    .sprite = "button_g01", .size = {184, 78}, .depth = 4, .at = {126.0f, 4.0f}, .type = UISprite::Type::Sliced};
constexpr float kPulseScale = 1.06f;
constexpr float kPulseTime = 0.55f;
constexpr LabelLayout kCaption{.fontSize = 24, .size = {166, 28}, .depth = 6, .at = {0.0f, 15.0f}};
constexpr Vec2 kPriceAt{0.0f, -16.0f};
constexpr Size kPriceBox{166, 32};
constexpr LabelLayout kPrice{.fontSize = 26, .size = {166, 32}, .depth = 7};
constexpr float kPriceOutline = 2.5f;
constexpr SpriteLayout kVideo{.sprite = "video", .size = {34, 26}, .depth = 7, .at = {-32.0f, 0.0f}};
constexpr LabelLayout kFree{.fontSize = 26, .size = {80, 32}, .depth = 7, .at = {54.0f, 0.0f}};
constexpr LabelLayout kMax{.fontSize = 30, .size = {166, 32}, .depth = 7, .at = {0.0f, -16.0f}};
}  // namespace layout

struct Property {
  const char* tab;      // the tab's object name
  const char* page;     // the page's object name
  const char* caption;  // the tab's text
  const char* title;    // the page's heading
  const char* icon;
};

constexpr Property kProperties[] = {
    {"powerTab", "powerPage", "Strength", "KICK POWER", "icon_strength"},
    {"speedTab", "speedPage", "Speed", "KICK SPEED", "icon_speed"},
    {"elasticityTab", "elasticityPage", "Bounce", "BOUNCINESS", "icon_bounce"},
};

// A badge grows and shrinks a little, over and over, to catch the eye.
void Bob(UISprite* badge) {
  auto* bob = badge->gameObject().AddComponent<engine::ui::TweenScale>();
  bob->to = Vec3(layout::kBadgeBob);
  bob->duration = layout::kBadgeBobTime;
  bob->style = UITweener::Style::PingPong;
}

UILabel* LeftLabel(GameObject* parent, const std::string& name, const std::string& text, const LabelLayout& layout) {
  UILabel* l = InkLabel(parent, name, text, layout);
  l->pivot = engine::ui::Pivot::Left;
  l->alignment = UILabel::Alignment::Left;
  return l;
}

UI_UpgradeItem* BuildPage(GameObject* pages, const Property& property) {
  GameObject* pageObject = Node(property.page, pages, {0.0f, layout::kPageY});
  auto* slide = Tween<engine::ui::TweenPosition>(pageObject, layout::kPageSlideTime, UITweener::Method::EaseOut);
  slide->from = Vec3(0.0f, layout::kPageY - layout::kPageClosedDrop, 0.0f);
  slide->to = Vec3(0.0f, layout::kPageY, 0.0f);
  UISprite* card = Sprite(pageObject, "card", layout::kCard);
  card->gameObject().AddComponent<engine::ui::UICollider>();  // taps on the card never kick

  SpriteLayout icon = layout::kPropertyIcon;
  icon.sprite = property.icon;
  Sprite(pageObject, "icon", icon);
  LeftLabel(pageObject, "title", property.title, layout::kTitle)->color.a = layout::kTitleAlpha;
  UILabel* level = LeftLabel(pageObject, "curlevelLabel", "Level 1", layout::kLevel);
  UILabel* value = LeftLabel(pageObject, "curValueLabel", "11%", layout::kValue);
  value->color = layout::kValueGreen;

  // The button: its sprite, collider and click on one object, which the tutorial lifts whole.
  UISprite* button = Sprite(pageObject, "upgradeCollider", layout::kButton);
  auto* collider = button->gameObject().AddComponent<engine::ui::UICollider>();
  auto* pulse = button->gameObject().AddComponent<engine::ui::TweenScale>();
  pulse->from = Vec3(1.0f);
  pulse->to = Vec3(layout::kPulseScale);
  pulse->duration = layout::kPulseTime;
  pulse->method = UITweener::Method::EaseInOut;
  pulse->style = UITweener::Style::PingPong;
  pulse->SetEnabled(false);
  Label(&button->gameObject(), "caption", "UPGRADE", layout::kCaption);
  GameObject* priceHolder = Node("PriceWi", &button->gameObject(), layout::kPriceAt);
  auto* priceWidget = priceHolder->AddComponent<engine::ui::UIWidget>();
  priceWidget->SetSize(layout::kPriceBox.w, layout::kPriceBox.h);
  UILabel* price = Label(priceHolder, "PriceLabel", "~$ 270", layout::kPrice);
  price->color = kGold;
  price->outlineWidth = layout::kPriceOutline;
  UISprite* video = Sprite(priceHolder, "VideoSp", layout::kVideo);
  Label(&video->gameObject(), "free", "FREE", layout::kFree);
  video->gameObject().SetActive(false);
  UILabel* max = Label(&button->gameObject(), "MaxLabel", "MAX", layout::kMax);
  max->gameObject().SetActive(false);

  auto* page = pageObject->AddComponent<UI_UpgradeItem>();
  page->curlevelLabel.Reset(level);
  page->curValueLabel.Reset(value);
  page->PriceLabel.Reset(price);
  page->BtnSp.Reset(button);
  page->AnimaPos.Reset(slide);
  page->MaxLabel.Reset(max);
  page->VideoSp.Reset(video);
  page->PriceWi.Reset(priceWidget);
  page->upgradeCollider.Reset(collider);
  page->ScaleAnimas.Reset(pulse);
  engine::Ref<UI_UpgradeItem> ref(page);
  button->gameObject().AddComponent<engine::ui::UIButton>()->onClick.Add([ref](GameObject*) {
    if (UI_UpgradeItem* p = ref.Get()) p->OnClickUpgradeBtn();
  });
  return page;
}

}  // namespace

UI_Upgrade* BuildUpgradePanel(GameObject* root) {
  GameObject* holder = Node("UI_Upgrade", root);
  Panel(holder, layout::kPanelDepth);
  GameObject* bottom = Node("Bottom", holder);
  Anchor(bottom, engine::ui::UIAnchor::Side::Bottom, {0.0f, layout::kAboveBottom});
  bottom->AddComponent<UIBannerSpace>()->baseOffset = layout::kAboveBottom;
  GameObject* fit = Node("fit", bottom);
  fit->AddComponent<ScaleUI>();
  GameObject* slideObject = Node("slide", fit);
  auto* slide = Tween<engine::ui::TweenPosition>(slideObject, layout::kSlideTime, UITweener::Method::EaseInOut);
  slide->from = Vec3(0.0f);
  slide->to = Vec3(0.0f, -layout::kSlideOut, 0.0f);

  GameObject* pages = Node("pages", slideObject);
  GameObject* tabs = Node("tabs", slideObject);
  Node("tabRow", tabs, {0.0f, layout::kTabY})
      ->AddComponent<engine::ui::UICollider>()
      ->SetBox(Vec2(0.0f), layout::kTabRowBox);

  auto* screen = holder->AddComponent<UI_Upgrade>();
  engine::Ref<UI_Upgrade> ref(screen);
  for (int i = 0; i < 3; ++i) {
    const Property& property = kProperties[i];
    screen->UpgradePages.emplace_back(BuildPage(pages, property));

    GameObject* tab = Node(property.tab, tabs, {layout::kTabPitch * static_cast<float>(i - 1), layout::kTabY});
    Sprite(tab, "back", layout::kTabBack);
    UISprite* selected = Sprite(tab, "selected", layout::kTabSelected);
    selected->SetAlpha(0.0f);
    auto* look = Tween<engine::ui::TweenAlpha>(&selected->gameObject(), layout::kTabSelectTime);
    look->from = 0.0f;
    look->to = 1.0f;
    SpriteLayout icon = layout::kTabIcon;
    icon.sprite = property.icon;
    Sprite(tab, "icon", icon);
    InkLabel(tab, "caption", property.caption, layout::kTabCaption);
    UISprite* badge = Sprite(tab, "upgradeBadge", layout::kUpgradeBadge);
    Bob(badge);
    tab->AddComponent<engine::ui::UICollider>()->SetBox(
        Vec2(0.0f), Vec2(static_cast<float>(layout::kTabBack.size.w), static_cast<float>(layout::kTabBack.size.h)));
    tab->AddComponent<engine::ui::UIButton>()->onClick.Add([ref, i](GameObject*) {
      UI_Upgrade* panel = ref.Get();
      if (!panel) return;
      if (i == UI_Upgrade::STRENGTH_INDEX) panel->OnPowerBtnClicked();
      if (i == UI_Upgrade::SPEED_INDEX) panel->OnSpeedBtnClicked();
      if (i == UI_Upgrade::ELASTICITY_INDEX) panel->OnElasticityBtnClicked();
    });
    screen->UpgradeBtnAnima.emplace_back(look);
    screen->UpgradeTabs.emplace_back(tab);
    screen->UpgradeSps.emplace_back(badge);
  }
  UISprite* freeBadge = Sprite(tabs, "reminderSp", layout::kFreeBadge);
  Bob(freeBadge);
  screen->reminderSp.Reset(freeBadge);
  screen->posTween.Reset(slide);
  return screen;
}

}  // namespace content::interface
