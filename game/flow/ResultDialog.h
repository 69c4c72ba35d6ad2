#pragma once

namespace engine {
class GameObject;
}

// The result dialog: a kick's reward or the gold earned away, collected as it is or doubled by a
// rewarded video. Provided by UI_Accounts. Without a provider nothing opens, it never reads as
// visible, and the kick cycle stops at the result (the tests' small scenes pay and reset by hand).
class ResultDialog {
 public:
  virtual ~ResultDialog() = default;

  // Fills the dialog: the offline earnings or a kick's reward, and the amount.
  virtual void SetGoldAndType(bool isOffline, int gold) = 0;
  // Opens it; `button` is the object that asked, null when code opens it.
  virtual void PopupShow(engine::GameObject* button) = 0;
  // Closes it as its collect button does (PopupHide with the collect button).
  virtual void PopupHideThroughCollect() = 0;
  // Shown or closing.
  virtual bool IsVisible() const = 0;
  // The double button follows the rewarded video's availability.
  virtual void SetDoubleRewardButtonEnabled(bool enabled) = 0;
};
