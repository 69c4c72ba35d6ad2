#pragma once
#include <functional>

namespace engine {
class GameObject;
}

// The store-rating prompt. Provided by UI_Rate. Without a provider the game controller goes
// straight on to what follows the prompt (the ball unlocks).
class RatingDialog {
 public:
  virtual ~RatingDialog() = default;

  // Run once the dialog has fully closed; replaces an earlier one.
  virtual void SetOnPopupHide(std::function<void()> OnPopupHide) = 0;
  // Opens it; `button` is the object that asked, null when code opens it.
  virtual void PopupShow(engine::GameObject* button) = 0;
};
