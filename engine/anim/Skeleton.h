#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// One bone of a skeleton description: its name, the name of its parent ("" for the root bone) and
// its rest pose relative to the parent.
struct BoneDef {
  std::string name;
  std::string parent;
  Vec3 localPosition{0.0f};
  Vec3 localEulerDegrees{0.0f};
};

// A skeleton is a hierarchy of transforms with unique names. This builds one from a description
// and looks bones up by name.
class Skeleton {
 public:
  // Builds the bones as objects under `parent` (parents must come before their children).
  // Returns the root bone, or nullptr (with a log line naming the fault) when a parent is unknown,
  // a name repeats or the list is empty; nothing is left behind in that case.
  static GameObject* Build(GameObject* parent, const std::vector<BoneDef>& bones);

  // Every transform under root (root included), by name; the first in depth-first order wins.
  static std::unordered_map<std::string, Transform*> CollectBones(Transform& root);
  // Every transform under root (root included), depth first.
  static std::vector<Transform*> CollectTransforms(Transform& root);
};

}  // namespace engine
