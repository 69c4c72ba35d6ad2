/*
 * Drives the settings panel and its three switches for music, sound effects and notifications. The
 * stored preferences decide what each switch shows: they are read at Start, at each opening and at
 * each tap, and no copy is kept here. A tap flips the stored value, updates the picture and passes
 * the new state to the sound service or the game controller, or straight to the preferences when
 * that object is absent. Closing takes two steps, with the back key held off until the scale tween
 * has ended.
 */
#include "game/screens/UI_Setting.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Credits.h"
#include "game/shared/UICurve.h"

namespace {
// The switches' rows under the panel, by index.
constexpr const char* kToggleRows[] = {"Bgm_Sprite", "SoundEffect_Sprite", "Push_Sprite"};
}  // namespace

int UI_Setting::uiType() const {
  return UIManager::Setting;
}

engine::GameObject* UI_Setting::Dialog() const {
  engine::ui::TweenAlpha* t = backTween.Get();
  return t ? &t->gameObject() : nullptr;
}

void UI_Setting::Init() {
  engine::ui::TweenScale* scale = scaleTween.Get();
  if (scale)
    if (UICurve* curves = UICurve::GetCurve()) scale->animationCurve = curves->uppperMenu;
  // The rows are searched for under the card that scales, or under this object when there is no
  // scale tween.
  engine::Transform* panel = scale ? &scale->transform() : &transform();
  for (int i = 0; i < 3; ++i) {
    engine::Transform* row = panel->FindDeep(kToggleRows[i]);
    engine::Transform* back = row ? row->Find("Toggle_Back") : nullptr;
    // A missing row is logged and its references stay empty. Start then registers no button for it
    // and ShowToggle passes over it, so the other switches still work.
    if (!back) {
      engine::Log::Warn(std::string("UI_Setting: no switch ") + kToggleRows[i] + "/Toggle_Back");
      continue;
    }
    toggles[i].toggleBack.Reset(back->gameObject().GetComponent<engine::ui::UISprite>());
    if (engine::Transform* on = back->Find("Toggle_Button_on")) toggles[i].onObj.Reset(&on->gameObject());
    if (engine::Transform* off = back->Find("Toggle_Button_off")) toggles[i].offObj.Reset(&off->gameObject());
  }
}

void UI_Setting::Start() {
  if (engine::ui::TweenScale* scale = scaleTween.Get()) {
    engine::Ref<UI_Setting> self(this);
    scale->onFinished.Add([self] {
      if (UI_Setting* s = self.Get()) s->OnScaleTweenFinished();
    });
  }
  RegisterScreenButton(closeButton.Get(), this, &UI_Setting::OnCloseButtonClicked, UIManager::Setting, false);
  RegisterScreenButton(creditButton.Get(), this, &UI_Setting::OnCreditButtonClicked, UIManager::Setting, true);
  // A button handler receives just the tapped object and no index, so each switch has its own.
  // Their order must match kToggleRows, because the loop below pairs them by position.
  void (UI_Setting::*handlers[])(engine::GameObject*) = {&UI_Setting::OnToggleBgm, &UI_Setting::OnToggleSoundEffect,
                                                         &UI_Setting::OnTogglePush};
  for (int i = 0; i < 3; ++i)
    if (engine::ui::UISprite* back = toggles[i].toggleBack.Get())
      RegisterScreenButton(&back->gameObject(), this, handlers[i], UIManager::Setting, true);
  // Comes after Init, which has found the on and off objects that this call switches.
  ShowStoredStates();
}

bool UI_Setting::StoredFlag(int index) {
  switch (index) {
    case BGM: return PlayerPrefsManager::IsBGMOn();
    case SOUND_EFFECT: return PlayerPrefsManager::IsSounEffectOn();
    // Every other index reads the notification flag, so callers have to keep theirs within 0 to 2.
    default: return PlayerPrefsManager::IsNotificationOn();
  }
}

void UI_Setting::ShowStoredStates() {
  for (int i = 0; i < 3; ++i) ShowToggle(i, StoredFlag(i));
}

