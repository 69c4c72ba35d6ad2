/*
 * Runs the shared opening and closing steps around a full-panel screen. Open and Close mirror each
 * other, playing the same slides forwards and backwards, while Reset puts the panel away without a
 * slide. Closing takes two steps: Close starts the slide back, and the owner must then call
 * SlideEnded to put the panel's object to sleep. Parts left null are skipped.
 */
#include "game/screens/FullPanelChrome.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/UpgradePanel.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Menu.h"

namespace {
void Play(engine::ui::UITweener* tween, bool forward) {
  if (tween) tween->Play(forward);
}
}  // namespace

void FullPanelChrome::Open() const {
  // The panel's object is woken before its slide is played further down.
  if (popup) popup->gameObject().SetActive(true);
  if (catcher) catcher->SetActive(true);
  if (UpgradePanel* panel = engine::Service<UpgradePanel>()) panel->SetPanelHide();
  UIManager* manager = UIManager::Current();
  if (manager) manager->HideLightObj();
  if (otherEntries)
    for (const auto& slide : *otherEntries) Play(slide.Get(), true);
  if (manager)
    if (UI_Menu* menu = manager->ui_Menu.Get()) menu->SetMenuEnabled();
  Play(popup, true);
  Play(entry, true);
  Play(back, true);
}

// The catcher goes at once, but the panel's object stays active so that its slide back can be
// seen.
void FullPanelChrome::Close() const {
  if (catcher) catcher->SetActive(false);
  if (UpgradePanel* panel = engine::Service<UpgradePanel>()) panel->SetPanelShow();
  UIManager* manager = UIManager::Current();
  if (manager) manager->ShowLightObj();
  if (otherEntries)
    for (const auto& slide : *otherEntries) Play(slide.Get(), false);
  if (manager)
    if (UI_Menu* menu = manager->ui_Menu.Get()) menu->SetMenuDisabled();
  Play(popup, false);
  Play(entry, false);
  Play(back, false);
}

void FullPanelChrome::Reset() const {
  if (catcher) catcher->SetActive(false);
  if (popup) {
    // The tween is stopped first, then set to its starting position, so the next Open slides from
    // there and no half-finished slide carries on.
    popup->SetEnabled(false);
    popup->Sample(0.0f, false);
    popup->gameObject().SetActive(false);
  }
}

// The owner's current state decides: when the end of a slide arrives with the screen open, the
// panel stays awake.
void FullPanelChrome::SlideEnded(bool isOpen) const {
  if (!isOpen && popup) popup->gameObject().SetActive(false);
}

void FullPanelChrome::RegisterToggle(engine::GameObject* object, std::function<void(engine::GameObject*)> toggle,
                                     int uiType, bool pressFeedback) {
  if (!object) return;
  engine::ui::UIEventListener::Get(*object)->RegisterButtonMethod(std::move(toggle), static_cast<uint32_t>(uiType),
                                                                  pressFeedback);
}

// Gives null when there is no picture or it has no parent; RegisterToggle accepts that null and
// registers nothing.
engine::GameObject* FullPanelChrome::ButtonOf(engine::ui::UISprite* picture) {
  engine::Transform* parent = picture ? picture->transform().Parent() : nullptr;
  return parent ? &parent->gameObject() : nullptr;
}
