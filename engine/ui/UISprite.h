#pragma once
#include <memory>
#include <string>

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIWidget.h"

namespace engine {
class Material;
}

namespace engine::ui {

// A widget that draws one sprite of an atlas: stretched over its rectangle (simple), with its
// borders kept at their size and the middle stretched (sliced), or cut to a fraction (filled).
class UISprite : public UIWidget {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillDirection { Horizontal, Vertical };

  Type type = Type::Simple;
  FillDirection fillDirection = FillDirection::Horizontal;
  // Share of the sprite shown when filled, 0..1, from the left (or the bottom).
  float fillAmount = 1.0f;

  // The atlas; the interface's default atlas when none is set.
  void SetAtlas(std::shared_ptr<UIAtlas> atlas) { atlas_ = std::move(atlas); }
  const std::shared_ptr<UIAtlas>& Atlas() const;
  // Picks a sprite by name; logs once and draws nothing when the atlas has no such sprite.
  void SetSpriteName(std::string name);
  const std::string& SpriteName() const { return spriteName_; }
  // The picked sprite's data, or null.
  const UISpriteData* Data() const;

  // Sizes the widget to the sprite's image.
  void MakePixelPerfect() override;
  void Fill(UIGeometry& geometry) override;
  UIBatchKey BatchKey() const override;
  // Draws with this material instead of the shared one (never merged with other widgets).
  std::shared_ptr<Material> material;

 private:
  mutable std::shared_ptr<UIAtlas> atlas_;
  std::string spriteName_;
  mutable bool warned_ = false;
};

}  // namespace engine::ui
