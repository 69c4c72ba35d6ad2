#pragma once
// The frame every small dialog is built in, as the interface draws dialogs: a dimmed backdrop
// that fades in and takes the taps around the card, a rounded white card that pops in, a bold
// title and a close cross; and the big rounded buttons on the card.
#include <string>

#include "content/interface/UILayout.h"

namespace engine::ui {
class TweenAlpha;
class TweenScale;
class UILabel;
}  // namespace engine::ui

namespace content::interface {

// Where a dialog sits and what its card holds.
struct DialogLayout {
  int panelDepth = 0;
  Size card;
  Vec2 cardAt{0.0f};
  LabelLayout title;
  // The cross's centre, from the card's centre.
  Vec2 crossAt{0.0f};
};

// The names a dialog's frame objects carry (scripts click the backdrop and the cross by them).
struct DialogNames {
  std::string screen;
  std::string backdrop;
  std::string cross;
};

struct DialogParts {
  GameObject* holder = nullptr;  // the screen's object, always active: the component goes here
  GameObject* frame = nullptr;   // shown and hidden: the dialog's panel, which its fade fades
  engine::ui::TweenAlpha* fade = nullptr;
  GameObject* backdrop = nullptr;  // the dim over the game, which takes the taps around the card
  GameObject* card = nullptr;      // everything on the card goes under it
  engine::ui::TweenScale* pop = nullptr;
  engine::ui::UILabel* title = nullptr;
  GameObject* cross = nullptr;
};

// Builds the frame under `root`, hidden until its screen shows it.
DialogParts BuildDialogFrame(GameObject* root, const DialogNames& names, const std::string& title,
                             const DialogLayout& layout);

// A big rounded button: its back (a sliced button sprite) and a caption; the back is its tap box.
struct ButtonLayout {
  const char* sprite = "button_g01";
  Size size;
  Vec2 at{0.0f};
  int fontSize = 32;
};
GameObject* DialogButton(GameObject* parent, const std::string& name, const std::string& caption,
                         const ButtonLayout& layout);

}  // namespace content::interface
