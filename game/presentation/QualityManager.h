#pragma once
#include <optional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/character/DeviceQuality.h"

// The device's quality level, the one owner of "are effects shown?": the launch option
// `--quality` (worst, low, medium, high) when it names a level, else full quality (High); the
// level is not yet detected from the device. Provides itself as the DeviceQuality that the ball,
// the kicker, the course, the camera and the interface read. The game scene makes it first, so
// every part finds it when it wakes.
class QualityManager : public engine::Component, public DeviceQuality {
 public:
  Quality CurrentQuality() const override;
  bool WillShowFx() const override;

  // The level a launch option names, or nothing.
  static std::optional<Quality> FromName(std::string_view name);
  // "Worst", "Low", "Medium" or "High".
  static const char* NameOf(Quality quality);

 protected:
  // Provides the service and logs "Quality :" with the level.
  void Awake() override;

 private:
  engine::Provision<DeviceQuality> provision_;
};
