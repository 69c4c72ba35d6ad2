/*
 * Gives each child that takes part the next cell, so skipped inactive children leave no gaps.
 * Setting repositionNow puts the work off until LateUpdate.
 */
#include "engine/ui/UIGrid.h"

#include "engine/scene/GameObject.h"

namespace engine::ui {

void UIGrid::Reposition() {
  repositionNow = false;
  int index = 0;
  Transform& t = transform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    Transform* child = t.GetChild(i);
    if (hideInactive && !child->gameObject().ActiveSelf()) continue;
    int along = index, across = 0;
    if (maxPerLine > 0) {
      // With maxPerLine 3, index 4 gives along 1 and across 1: the second cell of the second line.
      along = index % maxPerLine;
      across = index / maxPerLine;
    }
    const Vec3 keep = child->LocalPosition();
    Vec3 p = arrangement == Arrangement::Horizontal ? Vec3(cellWidth * along, -cellHeight * across, keep.z)
                                                    : Vec3(cellWidth * across, -cellHeight * along, keep.z);
    child->SetLocalPosition(p);
    ++index;
  }
}

void UIGrid::LateUpdate() {
  if (repositionNow) Reposition();
}

}  // namespace engine::ui
