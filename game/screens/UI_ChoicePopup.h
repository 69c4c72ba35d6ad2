#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/screens/FullPanelChrome.h"
#include "game/screens/UI_Base.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class TweenPosition;
class UIGrid;
class UIScrollView;
class UISprite;
class UITweener;
}  // namespace engine::ui

// What the character and arrow screens share: a full panel opened from a corner button, with a
// grid of entries made from a template, a tapped entry previewed at once and kept only when it may
// be chosen, and the stored choice put back on closing.
class UI_ChoicePopup : public UI_Popup {
 public:
  // The close button's picture (its parent takes the taps).
  engine::Ref<engine::ui::UISprite> backBtn;
  // Full-screen catcher behind the panel, active while open; a tap on it closes the screen.
  engine::Ref<engine::GameObject> BigbackButton;
  engine::Ref<engine::ui::UIScrollView> scrollView;
  engine::Ref<engine::ui::UIGrid> parGrid;
  bool isShowPopup = false;
  // Forward opens the panel and brings its close button in.
  engine::Ref<engine::ui::TweenPosition> popup_anima;
  engine::Ref<engine::ui::TweenPosition> Back_anima;
  // The other entry buttons' slides, played forward to make way.
  std::vector<engine::Ref<engine::ui::UITweener>> otherEntryTweens;
  // The template more entries are made from.
  std::string itemTemplate;
  // The entry on show.
  int curSelectIndex = 0;

  // The corner button, the close button and the catcher: closes when open, else opens.
  void OnGolfClicked(engine::GameObject* button);

 protected:
  void Init() override {}
  // The first frame's set-up: the buttons registered (the corner button's picture given), the
  // panel closed.
  void SetUpPanel(engine::ui::UISprite* cornerPicture);
  FullPanelChrome Chrome(engine::ui::TweenPosition* cornerSlide) const;
  // Makes entries from the template under the grid until there are `count`, each named `prefix`
  // + its index; `keep` takes each new one (false when the template made none of its kind).
  void MakeEntries(std::size_t have, std::size_t count, const std::string& prefix,
                   const std::function<bool(engine::GameObject*)>& keep);
  // Lays the grid out again and scrolls it back to its start.
  void ResetGrid();
  // Whether this screen may open now: only between kicks, as the corner button slides away while
  // the ball is in play.
  bool CanOpen() const;
};
