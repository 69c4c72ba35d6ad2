// The ball collection's grid: building the buttons, their looks, selecting a ball and scrolling.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/BallPictures.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Ball.h"
#include "game/shared/ResourcesManager.h"

namespace {

constexpr const char* kTile = "ball_bg";
constexpr const char* kSelectedTile = "ball_select";

// Gives null both when the child is absent and when it lacks the component, so callers need one
// check for either gap in the template.
template <class T>
T* ChildComponent(engine::GameObject& button, const char* name) {
  engine::Transform* child = button.transform().Find(name);
  return child ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// ---- Building ----

void UI_Ball::GenerateButtons() {
  engine::ui::UIGrid* g = grid.Get();
  const engine::Template* button = ResourcesManager::GetTemplate(BUTTON_TEMPLATE);
  // Returning here on a first build keeps golfCounts at 0 and the per-button lists empty; the
  // range checks in SetButtonState, SetBackSelected and Button then make those calls do nothing.
  if (!g || !button) {
    engine::Log::Error(std::string("not found file :") + ResourcesManager::TEMPLATE_PATH + BUTTON_TEMPLATE);
    return;
  }
  golfCounts = BallCount;
  const size_t n = static_cast<size_t>(golfCounts);
  // All the lists get their full length before the loop, so a button or child that can't be made
  // leaves an empty reference in its slot and the others still sit at ball id − 1.
  golfSprites.assign(n, {});
  backSprites.assign(n, {});
  LockSprites.assign(n, {});
  LevelLable.assign(n, {});
  distanceLabelObjs.assign(n, {});
  scaleTweens.assign(n, {});
  pictureNames_.assign(n, {});
  DataCalManager& calc = DataCalManager::Instance();
  const int current = PlayerPrefsManager::CurBall();
  engine::Ref<UI_Ball> self(this);
  for (int i = 1; i <= golfCounts; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    engine::GameObject* b = engine::Instantiate(*button, &g->gameObject());
    if (!b) continue;
    // BallIdOf reads the id back from this name when the button is tapped, so the two must keep
    // the same format.
    b->SetName("ball" + std::to_string(i));
    b->transform().SetLocalScale(engine::Vec3(1.0f));
    b->transform().SetLocalPosition(engine::Vec3(0.0f));
    if (auto* l = ChildComponent<engine::ui::UILabel>(*b, "Distance_Label")) {
      l->SetText(calc.GetName(i));
      distanceLabelObjs[k].Reset(&l->gameObject());
    }
    if (auto* l = ChildComponent<engine::ui::UILabel>(*b, "Level_Label")) {
      l->SetText("Level " + std::to_string(i));
      LevelLable[k].Reset(l);
    }
    if (auto* s = ChildComponent<engine::ui::UISprite>(*b, "Golf_Sprite")) {
      pictureNames_[k] = BallPictures::PictureName(i);
      const int side = static_cast<int>(std::lround(PICTURE_SIZE * BALL_UI_RATIO));
      s->SetSize(side, side);
      golfSprites[k].Reset(s);
    }
    backSprites[k].Reset(b->GetComponent<engine::ui::UISprite>());
    scaleTweens[k].Reset(b->GetComponent<engine::ui::TweenScale>());
    LockSprites[k].Reset(ChildComponent<engine::ui::UISprite>(*b, "Lock_Sprite"));
    // Dragging over a button scrolls the list: the toolkit hands the drag to the scroll view.
    engine::ui::UIEventListener::Get(*b)->RegisterButtonMethod(
        [self](engine::GameObject* clicked) {
          if (UI_Ball* s = self.Get()) s->OnGolfButtonClicked(clicked);
        },
        UIManager::Ball, false);
    // Ids rise through the loop, so the highest owned one is what remains at the end;
    // UpdateLockAll uses it as its upper bound.
    if (IsOwned(i)) MaxPlayerLevel = i;
    SetButtonState(i, IsOwned(i));
    SetBackSelected(i, i == current);
  }
  g->Reposition();
  if (engine::ui::UIScrollView* view = scrollView.Get()) {
    view->ResetPosition();
    // Read only after the reset has put the list at its top: ScrollOffset subtracts this from the
    // content's current y, so a value taken mid-scroll would shift every later scroll target.
    if (engine::Transform* content = view->Content()) contentTopY_ = content->LocalPosition().y;
  }
  UpdateCount();
  // The atlas can arrive before the buttons exist; ShowPictures then only stores it, and this call
  // puts it to use.
  if (picturesAtlas_) ShowPictures(picturesAtlas_);
}

void UI_Ball::ShowPictures(const std::shared_ptr<engine::ui::UIAtlas>& atlas) {
  picturesAtlas_ = atlas;
  if (!atlas || golfSprites.empty()) return;
  for (size_t k = 0; k < golfSprites.size(); ++k) {
    engine::ui::UISprite* s = golfSprites[k].Get();
    // A ball missing from the atlas keeps the template's sprite; the others still get their
    // pictures.
    if (!s || !atlas->HasSprite(pictureNames_[k])) continue;
    s->SetAtlas(atlas);
    s->SetSpriteName(pictureNames_[k]);
  }
  picturesShown_ = true;
}

void UI_Ball::UpdateCount() {
  engine::ui::UILabel* label = countLabel.Get();
  if (!label) return;
  // Unlock ids can run past the collection, so the stored maximum is capped: with 70 balls, a
  // maximum of 73 reads "70 / 70".
  const int owned = std::clamp(PlayerPrefsManager::GetBallMaxID(), 0, BallCount);
  label->SetText(std::to_string(owned) + " / " + std::to_string(BallCount));
}

// ---- Selecting ----

int UI_Ball::BallIdOf(const engine::GameObject& button) {
  const std::string& name = button.Name();
  constexpr std::string_view prefix = "ball";
  // The bare prefix with no digits after it counts as another object too.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  int id = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    // The size test comes before the multiplication, so a long run of digits gives 0 instead of
    // overflowing the int. "ball12" goes 0, 1, 12, while "ball1x" gives 0.
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || id > 100000) return 0;
    id = id * 10 + (name[i] - '0');
  }
  return id;
}

