#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class UIWidget;
}

// Widgets that size themselves to the screen's aspect ratio, computed when created and again
// whenever the screen size changes. W and H are the screen size in pixels.
class UIAspectWidget : public engine::Component {
 public:
  // The widget's design size and the design screen width.
  int width = 480;
  int height = 800;
  float originWidth = 480.0f;
  engine::Ref<engine::ui::UIWidget> uiWidget;

  // Applies the rule for the current screen size.
  virtual void Fit() = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int resizeId_ = -1;
};

// Keeps the design size's share of a 480 × 800 screen: s = min(W / 480, H / 800).
class UIWidgetFit : public UIAspectWidget {
 public:
  static glm::ivec2 Size(engine::Vec2 screen, int width, int height);
  void Fit() override;
};

// Scales the width with the screen's aspect ratio; the collider follows.
class UIWidgetResizeFit : public UIAspectWidget {
 public:
  static int Width(engine::Vec2 screen, int width, float originWidth);
  void Fit() override;
};

// Scales width and height with the aspect ratio, the height never above its design value.
class UIWidgetResizePortrait : public UIAspectWidget {
 public:
  static glm::ivec2 Size(engine::Vec2 screen, int width, int height, float originWidth);
  void Fit() override;
};

// Shrinks a panel on screens narrower than 480 : 800; wider ones keep scale 1.
class ScaleUI : public engine::Component {
 public:
  static constexpr float ScreenRatio = 1.6666666f;
  static float Scale(engine::Vec2 screen);
  void Apply();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int resizeId_ = -1;
};
