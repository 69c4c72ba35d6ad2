#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class TweenAlpha;
class TweenScale;
class UIScrollView;
}  // namespace engine::ui

// The credits: the game's name and version over a scrolling list of the libraries, fonts and
// sound bank it is made with, each with its licence (CreditsList, read when first shown).
class UI_Credits : public UI_Popup {
 public:
  // How the list's entries are laid out: their width, the name's and the details' font sizes and
  // colours, and the space between entries.
  struct ListStyle {
    int width = 360;
    int nameFontSize = 22;
    int detailFontSize = 15;
    float gap = 16.0f;
    engine::Vec4 nameColor{0.114f, 0.161f, 0.224f, 1.0f};
    engine::Vec4 detailColor{0.35f, 0.4f, 0.47f, 1.0f};
  };

  // The dialog's fade (its object is the dialog, shown and hidden) and the card's pop.
  engine::Ref<engine::ui::TweenAlpha> backTween;
  engine::Ref<engine::ui::TweenScale> scaleTween;
  // The dimmed backdrop around the card and the cross on it: either closes the dialog.
  engine::Ref<engine::GameObject> closeArea;
  engine::Ref<engine::GameObject> closeCross;
  // The scrolling list; its content holds one object an entry.
  engine::Ref<engine::ui::UIScrollView> listView;
  ListStyle listStyle;

  int uiType() const override;
  void PopupShow(engine::GameObject* button) override;
  void PopupHide(engine::GameObject* button) override;
  bool IsShowing() const { return isShown_; }
  // Entries in the list (0 before the first show, or when the list could not be read).
  int EntryCount() const { return entryCount_; }

 protected:
  void Init() override;

 private:
  void FillList();
  void OnCloseClicked(engine::GameObject* button) { PopupHide(button); }
  void OnScaleTweenFinished();
  engine::GameObject* Dialog() const;
  bool isShown_ = false;
  bool isClosing_ = false;
  bool filled_ = false;
  int entryCount_ = 0;
};
