// The settings dialog: music, sound effects and notifications, each a row with its icon, its name
// and a switch that reads on or off at a glance, and the button to the credits.
#include "content/interface/DialogFrame.h"
#include "content/interface/Screens.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UI_Setting.h"

namespace content::interface {

namespace {

using engine::ui::UISprite;

namespace layout {
constexpr DialogLayout kDialog{.panelDepth = 40,
                               .card = {420, 560},
                               .title = {.fontSize = 40, .size = {300, 50}, .depth = 5, .at = {0.0f, 222.0f}},
                               .crossAt = {192.0f, 262.0f}};
// The rows from the top, and what each holds from its centre.
constexpr float kRowY[] = {118.0f, 18.0f, -82.0f};
constexpr SpriteLayout kIcon{.sprite = "", .size = {60, 60}, .depth = 4, .at = {-158.0f, 0.0f}};
constexpr LabelLayout kName{.fontSize = 28, .size = {190, 40}, .depth = 5, .at = {-28.0f, 0.0f}};
// A thin line under each row but the last.
constexpr SpriteLayout kRule{
    .sprite = "white", .size = {360, 3}, .depth = 3, .at = {0.0f, -50.0f}, .type = UISprite::Type::Sliced};
inline const Vec4 kRuleColor{0.89f, 0.91f, 0.94f, 1.0f};
// The switch: the track takes the taps; the on and off pictures sit on it.
constexpr Vec2 kSwitchAt{128.0f, 0.0f};
constexpr SpriteLayout kTrack{.sprite = "toggle_track", .size = {128, 68}, .depth = 4};
constexpr SpriteLayout kOn{.sprite = "toggle_on", .size = {120, 60}, .depth = 5, .at = {0.0f, 1.0f}};
constexpr SpriteLayout kOff{.sprite = "toggle_off", .size = {120, 60}, .depth = 5, .at = {0.0f, 1.0f}};
constexpr LabelLayout kOnCaption{.fontSize = 22, .size = {56, 30}, .depth = 6, .at = {-24.0f, 4.0f}};
constexpr LabelLayout kOffCaption{.fontSize = 22, .size = {56, 30}, .depth = 6, .at = {26.0f, 4.0f}};
constexpr ButtonLayout kCredits{.sprite = "button_blue", .size = {300, 80}, .at = {0.0f, -192.0f}, .fontSize = 32};
}  // namespace layout

struct Row {
  const char* object;
  const char* icon;
  const char* name;
};
// In the order of UI_Setting's BGM, SOUND_EFFECT and PUSH.
constexpr Row kRows[] = {{"Bgm_Sprite", "icon_music", "Music"},
                         {"SoundEffect_Sprite", "icon_sound", "Sound effects"},
                         {"Push_Sprite", "icon_bell", "Notifications"}};

void BuildRow(GameObject* card, const Row& row, float y, bool last) {
  GameObject* go = Node(row.object, card, {0.0f, y});
  SpriteLayout icon = layout::kIcon;
  icon.sprite = row.icon;
  Sprite(go, "icon", icon);
  engine::ui::UILabel* name = InkLabel(go, "name", row.name, layout::kName);
  name->alignment = engine::ui::UILabel::Alignment::Left;
  if (!last) Sprite(go, "rule", layout::kRule)->color = layout::kRuleColor;

  GameObject* back = Node("Toggle_Back", go, layout::kSwitchAt);
  auto* track = back->AddComponent<UISprite>();
  Apply(*track, layout::kTrack);
  back->AddComponent<engine::ui::UICollider>();
  GameObject* on = Node("Toggle_Button_on", back);
  Sprite(on, "knob", layout::kOn);
  Label(on, "caption", "ON", layout::kOnCaption);
  GameObject* off = Node("Toggle_Button_off", back);
  Sprite(off, "knob", layout::kOff);
  Label(off, "caption", "OFF", layout::kOffCaption);
  off->SetActive(false);
}

}  // namespace

UI_Setting* BuildSettingsDialog(GameObject* root) {
  const DialogParts parts = BuildDialogFrame(
      root, {.screen = "UI_Setting", .backdrop = "settingBack", .cross = "closeButton"}, "Settings", layout::kDialog);
  for (int i = 0; i < 3; ++i) BuildRow(parts.card, kRows[i], layout::kRowY[i], i == 2);
  GameObject* credits = DialogButton(parts.card, "creditButton", "Credits", layout::kCredits);

  auto* screen = parts.holder->AddComponent<UI_Setting>();
  screen->backTween.Reset(parts.fade);
  screen->scaleTween.Reset(parts.pop);
  screen->closeButton.Reset(parts.cross);
  screen->creditButton.Reset(credits);
  return screen;
}

}  // namespace content::interface
