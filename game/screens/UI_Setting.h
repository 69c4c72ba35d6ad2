#pragma once
#include <array>

#include "engine/scene/Object.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class TweenAlpha;
class TweenScale;
class UISprite;
}  // namespace engine::ui

// The settings dialog: the music, sound-effect and notification switches, each showing and
// applying the profile's flag, and the button that opens the credits.
class UI_Setting : public UI_Popup {
 public:
  // The switches' places in `toggles`.
  static constexpr int BGM = 0;
  static constexpr int SOUND_EFFECT = 1;
  static constexpr int PUSH = 2;
  // One switch: the sprite that takes the taps and the knobs shown when it is on and when off.
  struct myToggle {
    engine::Ref<engine::ui::UISprite> toggleBack;
    engine::Ref<engine::GameObject> onObj;
    engine::Ref<engine::GameObject> offObj;
  };

  // The dialog's fade, which takes the dimmed backdrop with it (its object is the dialog, shown
  // and hidden), and the panel's pop.
  engine::Ref<engine::ui::TweenAlpha> backTween;
  engine::Ref<engine::ui::TweenScale> scaleTween;
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::GameObject> creditButton;
  // Built on creation from the panel's children "Bgm_Sprite", "SoundEffect_Sprite", "Push_Sprite".
  std::array<myToggle, 3> toggles;

  int uiType() const override;
  void PopupShow(engine::GameObject* button) override;
  void PopupHide(engine::GameObject* button) override;
  // Flips a switch: reads the flag, shows the opposite and applies it.
  void OnToggleClicked(int index);
  // Shows a switch on or off.
  void ShowToggle(int index, bool isOn);
  // The dialog is on screen (shown, or playing its closing animation).
  bool IsShowing() const { return isShown_; }

 protected:
  void Init() override;
  void Start() override;

 private:
  static bool StoredFlag(int index);
  void ShowStoredStates();
  void OnCloseButtonClicked(engine::GameObject* button) { PopupHide(button); }
  void OnCreditButtonClicked(engine::GameObject* button);
  void OnToggleBgm(engine::GameObject*) { OnToggleClicked(BGM); }
  void OnToggleSoundEffect(engine::GameObject*) { OnToggleClicked(SOUND_EFFECT); }
  void OnTogglePush(engine::GameObject*) { OnToggleClicked(PUSH); }
  void OnScaleTweenFinished();
  engine::GameObject* Dialog() const;
  bool isShown_ = false;
  bool isClosing_ = false;
};