bool UI_Ball::IsOwned(int ID) const {
  return ID >= 1 && PlayerPrefsManager::GetHasBall(ID);
}

// Reaches the button through its tile sprite, so the result is null for an id outside the grid and
// for a button whose root has no sprite.
engine::GameObject* UI_Ball::Button(int ID) const {
  if (ID < 1 || ID > static_cast<int>(backSprites.size())) return nullptr;
  engine::ui::UISprite* s = backSprites[static_cast<size_t>(ID - 1)].Get();
  return s ? &s->gameObject() : nullptr;
}

void UI_Ball::OnGolfButtonClicked(engine::GameObject* button) {
  // Nothing while a celebration runs or while the card slides in or out.
  if (!button || isForceLockState || IsSliding() || !isShowPopup) return;
  // An object that is not a ball button yields id 0, which IsOwned rejects, so such a tap ends
  // there.
  ClickButtonForID(BallIdOf(*button));
}

void UI_Ball::ClickButtonForID(int ID) {
  if (isForceLockState || !IsOwned(ID)) return;
  if (ID == PlayerPrefsManager::CurBall()) {
    CloseBySelf();
    return;
  }
  StopAutoBack();
  Select(ID);
}

// The last-ball flag has to be read before Select, because selecting ball BallCount sets it
// through SetBackSelected. The first time that ball is celebrated the screen therefore isn't asked
// to close; a later celebration at or past BallCount is.
void UI_Ball::ClickNewBallForID(int ID) {
  if (!IsOwned(ID)) return;
  // Beyond the collection, once its last ball has been seen, there is nothing new to look at: the
  // screen closes when the cup's show is over (never in the middle of it).
  if (ID >= BallCount && PlayerPrefsManager::HasLastBallClick()) closeAfterShow_ = true;
  StopAutoBack();
  if (ID != PlayerPrefsManager::CurBall()) Select(ID);
}

void UI_Ball::Select(int ID) {
  // The old mark is cleared before the new one is set. Past the collection both ids can clamp to
  // the last button: with CurBall at 70 of 70 and ID 73, the tile is cleared and then marked
  // again, whereas the reverse order would leave it plain.
  SetBackSelected(PlayerPrefsManager::CurBall(), false);
  SetBackSelected(ID, true);
  if (ID <= BallCount)
    if (engine::ui::TweenScale* t = scaleTweens[static_cast<size_t>(ID - 1)].Get()) t->PlayForwardFromStart();
  // The stored choice stays within the collection, while the delegate below receives the ID as it
  // was passed in.
  PlayerPrefsManager::SetCurBall(std::min(ID, BallCount));
  OnBallChanged.Invoke(ID);
}

// ---- Looks ----

void UI_Ball::SetBackSelected(int ID, bool isSelected) {
  ID = std::min(ID, BallCount);
  if (ID < 1 || ID > static_cast<int>(backSprites.size())) return;
  if (engine::ui::UISprite* s = backSprites[static_cast<size_t>(ID - 1)].Get())
    s->SetSpriteName(isSelected ? kSelectedTile : kTile);
  // Marking the last ball also records that it has been seen, whichever path led here, including
  // the initial build of the grid. ClickNewBallForID depends on this.
  if (isSelected && ID == BallCount) PlayerPrefsManager::SetHasLastBallClick(true);
}

