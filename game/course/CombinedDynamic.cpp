/*
 * Batches the scenery under its object once, keeping the count.
 */
#include "game/course/CombinedDynamic.h"

#include "engine/render/StaticBatching.h"

void CombinedDynamic::Awake() {
  batches_ = engine::StaticBatching::Combine(&gameObject());
}
