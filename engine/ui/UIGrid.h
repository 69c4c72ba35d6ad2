#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {

// Lays its active children out in cells, in child order: rows of `maxPerLine` (horizontal) or
// columns (vertical), from the grid's origin to the right and down.
class UIGrid : public Component {
 public:
  enum class Arrangement { Horizontal, Vertical };
  Arrangement arrangement = Arrangement::Horizontal;
  float cellWidth = 100.0f;
  float cellHeight = 100.0f;
  // Cells per row (or column); 0 puts everything on one line.
  int maxPerLine = 0;
  bool hideInactive = true;
  // Lays the children out again at the next update.
  bool repositionNow = false;

  // Lays the children out now.
  void Reposition();

 protected:
  void Start() override { Reposition(); }
  void LateUpdate() override;
};

}  // namespace engine::ui
