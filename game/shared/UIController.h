#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RuntimeState.h"

// The interface's virtual screen size, computed once per run (per runtime) by the first
// interface root.
class UIController : public engine::Component {
 public:
  // The values of the static fields, one set per runtime.
  struct Statics {
    bool InitScreenSizeFlag = false;
    float ScreenWidth = 0.0f;
    float ScreenHeight = 800.0f;
    float ScreenWidthScale = 0.0f;
    float ScreenHeightScale = 0.0f;
  };
  static inline engine::RuntimeField<&Statics::InitScreenSizeFlag> InitScreenSizeFlag;
  static inline engine::RuntimeField<&Statics::ScreenWidth> ScreenWidth;
  static inline engine::RuntimeField<&Statics::ScreenHeight> ScreenHeight;
  static inline engine::RuntimeField<&Statics::ScreenWidthScale> ScreenWidthScale;
  static inline engine::RuntimeField<&Statics::ScreenHeightScale> ScreenHeightScale;

  // The toolkit root's virtual height that this root scales to.
  float manualHeight = 800.0f;

  // Computes the values from a physical screen size, once per run (no-op once computed).
  static void ComputeScreenSize(float manualHeight, float pixelWidth, float pixelHeight);

 protected:
  void Awake() override;
};
