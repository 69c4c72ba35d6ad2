#include "content/interface/LoadingBar.h"

#include "content/interface/UILayout.h"
#include "engine/ui/UIProgressBar.h"

namespace content {

namespace {

using engine::ui::UISprite;
using interface::SpriteLayout;

namespace layout {
constexpr int kPanelDepth = 500;
constexpr float kPlaneHalfHeight = 400.0f;
constexpr SpriteLayout kBack{.sprite = "loading_bg", .size = {340, 40}, .depth = 1, .type = UISprite::Type::Sliced};
// A sliced fill that grows from the left keeps its rounded ends at every value.
constexpr SpriteLayout kFill{
    .sprite = "loading_fill", .size = {326, 26}, .depth = 2, .at = {0.0f, 1.0f}, .type = UISprite::Type::Sliced};
}  // namespace layout

}  // namespace

engine::ui::UIProgressBar* BuildLoadingBar(engine::GameObject* parent, const std::string& name, float y) {
  // Virtual y counts from the top; the interface plane's origin is its centre with y up.
  engine::GameObject* bar = interface::Node(name, parent, {0.0f, layout::kPlaneHalfHeight - y});
  interface::Panel(bar, layout::kPanelDepth);
  interface::Sprite(bar, "Background", layout::kBack);
  UISprite* fill = interface::Sprite(bar, "Foreground", layout::kFill);
  auto* progress = bar->AddComponent<engine::ui::UIProgressBar>();
  progress->SetForeground(fill);
  progress->SetValue(0.0f);
  return progress;
}

}  // namespace content
