/*
 * Sorts the device into a quality level from its memory and model, and answers which level is in
 * play. Awake provides the service and runs DetectFrom, which stores the result of Detect once.
 * CurrentQuality puts a launch option that names a level before the stored one, and starts
 * detection itself when read before Awake. WillShowFx goes through CurrentQuality, so the option
 * also decides whether effects show.
 */
#include "game/presentation/QualityManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

namespace {

// The cast needs neighbouring levels to lie 100 apart in the enum; Worst has no level below it and
// stays.
Quality OneStepDown(Quality level) {
  return level == Quality::Worst ? Quality::Worst : static_cast<Quality>(static_cast<int>(level) - 100);
}

}  // namespace

// Matches lower case exactly: "High" gives nothing, and CurrentQuality then falls back to the
// detected level.
std::optional<Quality> QualityManager::FromName(std::string_view name) {
  if (name == "worst") return Quality::Worst;
  if (name == "low") return Quality::Low;
  if (name == "medium") return Quality::Medium;
  if (name == "high") return Quality::High;
  return std::nullopt;
}

const char* QualityManager::NameOf(Quality quality) {
  switch (quality) {
    case Quality::Worst: return "Worst";
    case Quality::Low: return "Low";
    case Quality::Medium: return "Medium";
    case Quality::High: return "High";
  }
  return "High";
}

Quality QualityManager::MemoryClass(int64_t mb) {
  if (mb < 300) return Quality::Worst;
  if (mb < 500) return Quality::Low;
  if (mb < 900) return Quality::Medium;
  return Quality::High;
}

Quality QualityManager::GraphicsClass(int64_t mb) {
  if (mb < 128) return Quality::Worst;
  // Low covers just 128 and 129 MB.
  if (mb < 130) return Quality::Low;
  if (mb < 300) return Quality::Medium;
  return Quality::High;
}

bool QualityManager::IsWeakModel(std::string_view model) {
  return std::find(WEAK_MODELS.begin(), WEAK_MODELS.end(), model) != WEAK_MODELS.end();
}

// With 1000 MB of system memory and 100 MB of graphics memory, High drops only one step, to
// Medium, though the graphics class is Worst.
Quality QualityManager::Detect(const Platform::DeviceFacts& facts) {
  Quality level = MemoryClass(facts.systemMemoryMb);
  // A driver that does not tell its memory says nothing about it: only a known amount lowers.
  if (facts.graphicsMemoryMb >= 0 && GraphicsClass(facts.graphicsMemoryMb) < level) level = OneStepDown(level);
  if (IsWeakModel(facts.model)) level = Quality::Worst;
  return level;
}

void QualityManager::DetectFrom(const Platform::DeviceFacts& facts) {
  if (hasInit) return;
  // Set before the log lines below, as CurrentQuality could otherwise call back into here without
  // end.
  hasInit = true;
  currentQuality = Detect(facts);
  // The level in play first: the launch option's when it names one.
  engine::Log::Info(std::string("Quality :") + NameOf(CurrentQuality()));
  engine::Log::Info("Mem: " + std::to_string(facts.systemMemoryMb));
  engine::Log::Info("Graphic Mem :" + std::to_string(facts.graphicsMemoryMb));
  const auto& option = engine::LaunchOptions::Current().quality;
  if (option && FromName(*option))
    engine::Log::Info(std::string("Quality detected: ") + NameOf(currentQuality) + ", overridden by --quality " +
                      *option);
}

Quality QualityManager::CurrentQuality() const {
  // The option is read at every call, as the launch options stand for the run.
  const auto& option = engine::LaunchOptions::Current().quality;
  if (option)
    if (const std::optional<Quality> named = FromName(*option)) return *named;
  if (!hasInit) const_cast<QualityManager*>(this)->DetectFrom(Platform::GetDeviceFacts());
  return currentQuality;
}

bool QualityManager::WillShowFx() const {
  const Quality level = CurrentQuality();
  return level == Quality::Medium || level == Quality::High;
}

void QualityManager::Awake() {
  provision_.Provide(this);
  DetectFrom(Platform::GetDeviceFacts());
}
