#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class UIPanel;
class UIScrollView;
class UISprite;
}  // namespace engine::ui

// Fits a card of a full-panel screen (missions, characters, arrows) to the screen, on the card's
// root object, whose parent stands at the plane's centre. The card keeps its design width on
// screens as wide as 480 : 800 or wider and scales down on narrower ones (as ScaleUI does). A
// filling card takes the height between the plane's top and bottom edges less the margins, up to
// `maxHeight` design units (standing on the bottom margin, above the host's banner while one
// shows), so a tall phone shows more of its
// list; the header stays at the
// card's top edge, the list's clip fills the rest and goes back to its start when its size
// changes. A card that does not fill keeps `maxHeight` and hangs `topMargin` below the top edge.
class UIPanelFit : public engine::Component {
 public:
  bool fill = true;
  // Design width of the card.
  float width = 440.0f;
  // Room kept free above and below the card, in plane units (the top bar, the 3D view).
  float topMargin = 0.0f;
  float bottomMargin = 0.0f;
  // A card sized to its whole content (a grid of two rows) keeps its height when the host's banner
  // takes room at the bottom: it rises into its top margin by the banner's height instead.
  bool riseOverBanner = false;
  // Design height limits.
  float minHeight = 300.0f;
  float maxHeight = 800.0f;
  // Below the card's top edge: the header's height; above its bottom edge: the list's margin.
  float headerHeight = 0.0f;
  float listBottom = 0.0f;

  engine::Ref<engine::ui::UISprite> card;
  engine::Ref<engine::GameObject> header;
  engine::Ref<engine::ui::UIPanel> list;
  engine::Ref<engine::ui::UIScrollView> scrollView;

  // Lays the card out for the current plane now.
  void Fit();
  // The card's design height after the last fit.
  float Height() const { return height_; }
  float Scale() const { return scale_; }

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override;

 private:
  float planeWidth_ = -1.0f;
  float planeHeight_ = -1.0f;
  float banner_ = -1.0f;
  float height_ = 0.0f;
  float scale_ = 1.0f;
};
