#pragma once
#include "engine/scene/Component.h"

// On a holder of static scenery: combines the meshes under it into static batches when created.
class CombinedDynamic : public engine::Component {
 public:
  // Batches made when the component was created.
  int BatchCount() const { return batches_; }

 protected:
  void Awake() override;

 private:
  int batches_ = 0;
};
