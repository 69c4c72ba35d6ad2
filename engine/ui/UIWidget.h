#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine::ui {

class UIPanel;

// Where a widget's own position sits on its rectangle.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// The pivot as a fraction of the rectangle, (0, 0) bottom left to (1, 1) top right.
Vec2 PivotFraction(Pivot pivot);

// A rectangle of the interface with a pivot, size, depth, colour and alpha. A plain widget draws
// nothing (a container whose alpha its children inherit); sprites, labels and textures derive
// from it and fill geometry.
class UIWidget : public Component {
 public:
  Pivot pivot = Pivot::Center;
  // Draw order inside the panel: higher draws on top and is hit first.
  int depth = 0;
  // Tint; its alpha multiplies with the parents' alpha.
  Vec4 color{1.0f};

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Sets the size (at least 2 × 2, as an empty widget cannot be hit or drawn).
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }

  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // Own alpha times the alpha of every widget above it up to its panel, times the panel's.
  float FinalAlpha() const;
  // The panel this widget draws in.
  UIPanel* Panel() const;

  // The rectangle in local units, placed by the pivot.
  Rect LocalRect() const;
  // The four corners in interface units: bottom left, top left, top right, bottom right.
  void WorldCorners(Vec2 (&out)[4]) const;
  // The centre in interface units.
  Vec2 WorldCenter() const;

  // Sizes the widget to its content (a sprite to its image, a label to its text).
  virtual void MakePixelPerfect() {}
  // Fills geometry in local units; the base draws nothing.
  virtual void Fill(UIGeometry& geometry) {}
  // What the geometry binds (image, shading). The base is an untextured fill.
  virtual UIBatchKey BatchKey() const { return {}; }
  // Called with the draw call of this widget when it has its own material, before drawing.
  std::function<void(UIDrawCall&)> onRender;

  // Bumped on every change that alters the size (for colliders and layouts that follow it).
  uint64_t SizeVersion() const { return sizeVersion_; }

 protected:
  // Colour with the final alpha, for filling.
  Vec4 DrawColor() const;
  int width_ = 100;
  int height_ = 100;
  uint64_t sizeVersion_ = 0;
};

}  // namespace engine::ui
