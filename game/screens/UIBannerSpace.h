#pragma once
#include "engine/scene/Component.h"

// Keeps an anchored object clear of the host's banner: its anchor's vertical offset is the
// design offset plus the height the banner covers at the bottom now (0 while there is none).
class UIBannerSpace : public engine::Component {
 public:
  // Offset from the bottom edge without a banner, in interface units.
  float baseOffset = 0.0f;

 protected:
  void Update() override;
};
