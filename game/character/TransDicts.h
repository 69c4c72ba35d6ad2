#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

// The shared skeleton's bone table, on the skeleton object. Bone names are unique. The bones are
// the skeleton's own descendants, so the pointers live exactly as long as this component.
class TransDicts : public engine::Component {
 public:
  // Every transform under the skeleton, collected when the scene is prepared (Prepare).
  std::vector<engine::Transform*> boneList;
  // The bones by name, built from boneList when the component is created in the running game.
  std::unordered_map<std::string, engine::Transform*> TransDict;

  // The scene-preparation step: fills boneList with every transform under this object.
  void Prepare();
  // Fills TransDict from boneList (when empty); a repeated name keeps the first bone and is logged.
  void BuildDict();

 protected:
  void Awake() override;
};
