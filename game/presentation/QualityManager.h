#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/character/DeviceQuality.h"
#include "game/host/Platform.h"

// The device's quality level, the one owner of "are effects shown?". The level is detected once,
// on the first read, from the host's device facts (system memory, graphics memory, the model
// against a list of known weak models) and logged; the launch option `--quality` (worst, low,
// medium, high) overrides it. Provides itself as the DeviceQuality that the ball, the kicker,
// the course, the camera, the effects, the shadows, the sound and the interface read. The game
// scene makes it first, so every part finds it when it wakes.
class QualityManager : public engine::Component, public DeviceQuality {
 public:
  // Models known to be too weak for effects, whatever their memory says.
  static constexpr std::array<std::string_view, 5> WEAK_MODELS = {"GT-P5110", "XT910", "Galaxy Nexus", "GT-P3110",
                                                                  "SM-T210"};

  // The detected level (Low until detection has run) and whether detection has run.
  Quality currentQuality = Quality::Low;
  bool hasInit = false;

  // The launch option's level when it names one, else the detected level (detecting on first use).
  Quality CurrentQuality() const override;
  // True for Medium and High.
  bool WillShowFx() const override;

  // The level for these facts: the memory class, one step lower when the graphics class is
  // lower (unknown graphics memory lowers nothing), Worst for a weak model.
  static Quality Detect(const Platform::DeviceFacts& facts);
  // The classes of the system memory and of the graphics memory, in MB.
  static Quality MemoryClass(int64_t systemMemoryMb);
  static Quality GraphicsClass(int64_t graphicsMemoryMb);
  static bool IsWeakModel(std::string_view model);

  // The level a launch option names, or nothing.
  static std::optional<Quality> FromName(std::string_view name);
  // "Worst", "Low", "Medium" or "High".
  static const char* NameOf(Quality quality);

  // Runs the detection now from these facts (once; later calls change nothing) and logs it.
  void DetectFrom(const Platform::DeviceFacts& facts);

 protected:
  // Provides the service, detects the level and logs it.
  void Awake() override;

 private:
  engine::Provision<DeviceQuality> provision_;
};
