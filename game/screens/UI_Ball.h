#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/ball/Ball.h"
#include "game/flow/BallScreen.h"
#include "game/screens/UI_Base.h"
#include "game/shared/GameDefine.h"

namespace engine::ui {
class UIAtlas;
class UIGrid;
class UILabel;
class UIProgressBar;
class UIScrollView;
class UISprite;
class TweenPosition;
class TweenScale;
class UITweener;
}  // namespace engine::ui
class UI_RewardCup;

// The ball collection: every ball as a button in a scrolling grid, four to a row, with its picture,
// level number and unlock distance; locked balls carry a lock. Touching an unlocked ball plays it,
// touching the selected one again closes the screen. After a kick that beat unlock distances the
// game controller hands the new balls over: all but the last are unlocked silently, the last opens
// the screen with its celebration (the reward cup rolls its level, the ball is selected,
// fireworks), after which the screen closes by itself unless the player acts.
//
// A full-panel screen: it pushes no layer (its buttons live on the main screen's set); it pushes
// its open/close toggle as the back handler. Provides itself as the game controller's BallScreen.
class UI_Ball : public UI_Popup, public BallScreen {
 public:
  // Buttons in the grid: one per ball of the collection.
  static constexpr int BallCount = Ball::BALL_COUNT;
  static constexpr float BALL_UI_RATIO = 1.0f;
  static constexpr int COUNT_EACH_LINE = 4;
  // Scroll range of the grid in interface units: the layout puts the last row in view at the end.
  static constexpr float SCROLL_VIEW_MIN_Y = 0.0f;
  static constexpr float SCROLL_VIEW_MAX_Y = 1850.0f;
  // After a celebration the screen closes by itself this long after the cup's show.
  static constexpr float AUTO_BACK_TIME = 5.0f;
  // The new ball's picture turns from grey to its colours in this time.
  static constexpr float UNLOCK_COLOR_TIME = 0.5f;
  // Size of the picture in a button, in interface units.
  static constexpr int PICTURE_SIZE = 76;
  // A locked button: its picture darkened to a silhouette under the lock, its tile and level
  // greyed. An unlocked one shows them untinted (white).
  static constexpr engine::Vec4 LOCKED_PICTURE_COLOR{0.28f, 0.33f, 0.42f, 1.0f};
  static constexpr engine::Vec4 LOCKED_TILE_COLOR{0.78f, 0.82f, 0.88f, 1.0f};
  static constexpr engine::Vec4 LOCKED_LABEL_COLOR{0.60f, 0.65f, 0.72f, 1.0f};
  // The button template, under "Prefabs/".
  static constexpr const char* BUTTON_TEMPLATE = "GolfButton";

  // ---- Scene references ----
  // The entry button's picture (its parent is the button) and the back button's picture (its
  // parent is the button "ballBack").
  engine::Ref<engine::ui::UISprite> golfSprite;
  engine::Ref<engine::ui::UISprite> golfback;
  // Full-screen catcher behind the card: closes the screen when touched; active while open.
  engine::Ref<engine::GameObject> backButton;
  // What is shown only while the screen is: the card with the grid.
  engine::Ref<engine::GameObject> gridTrans;
  engine::Ref<UI_RewardCup> ui_RewardCup;
  // Forward moves the entry button to its open place (out of the way) and the back button in.
  engine::Ref<engine::ui::TweenPosition> BallPosAnima;
  engine::Ref<engine::ui::TweenPosition> BackPosAnima;
  // The card's slide: forward opens; each end calls OnUnlockPanelShowDone.
  engine::Ref<engine::ui::TweenPosition> popup_anima;
  engine::Ref<engine::ui::UIProgressBar> scrollbar;
  // The scroll view and the grid under it. The toolkit hands the drags of any button under the
  // scroll view to it, so dragging over a button scrolls the list.
  engine::Ref<engine::ui::UIScrollView> scrollView;
  engine::Ref<engine::ui::UIGrid> grid;
  // Slides of the mission, character and arrow entry buttons (forward: out of the way).
  std::vector<engine::Ref<engine::ui::UITweener>> otherEntrySlides;
  // "N / 70": how many of the balls are unlocked.
  engine::Ref<engine::ui::UILabel> countLabel;

