#include "game/presentation/QualityManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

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

Quality QualityManager::CurrentQuality() const {
  // Read at every call, as the launch options stand for the run.
  const auto& option = engine::LaunchOptions::Current().quality;
  if (option)
    if (const std::optional<Quality> named = FromName(*option)) return *named;
  return Quality::High;
}

bool QualityManager::WillShowFx() const {
  const Quality level = CurrentQuality();
  return level == Quality::Medium || level == Quality::High;
}

void QualityManager::Awake() {
  provision_.Provide(this);
  engine::Log::Info(std::string("Quality :") + NameOf(CurrentQuality()));
}