void UI_Ball::SetButtonState(int ID, bool enabled) {
  // An id past the collection acts on the last button, as in SetBackSelected; an id below 1 is
  // dropped by the next check.
  ID = std::min(ID, BallCount);
  if (ID < 1 || ID > static_cast<int>(backSprites.size())) return;
  const size_t k = static_cast<size_t>(ID - 1);
  if (engine::ui::UISprite* lock = LockSprites[k].Get()) lock->gameObject().SetActive(!enabled);
  if (engine::GameObject* distance = distanceLabelObjs[k].Get()) distance->SetActive(!enabled);
  if (engine::ui::UILabel* level = LevelLable[k].Get())
    level->color = enabled ? engine::Vec4(1.0f) : LOCKED_LABEL_COLOR;
  if (engine::ui::UISprite* tile = backSprites[k].Get()) tile->color = enabled ? engine::Vec4(1.0f) : LOCKED_TILE_COLOR;
  // The ball being celebrated keeps its grey until its colours come in.
  const bool celebrating = isForceLockState && !celebrated_ && ID == std::min(unlockID, BallCount);
  if (engine::ui::UISprite* picture = golfSprites[k].Get())
    if (!celebrating) picture->color = enabled ? engine::Vec4(1.0f) : LOCKED_PICTURE_COLOR;
}

void UI_Ball::UpdateLockAll(int id) {
  // Buttons above MaxPlayerLevel are left as they are, and an id outside this range leaves every
  // visited tile unselected.
  for (int i = 1; i <= std::min(MaxPlayerLevel, golfCounts); ++i) {
    SetButtonState(i, true);
    SetBackSelected(i, i == id);
  }
  // This returns the list to its start, so a caller that wants a given ball in view must call
  // SetScrollViewPos afterwards.
  if (engine::ui::UIScrollView* view = scrollView.Get()) view->ResetPosition();
}

// Fades the colour rather than the alpha, which is 1 at both ends when the picture starts from its
// locked tint. It relies on SetButtonState having left the celebrated picture grey; from a white
// picture there would be no visible change.
void UI_Ball::ShowUnlockAlphaTween(int ID) {
  ID = std::min(ID, BallCount);
  if (ID < 1 || ID > static_cast<int>(golfSprites.size())) return;
  engine::ui::UISprite* picture = golfSprites[static_cast<size_t>(ID - 1)].Get();
  if (!picture) return;
  auto* tween = picture->gameObject().GetComponent<engine::ui::TweenColor>();
  // The tween is added once and reused, so repeated celebrations don't pile up components on the
  // picture.
  if (!tween) tween = picture->gameObject().AddComponent<engine::ui::TweenColor>();
  tween->from = picture->color;
  tween->to = engine::Vec4(1.0f);
  tween->duration = UNLOCK_COLOR_TIME;
  tween->PlayForwardFromStart();
}

// ---- Scrolling ----

float UI_Ball::ScrollBarValueFor(int ID, int buttonCount) {
  const int row = (std::clamp(ID, 1, BallCount) - 1) / COUNT_EACH_LINE;
  // Integer division counts full rows only: 70 buttons give 17 full rows, so lastRow is 16. Ball
  // 33 is in row 8 and gives 0.5; ball 70 is in row 17 and gives 1.0625, above 1. With fewer than
  // eight buttons lastRow is not positive and the value is 0, which also avoids dividing by zero.
  const int lastRow = buttonCount / COUNT_EACH_LINE - 1;
  return lastRow > 0 ? static_cast<float>(row) / static_cast<float>(lastRow) : 0.0f;
}

float UI_Ball::ScrollOffsetFor(int ID, int buttonCount) {
  // Clamping keeps the partial last row within the scroll range: with 70 buttons, ball 33 maps to
  // 925 and ball 70 to 1850 rather than about 1966.
  const float f = engine::math::Clamp01(ScrollBarValueFor(ID, buttonCount));
  return SCROLL_VIEW_MIN_Y + (SCROLL_VIEW_MAX_Y - SCROLL_VIEW_MIN_Y) * f;
}

float UI_Ball::ScrollOffset() const {
  const engine::ui::UIScrollView* view = scrollView.Get();
  const engine::Transform* content = view ? view->Content() : nullptr;
  return content ? content->LocalPosition().y - contentTopY_ : 0.0f;
}

void UI_Ball::SetScrollViewPos(int ID) {
  if (engine::ui::UIScrollView* view = scrollView.Get()) {
    view->StopMomentum();
    // The move is relative, hence the subtraction: with the list at 300 and a target of 925, the
    // content moves by 625. Momentum is stopped first so that an earlier drag doesn't carry the
    // list past the target.
    view->MoveContent(engine::Vec2(0.0f, ScrollOffsetFor(ID, golfCounts) - ScrollOffset()));
  }
  if (engine::ui::UIProgressBar* bar = scrollbar.Get()) bar->SetValue(ScrollBarValueFor(ID, golfCounts));
}