  // ---- State ----
  // An unlock celebration runs: toggles and ball buttons are ignored.
  bool isForceLockState = false;
  // The automatic close after a celebration counts BackTime up to AUTO_BACK_TIME.
  bool isForceBackFlag = false;
  float BackTime = 0.0f;
  bool isShowPopup = false;
  // Buttons built (BallCount once the grid is generated).
  int golfCounts = 0;
  // Per button, by ball id − 1.
  std::vector<engine::Ref<engine::ui::UISprite>> golfSprites;
  std::vector<engine::Ref<engine::ui::UISprite>> backSprites;
  std::vector<engine::Ref<engine::ui::UISprite>> LockSprites;
  std::vector<engine::Ref<engine::ui::UILabel>> LevelLable;
  std::vector<engine::Ref<engine::GameObject>> distanceLabelObjs;
  std::vector<engine::Ref<engine::ui::TweenScale>> scaleTweens;
  // The highest unlocked ball seen (only grows; at most BallCount).
  int MaxPlayerLevel = 0;
  // The ball being celebrated.
  int unlockID = 0;

  // A new ball was chosen: the ball in play changes to it (Ball.ChangeBall).
  Void_Int_Delegate OnBallChanged;
  // A ball was stored as unlocked (silently or by its celebration): the arrow screen refreshes
  // its reminder, which depends on the highest ball.
  Void_Int_Delegate OnBallUnlocked;

  int uiType() const override;

  // The entry button, the back button, the catcher and the back key: open or close.
  void OnGolfClicked(engine::GameObject* button);
  // Opens with ball `ID` in view; closes (a given button removes the back handler it pushed).
  void ShowPanel(engine::GameObject* button, int ID);
  void ClosePanel(engine::GameObject* button);
  // The entry button moves away and back (the mission, character and arrow screens).
  void BallBtnHide();
  void BallBtnShow();
  // BallScreen: the celebrated unlock and the silent one.
  void UnlockBalls(int ID) override;
  void UnlockBallsWithOutEffect(int ID) override;
  // The reward cup's show is over: the lock lifts and the automatic close starts.
  void SetForeUnLockState();

  // A ball button: selects its ball, or closes the screen for the selected one.
  void OnGolfButtonClicked(engine::GameObject* button);
  void ClickButtonForID(int ID);
  // The same for the ball a celebration selects.
  void ClickNewBallForID(int ID);
  void SetBackSelected(int ID, bool isSelected);
  void SetButtonState(int ID, bool enabled);
  void UpdateLockAll(int id);
  void SetScrollViewPos(int ID);
  void ShowUnlockAlphaTween(int ID);
  void OnUnlockPanelShowDone();
  void UpdateAutoBack();
  void GenerateButtons();

  // How far the grid is scrolled from its top, in interface units.
  float ScrollOffset() const;
  // Where SetScrollViewPos puts ball `ID`: the scroll offset and the scroll bar's value (which
  // the bar caps at 1).
  static float ScrollOffsetFor(int ID, int buttonCount);
  static float ScrollBarValueFor(int ID, int buttonCount);
  // The ball a profile plays: its CurBall when that is an unlocked ball of the collection,
  // otherwise the highest unlocked one (ball 1 below 1).
  static int PlayableBall(int curBall, int maxBallId);
  // The ball id of a ball button ("ball12" → 12), 0 for another object.
  static int BallIdOf(const engine::GameObject& button);
  // The card slides (opening or closing).
  bool IsSliding() const;
  // The ball pictures are in the buttons (windowed runs, once baked).
  bool HasPictures() const { return picturesShown_; }

 protected:
  void Init() override;
  void Start() override;
  void Update() override;

 private:
  void CheckPlayedBall();
  void RegisterButtons();
  void ShowPictures(const std::shared_ptr<engine::ui::UIAtlas>& atlas);
  void UpdateCount();
  void StopAutoBack();
  // Closes with the screen's own object, so the back handler it pushed goes too: the automatic
  // close, re-selecting the selected ball, the end of a show beyond the collection.
  void CloseBySelf();
  // Plays ball `ID`: the marks move, the button pops, the profile and the ball in play follow.
  void Select(int ID);
  void RefreshReminders(int ID);
  bool IsOwned(int ID) const;
  engine::GameObject* Button(int ID) const;
  engine::Provision<BallScreen> provision_;
  bool picturesShown_ = false;
  // The celebrated ball has been stored and selected (the panel reached its place).
  bool celebrated_ = false;
  // A celebration beyond the collection asked to close once the cup's show is over.
  bool closeAfterShow_ = false;
  // The menu bar was live before the screen opened.
  bool menuWasLive_ = true;
  // The grid's content position with the first row at the top.
  float contentTopY_ = 0.0f;
  std::vector<std::string> pictureNames_;
  std::shared_ptr<engine::ui::UIAtlas> picturesAtlas_;
};
