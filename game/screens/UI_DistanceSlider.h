#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/DistanceBars.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class UIProgressBar;
class UILabel;
class UIWidget;
class UITweener;
class TweenPosition;
}  // namespace engine::ui

// The two bars at the top during a kick: the current distance and the record, both against the
// distance that unlocks the next ball. The record marker fades while the current bar passes it.
// Provides itself as the game controller's DistanceBars.
class UI_DistanceSlider : public UI_Normal, public DistanceBars {
 public:
  static constexpr float OFFSET_ALPHA_DOWN = 0.11f;
  static constexpr float OFFSET_ALPHA_UP = -0.054f;
  static constexpr float ALPHA_VALUE = 0.5f;

  engine::Ref<engine::ui::UIProgressBar> curDistanceSlider;
  engine::Ref<engine::ui::UIProgressBar> recordSlider;
  engine::Ref<engine::ui::UILabel> curDisLabel;
  engine::Ref<engine::ui::UILabel> recordLabel;
  engine::Ref<engine::ui::UILabel> unlockLabel;
  int sliderMaxValue = 1;
  engine::Ref<engine::ui::UIWidget> recordThumbParent;
  int updateSliderFrame = 0;
  // Forward slides the panel out, reverse brings it in.
  engine::Ref<engine::ui::TweenPosition> posTween;
  engine::Ref<engine::GameObject> DistanceLabel;
  engine::Ref<engine::ui::UITweener> BallPosAnima;
  // Slides of the entry buttons that make way while a kick runs (forward: out).
  std::vector<engine::Ref<engine::ui::UITweener>> entryButtonTweens;

  int uiType() const override;
  void ResetUI() override;
  void SliderShow() override;
  void SliderHide() override;
  void UpdateDistanceSlider(float distance) override;
  void SetUnlockLabel();
  void SetRecordSlider();
  void SetCurSlider(float distance);
  void SetRecorderAlpha();
  // The record marker's alpha for bar values: dimmed while the two are close.
  static float RecordAlpha(float current, float record);
  bool IsShown() const { return shown_; }

 protected:
  void Init() override;

 private:
  void Announce(bool shown);
  bool shown_ = false;
  engine::Provision<DistanceBars> provision_;
};
