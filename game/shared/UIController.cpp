/*
 * Derives the virtual width and the units per pixel from the screen's aspect ratio; the flag makes
 * the first call's values stay.
 */
#include "game/shared/UIController.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

void UIController::ComputeScreenSize(float height, float pixelWidth, float pixelHeight) {
  if (InitScreenSizeFlag) return;
  InitScreenSizeFlag = true;
  if (pixelWidth <= 0.0f || pixelHeight <= 0.0f) {
    pixelWidth = 480.0f;
    pixelHeight = 800.0f;
  }
  ScreenHeight = height;
  // 1080 by 1920 pixels at height 800 give a width of 450 and both scales about 0.417.
  ScreenWidth = std::round(ScreenHeight * (pixelWidth / pixelHeight));
  ScreenWidthScale = ScreenWidth / pixelWidth;
  ScreenHeightScale = ScreenHeight / pixelHeight;
}

void UIController::Awake() {
  const auto screen = engine::Runtime::Current().GetInput().ScreenSize();
  ComputeScreenSize(manualHeight, screen.x, screen.y);
}
