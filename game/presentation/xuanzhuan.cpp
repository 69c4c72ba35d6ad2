/*
 * Leaves frame time out: 60 frames a second give 120 degrees.
 */
#include "game/presentation/xuanzhuan.h"

#include "engine/scene/Transform.h"

void xuanzhuan::Update() {
  transform().Rotate({DEGREES_PER_FRAME, 0.0f, 0.0f}, false);
}
