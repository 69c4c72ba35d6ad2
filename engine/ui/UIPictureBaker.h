#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIAtlas.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace engine::ui {

// Renders pictures of 3D objects once into one texture page and serves them as an atlas of named
// sprites (the collection screen's ball pictures). Each subject is moved to `layer` and seen
// from the front (looking along +z) by an orthographic camera that frames a sphere of the given
// radius around it; all pictures are drawn in one frame, then the cameras go away.
class UIPictureBaker : public Component {
 public:
  // Pixels a picture.
  int cellSize = 128;
  // The layer the subjects are photographed on (no other camera should draw it).
  int layer = 31;
  Color background = Color::Clear();

  // Queues a picture named `name` of `subject` (and its children).
  void Add(std::string name, GameObject* subject, float radius);
  // Queues a picture named `name` that stays blank (nothing to photograph).
  void AddBlank(std::string name);
  // Renders the queued pictures in the next drawn frame; `done` runs with the atlas once they
  // are in it (at once with blank pictures when nothing draws, such as a headless run).
  void Bake(std::function<void(std::shared_ptr<UIAtlas>)> done = nullptr);
  bool IsBaked() const { return baked_; }
  // The atlas of the pictures (sprites exist from Bake on; pixels once baked).
  const std::shared_ptr<UIAtlas>& Atlas() const { return atlas_; }
  const std::shared_ptr<RenderTexture>& Page() const { return page_; }

 protected:
  void LateUpdate() override;

 private:
  struct Picture {
    std::string name;
    Ref<GameObject> subject;
    float radius;
  };
  void Finish();
  std::vector<Picture> pending_;
  std::vector<Ref<GameObject>> cameras_;
  std::shared_ptr<UIAtlas> atlas_;
  std::shared_ptr<RenderTexture> page_;
  std::function<void(std::shared_ptr<UIAtlas>)> done_;
  int64_t bakeFrame_ = -1;
  bool baked_ = false;
};

}  // namespace engine::ui
