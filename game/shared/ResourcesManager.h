#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Resources.h"

// Loads object templates by name from the templates folder.
class ResourcesManager {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/";
  // The template at "Prefabs/" + name, or nullptr when there is none.
  static const engine::Template* GetTemplate(std::string_view name) {
    return engine::Resources::FindTemplate(std::string(TEMPLATE_PATH) + std::string(name));
  }
};
