#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

// On a skin template and on each extra skinned part under it: the names of the bones its skinned
// mesh uses, in the mesh's bone order, so the skin can be bound to any skeleton with those names.
class BoneSave : public engine::Component {
 public:
  std::vector<std::string> list;
};
