#pragma once

namespace engine {
class GameObject;
}

// Showing and hiding scene objects; an empty reference is tolerated everywhere.
class ActiveStateUtil {
 public:
  static void SetActiveRecursive(engine::GameObject* go, bool state);
  static bool IsActive(const engine::GameObject* go);
  static bool IsactiveInHierarchy(const engine::GameObject* go);
};
