#pragma once
#include "engine/scene/Runtime.h"

// The device's quality levels.
enum class Quality { Worst = 0, Low = 100, Medium = 200, High = 300 };

// The one answer to how much the device shows: the quality level, and whether decorative effects
// (trails, outlines, particles, shadows, detail objects, the full road loop, far culling, the
// interface's flowing light) are used. Every reader asks this service. Provided by
// QualityManager. Without a provider every reader takes full quality: High, effects shown.
class DeviceQuality {
 public:
  virtual ~DeviceQuality() = default;

  virtual Quality CurrentQuality() const = 0;
  // True for Medium and High.
  virtual bool WillShowFx() const = 0;

  // The provider's answers, or the defaults without one.
  static Quality Level() {
    const DeviceQuality* quality = engine::Service<DeviceQuality>();
    return quality ? quality->CurrentQuality() : Quality::High;
  }
  static bool EffectsOn() {
    const DeviceQuality* quality = engine::Service<DeviceQuality>();
    return !quality || quality->WillShowFx();
  }
};
