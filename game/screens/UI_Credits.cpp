/*
 * Runs a modal credits dialog whose list is built from CreditsList the first time it is shown.
 * PopupShow starts the fade and the pop and disables the other panels; PopupHide only starts the
 * reverse, and the closing ends in OnScaleTweenFinished, which hides the dialog and enables the
 * panels again. isShown_ stays true until that moment, with isClosing_ marking the stretch in
 * between, so a show or a second hide asked for while the dialog closes is ignored.
 */
#include "game/screens/UI_Credits.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITweens.h"
#include "game/screens/CreditsList.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"
#include "game/shared/UICurve.h"

int UI_Credits::uiType() const {
  return UIManager::Credits;
}

engine::GameObject* UI_Credits::Dialog() const {
  engine::ui::TweenAlpha* t = backTween.Get();
  return t ? &t->gameObject() : nullptr;
}

void UI_Credits::Init() {
  // The backdrop closes the dialog; so does the cross.
  RegisterScreenButton(closeArea.Get(), this, &UI_Credits::OnCloseClicked, UIManager::Credits, false);
  RegisterScreenButton(closeCross.Get(), this, &UI_Credits::OnCloseClicked, UIManager::Credits, true);
  if (engine::ui::TweenScale* scale = scaleTween.Get()) {
    if (UICurve* curves = UICurve::GetCurve()) scale->animationCurve = curves->uppperMenu;
    engine::Ref<UI_Credits> self(this);
    // The callback looks this object up through a Ref, so a finish that comes after it is gone
    // does nothing.
    scale->onFinished.Add([self] {
      if (UI_Credits* c = self.Get()) c->OnScaleTweenFinished();
    });
  }
}

void UI_Credits::PopupShow(engine::GameObject* button) {
  if (isShown_) return;
  UI_Popup::PopupShow(button);
  isShown_ = true;
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(true);
  FillList();
  if (engine::ui::UIScrollView* view = listView.Get()) view->ResetPosition();
  if (engine::ui::TweenAlpha* t = backTween.Get()) t->PlayForwardFromStart();
  if (engine::ui::TweenScale* t = scaleTween.Get()) t->PlayForwardFromStart();
  if (UIManager* manager = UIManager::Current()) manager->ShowPopupDisabledOtherPanel(UIManager::Credits);
  AnnounceScreen("UI_Credits", true);
}

void UI_Credits::PopupHide(engine::GameObject* button) {
  if (!isShown_ || isClosing_) return;
  UI_Popup::PopupHide(button);
  // Set before the tweens start, since OnScaleTweenFinished returns early without it. With no
  // scale tween nothing would report the end, so the closing is then completed at once.
  isClosing_ = true;
  if (engine::ui::TweenAlpha* t = backTween.Get()) t->PlayReverseFromEnd();
  if (engine::ui::TweenScale* t = scaleTween.Get())
    t->PlayReverseFromEnd();
  else
    OnScaleTweenFinished();
}

void UI_Credits::OnScaleTweenFinished() {
  engine::ui::TweenScale* scale = scaleTween.Get();
  // The scale tween also finishes after opening; a finish with no close under way, or with the
  // tween running forward, must not hide the dialog.
  if (!isClosing_ || (scale && scale->Direction() > 0)) return;
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(false);
  isShown_ = false;
  isClosing_ = false;
  if (UIManager* manager = UIManager::Current()) manager->HidePopupEnabledOtherPanel();
  AnnounceScreen("UI_Credits", false);
}

void UI_Credits::FillList() {
  if (filled_) return;
  // A failed load counts as filled too: its message stays and the list is not read again.
  filled_ = true;
  engine::ui::UIScrollView* view = listView.Get();
  engine::Transform* content = view ? view->Content() : nullptr;
  if (!content) return;
  const int layer = content->gameObject().Layer();
  float y = 0.0f;
  // Adds one label at the running y and moves y below it. A name 22 units high takes y from 0 to
  // -26, details 60 high take it to -90, and the gap of 16 starts the next entry at -106.
  auto add = [&](engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                 engine::Vec4 color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetLayer(layer);
    // The pivot is top left, so half the width to the left centres the column: x is -180 for a
    // width of 360.
    go->transform().SetLocalPosition({-listStyle.width * 0.5f, y, 0.0f});
    auto* label = go->AddComponent<engine::ui::UILabel>();
    label->pivot = engine::ui::Pivot::TopLeft;
    label->alignment = engine::ui::UILabel::Alignment::Left;
    label->overflow = engine::ui::UILabel::Overflow::ResizeHeight;
    label->effect = engine::ui::UILabel::Effect::None;
    label->color = color;
    label->SetFontSize(size);
    label->SetSize(listStyle.width, size);
    label->SetText(text);
    label->depth = 2;
    // Measured after the text is set, because wrapped details make the label taller than one line.
    y -= label->PrintedSize().y + 4.0f;
  };

  std::string error;
  const auto entries = CreditsList::Load(error);
  if (!entries) {
    engine::Log::Warn("Credits: " + error);
    add(&content->gameObject(), "creditsMissing",
        "The list of the open-source software this game is made with is missing.", listStyle.detailFontSize,
        listStyle.detailColor);
    return;
  }
  for (const CreditEntry& entry : *entries) {
    const std::string objectName = "credit_" + std::to_string(entryCount_);
    engine::GameObject* row = engine::GameObject::Create(objectName, &content->gameObject());
    row->SetLayer(layer);
    add(row, "name", entry.version.empty() ? entry.name : entry.name + " " + entry.version, listStyle.nameFontSize,
        listStyle.nameColor);
    add(row, "details", CreditsList::Details(entry), listStyle.detailFontSize, listStyle.detailColor);
    y -= listStyle.gap;
    ++entryCount_;
  }
}
