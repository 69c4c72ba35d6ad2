#pragma once
#include "engine/scene/Component.h"

// The interface's virtual screen size, computed once per run by the first interface root.
class UIController : public engine::Component {
 public:
  static inline bool InitScreenSizeFlag = false;
  static inline float ScreenWidth = 0.0f;
  static inline float ScreenHeight = 800.0f;
  static inline float ScreenWidthScale = 0.0f;
  static inline float ScreenHeightScale = 0.0f;

  // The toolkit root's virtual height that this root scales to.
  float manualHeight = 800.0f;

  // Computes the values from a physical screen size, once per run (no-op once computed).
  static void ComputeScreenSize(float manualHeight, float pixelWidth, float pixelHeight);

 protected:
  void Awake() override;
};
