/*
 * Provides the shared open, close and list handling of the choice panels. SetUpPanel wires three
 * buttons to one toggle, which calls the subclass's PopupShow or PopupHide according to
 * isShowPopup; the subclass must keep that flag up to date. When the slide ends, its direction
 * tells whether the panel has opened or closed.
 */
#include "game/screens/UI_ChoicePopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameController.h"

void UI_ChoicePopup::OnGolfClicked(engine::GameObject* button) {
  if (isShowPopup)
    PopupHide(button);
  else
    PopupShow(button);
}

bool UI_ChoicePopup::CanOpen() const {
  // The flag must still be false here, so a subclass asks this before setting it.
  return !isShowPopup && GameController::gameState == GameState::Normal;
}

FullPanelChrome UI_ChoicePopup::Chrome(engine::ui::TweenPosition* cornerSlide) const {
  return {BigbackButton.Get(), popup_anima.Get(), cornerSlide, Back_anima.Get(), &otherEntryTweens};
}

void UI_ChoicePopup::SetUpPanel(engine::ui::UISprite* cornerPicture) {
  engine::Ref<UI_ChoicePopup> self(this);
  auto toggle = [self](engine::GameObject* button) {
    if (UI_ChoicePopup* s = self.Get()) s->OnGolfClicked(button);
  };
  FullPanelChrome::RegisterToggle(FullPanelChrome::ButtonOf(cornerPicture), toggle, uiType(), true);
  FullPanelChrome::RegisterToggle(FullPanelChrome::ButtonOf(backBtn.Get()), toggle, uiType(), true);
  FullPanelChrome::RegisterToggle(BigbackButton.Get(), toggle, uiType(), false);
  if (engine::ui::TweenPosition* t = popup_anima.Get())
    t->onFinished.Add([self] {
      UI_ChoicePopup* s = self.Get();
      if (!s || !s->popup_anima) return;
      const bool open = s->popup_anima->Direction() > 0;
      // The list is scrolled back only after the closing slide has ended, so it doesn't jump while
      // still in view.
      if (!open)
        if (engine::ui::UIScrollView* view = s->scrollView.Get()) view->ResetPosition();
      s->Chrome(nullptr).SlideEnded(open);
    });
  Chrome(nullptr).Reset();
}

void UI_ChoicePopup::MakeEntries(std::size_t have, std::size_t count, const std::string& prefix,
                                 const std::function<bool(engine::GameObject*)>& keep) {
  engine::GameObject* grid = parGrid ? &parGrid->gameObject() : nullptr;
  if (!grid) return;
  bool made = false;
  for (; have < count; ++have) {
    engine::GameObject* object = engine::Resources::Instantiate(itemTemplate, grid);
    // Stops at the first failure rather than skipping it, so names stay in step with the caller's
    // list: if entry 6 fails, 7 isn't tried.
    if (!object || !keep(object)) {
      if (object) engine::Destroy(object);
      break;
    }
    object->SetName(prefix + std::to_string(have));
    object->transform().SetLocalPosition(engine::Vec3(0.0f));
    object->transform().SetLocalScale(engine::Vec3(1.0f));
    made = true;
  }
  if (made) ResetGrid();
}

void UI_ChoicePopup::ResetGrid() {
  if (engine::ui::UIGrid* grid = parGrid.Get()) grid->Reposition();
  if (engine::ui::UIScrollView* view = scrollView.Get()) view->ResetPosition();
}
