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
// radius around it. The pictures are drawn in the frame Bake runs in, or `picturesPerFrame` at a
// time in the frames after it; then the cameras go away.
class UIPictureBaker : public Component {
 public:
  // A subject made when its picture's turn comes, and the radius to frame.
  struct Subject {
    GameObject* object = nullptr;
    float radius = 0.0f;
  };
  using SubjectMaker = std::function<Subject()>;

  // Pixels a picture.
  int cellSize = 128;
  // The layer the subjects are photographed on (no other camera should draw it).
  int layer = 31;
  Color background = Color::Clear();
  // Pictures drawn in one frame; 0 draws them all in the first. Fewer a frame keep fewer made
  // subjects alive at once.
  int picturesPerFrame = 0;

  // Queues a picture named `name` of `subject` (and its children), which the caller keeps.
  void Add(std::string name, GameObject* subject, float radius);
  // Queues a picture whose subject `make` builds just before it is drawn; the baker destroys it
  // once the picture is taken. Nothing is made when nothing draws.
  void Add(std::string name, SubjectMaker make);
  // Queues a picture named `name` that stays blank (nothing to photograph).
  void AddBlank(std::string name);
  // Renders the queued pictures in the next drawn frame (or `picturesPerFrame` a frame from it);
  // `done` runs with the atlas once they are all in it (at once with blank pictures when nothing
  // draws, such as a headless run).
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
    float radius = 0.0f;
    SubjectMaker make;
    int col = 0, row = 0;
  };
  // Sets the cameras of the next group up; false when every picture is taken.
  bool NextGroup();
  void EndGroup();
  void Finish();
  std::vector<Picture> pending_;
  size_t next_ = 0;
  int cols_ = 1, rows_ = 1;
  std::vector<Ref<GameObject>> cameras_;
  std::vector<Ref<GameObject>> made_;
  std::shared_ptr<UIAtlas> atlas_;
  std::shared_ptr<RenderTexture> page_;
  std::function<void(std::shared_ptr<UIAtlas>)> done_;
  int64_t bakeFrame_ = -1;
  bool baked_ = false;
};

}  // namespace engine::ui