void UI_Setting::ShowToggle(int index, bool isOn) {
  if (index < 0 || index >= 3) return;
  if (engine::GameObject* on = toggles[index].onObj.Get()) on->SetActive(isOn);
  if (engine::GameObject* off = toggles[index].offObj.Get()) off->SetActive(!isOn);
}

void UI_Setting::OnToggleClicked(int index) {
  if (index < 0 || index >= 3) return;
  // The new state is the opposite of the stored flag, not of what the switch displays. With music
  // stored as on, a tap gives false, and the off object replaces the on object.
  const bool isOn = !StoredFlag(index);
  ShowToggle(index, isOn);
  GameSound* sound = engine::Service<GameSound>();
  switch (index) {
    case BGM:
      if (sound)
        sound->ChangeBgmState(isOn);
      else
        PlayerPrefsManager::SetIsBGMOn(isOn);  // no music to fade in this scene: the choice is kept
      break;
    case SOUND_EFFECT:
      if (sound)
        sound->ChangeSoundEffectState(isOn);
      else
        PlayerPrefsManager::SetIsSounEffectOn(isOn);
      break;
    // Only index 2 can get here, since the range test above has turned away everything outside 0
    // to 2.
    default:
      if (GameController* gc = UIManager::Controller())
        gc->ChangePushState(isOn);
      else
        PlayerPrefsManager::SetIsNotificationOn(isOn);
      break;
  }
}

void UI_Setting::PopupShow(engine::GameObject* button) {
  if (isShown_) return;  // up already, or still closing
  UI_Popup::PopupShow(button);
  isShown_ = true;
  ShowStoredStates();  // the flags may have changed since the switches were last shown
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(true);
  if (engine::ui::TweenScale* t = scaleTween.Get()) t->PlayForwardFromStart();
  if (engine::ui::TweenAlpha* t = backTween.Get()) t->PlayForwardFromStart();
  if (UIManager* manager = UIManager::Current()) manager->ShowPopupDisabledOtherPanel(UIManager::Setting);
  AnnounceScreen("UI_Setting", true);
}

void UI_Setting::PopupHide(engine::GameObject* button) {
  // A second close while the panel shrinks would pop a back handler that is not the dialog's.
  if (!isShown_ || isClosing_) return;
  UI_Popup::PopupHide(button);
  // isShown_ stays true while the panel shrinks, which keeps PopupShow out until
  // OnScaleTweenFinished has cleared both flags.
  isClosing_ = true;
  if (engine::ui::TweenScale* t = scaleTween.Get()) t->PlayReverseFromEnd();
  if (engine::ui::TweenAlpha* t = backTween.Get()) t->PlayReverseFromEnd();
  // The back key waits for the panel to have shrunk.
  if (UIManager* manager = UIManager::Current()) manager->isBackListnerEnabled = false;
  // Without a scale tween the finish has to be called by hand, or the back key would stay off and
  // the other panels disabled.
  if (!scaleTween.Get()) OnScaleTweenFinished();
}

void UI_Setting::OnScaleTweenFinished() {
  engine::ui::TweenScale* scale = scaleTween.Get();
  // The tween also finishes after opening; that end must not hide the panel.
  if (!isClosing_ || (scale && scale->Direction() > 0)) return;
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(false);
  isShown_ = false;
  isClosing_ = false;
  // The other panels come back only now, together with the back key, so they stay disabled for the
  // whole shrink.
  if (UIManager* manager = UIManager::Current()) {
    manager->isBackListnerEnabled = true;
    manager->HidePopupEnabledOtherPanel();
  }
  AnnounceScreen("UI_Setting", false);
}

void UI_Setting::OnCreditButtonClicked(engine::GameObject* button) {
  // Credits open on top of the settings, which stay up; a tap while the panel is leaving is
  // ignored.
  if (isClosing_) return;
  if (UIManager* manager = UIManager::Current())
    if (UI_Credits* credits = manager->ui_Credits.Get()) credits->PopupShow(button);
}
