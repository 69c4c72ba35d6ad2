#pragma once
#include <array>
#include <deque>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/Hud.h"
#include "game/screens/UI_Base.h"
#include "game/shared/GameDefine.h"

namespace engine::ui {
class UISprite;
class UILabel;
class UICollider;
class UITweener;
class TweenPosition;
class TweenAlpha;
}  // namespace engine::ui

// What the player sees over the scene while a kick runs and when it ends: the judgement, the gold
// amounts that fly to the counter, the flag where the ball stopped with its record line (whose end
// opens the result dialog), the large distance label and the fade that hides the reset. Provides
// itself as the game controller's Hud.
class UI_Misc : public UI_Normal, public Hud {
 public:
  static constexpr float EVALUATION_STAY_TIME = 2.0f;
  static constexpr float FLAG_X_OFFSET = -30.0f;
  static constexpr float FLAG_Y_OFFSET = 250.0f;
  static constexpr float LABEL_X_OFFSET = 60.0f;
  static constexpr float LABEL_Y_OFFSET = 30.0f;
  static constexpr float RECORD_LINE_TIME = 2.5f;
  // Space kept between the distance label and the screen's right edge.
  static constexpr float EDGE_MARGIN = 12.0f;
  // Room the flag keeps: below the top bar and the distance bars, right of it for its figure,
  // and from the other edges.
  static constexpr float FLAG_TOP_SPACE = 300.0f;
  static constexpr float FLAG_RIGHT_SPACE = 180.0f;
  static constexpr float FLAG_SIDE_MARGIN = 20.0f;

  // Scene references.
  engine::Ref<engine::ui::UISprite> evaluateSprite;
  // Position, rotation and scale tweens of the judgement, found on its object.
  std::array<engine::Ref<engine::ui::UITweener>, 3> evaluateTweens;
  engine::Ref<engine::ui::TweenAlpha> boardTween;
  engine::Ref<engine::ui::UICollider> boardCollider;
  std::function<void()> onTweenDarkest;
  std::deque<int> GoldIndex{0, 1, 2};
  std::array<engine::Ref<engine::ui::UILabel>, 3> clickGoldLabels;
  std::array<engine::Ref<engine::ui::TweenPosition>, 3> clickTweenPos;
  std::array<engine::Ref<engine::ui::TweenAlpha>, 3> clickTweenAlpha;
  engine::Ref<engine::ui::UILabel> distanceLabel;
  engine::Ref<engine::ui::TweenAlpha> recordLineTween;
  engine::Vec3 flagPos{0.0f};
  engine::Ref<engine::ui::TweenPosition> distanceTween;
  int distance = 0;
  engine::Ref<engine::ui::TweenPosition> FlagAnima;
  engine::Ref<engine::ui::UITweener> NormalPosAnima;
  engine::Ref<engine::ui::UITweener> BestPosAnima;
  engine::Ref<engine::GameObject> FlagNormalObj;
  engine::Ref<engine::GameObject> FlagBestObj;
  engine::Ref<engine::ui::UILabel> normalLabel;
  engine::Ref<engine::ui::UILabel> bestLabel;

  int uiType() const override;

  void ShowEvaluate(EularEvaluation evaluation) override;
  // An amount picked up at a point of the interface plane.
  void ShowEatGold(int Gold, engine::Vec3 position) override;
  // The ball stopped at world point `pos`; `IsBest` when it is a new record.
  void ShowResult(engine::Vec3 pos, bool IsBest) override;
  void ShowLine();
  // Slides in the large distance label (at the end of the flag's drop).
  void OnRecordTweenFinish();
  void HideLine() override;
  // Fades to dark, runs `OnDarkest` there and fades back.
  void SetAlphaBoardTween(std::function<void()> OnDarkest) override;
  // A landing point on the plane moved to the nearest place where the flag can be read.
  static engine::Vec3 KeepFlagOnScreen(engine::Vec3 planePoint);

 protected:
  void Init() override;

 private:
  void OnBoardTweenFinished();
  int evaluateRoutine_ = -1;
  engine::Provision<Hud> provision_;
};
