/*
 * Turns the screen's pixel size into widget sizes on a plane 800 units high, and into a panel
 * scale that never exceeds 1. Each widget class supplies its own Fit; the shared base looks up the
 * widget, fits it in Awake and subscribes in Start to fit again on a resize. ScaleUI does the same
 * for a transform, with a subscription of its own.
 */
#include "game/screens/UIWidgetFit.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidget.h"

namespace {
engine::Vec2 Screen() {
  const engine::Vec2 s = engine::ui::UIRoot::ScreenPixels();
  // The fallback keeps a zero width or height out of the divisions in the sizing formulas.
  return (s.x > 0.0f && s.y > 0.0f) ? s : engine::Vec2(480.0f, 800.0f);
}
// Screen width in units of an 800-high plane.
float AspectWidth(engine::Vec2 screen) {
  return screen.x / screen.y * 800.0f;
}
}  // namespace

void UIAspectWidget::Awake() {
  if (!uiWidget.Get()) uiWidget.Reset(GetComponent<engine::ui::UIWidget>());
  Fit();
}

void UIAspectWidget::Start() {
  engine::Ref<UIAspectWidget> self(this);
  resizeId_ = engine::ui::UISystem::Get().onScreenResize.Add([self] {
    if (UIAspectWidget* w = self.Get()) w->Fit();
  });
}

void UIAspectWidget::OnDestroy() {
  // The id is still -1 if Start never ran, and then there is nothing to remove.
  if (engine::ui::UISystem* system = engine::ui::UISystem::Find(); system && resizeId_ >= 0)
    system->onScreenResize.Remove(resizeId_);
}

glm::ivec2 UIWidgetFit::Size(engine::Vec2 screen, int w, int h) {
  // The smaller ratio lets the design box fit both ways: 1080 × 1920 gives s = 2.25, so 480 × 800
  // becomes 450 × 750 on a plane 450 wide.
  const float s = std::min(screen.x / 480.0f, screen.y / 800.0f);
  return {static_cast<int>(std::floor(AspectWidth(screen) * (s * static_cast<float>(w) / screen.x))),
          static_cast<int>(std::floor(s * static_cast<float>(h) / screen.y * 800.0f))};
}

void UIWidgetFit::Fit() {
  engine::ui::UIWidget* widget = uiWidget.Get();
  if (!widget) return;
  const glm::ivec2 size = Size(Screen(), width, height);
  widget->SetSize(size.x, size.y);
}

int UIWidgetResizeFit::Width(engine::Vec2 screen, int w, float origin) {
  return static_cast<int>(std::floor(AspectWidth(screen) * (static_cast<float>(w) / origin)));
}

void UIWidgetResizeFit::Fit() {
  const int w = Width(Screen(), width, originWidth);
  if (engine::ui::UIWidget* widget = uiWidget.Get(); widget && widget->Width() != w) widget->SetWidth(w);
  // The collider keeps the design height, since only the width follows the aspect ratio here.
  if (auto* collider = GetComponent<engine::ui::UICollider>())
    collider->SetBox(collider->center, engine::Vec2(static_cast<float>(w), static_cast<float>(height)));
}

// On 960 × 1280 the plane is 600 wide, so a 480 × 800 design gets width 600, and its height of
// 1000 is cut to 800.
glm::ivec2 UIWidgetResizePortrait::Size(engine::Vec2 screen, int w, int h, float origin) {
  const float a = AspectWidth(screen);
  return {static_cast<int>(std::floor(a * static_cast<float>(w) / origin)),
          std::min(h, static_cast<int>(std::floor(a * static_cast<float>(h) / origin)))};
}

void UIWidgetResizePortrait::Fit() {
  const glm::ivec2 size = Size(Screen(), width, height, originWidth);
  if (engine::ui::UIWidget* widget = uiWidget.Get(); widget && widget->Width() != size.x)
    widget->SetSize(size.x, size.y);
  if (auto* collider = GetComponent<engine::ui::UICollider>())
    collider->SetBox(collider->center, engine::Vec2(static_cast<float>(size.x), static_cast<float>(size.y)));
}

float ScaleUI::Scale(engine::Vec2 screen) {
  // 1080 × 1920 gives 0.9375, while 960 × 1280 would give 1.25 and is held at 1.
  return std::clamp(screen.x / screen.y * ScreenRatio, 0.0f, 1.0f);
}

void ScaleUI::Apply() {
  transform().SetLocalScale(engine::Vec3(Scale(Screen())));
}

void ScaleUI::Awake() {
  Apply();
  engine::Ref<ScaleUI> self(this);
  resizeId_ = engine::ui::UISystem::Get().onScreenResize.Add([self] {
    if (ScaleUI* s = self.Get()) s->Apply();
  });
}

void ScaleUI::OnDestroy() {
  if (engine::ui::UISystem* system = engine::ui::UISystem::Find(); system && resizeId_ >= 0)
    system->onScreenResize.Remove(resizeId_);
}
