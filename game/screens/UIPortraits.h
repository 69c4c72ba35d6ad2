#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace engine::ui {
class UIAtlas;
class UIPictureBaker;
class UISprite;
}  // namespace engine::ui

// The pictures of the characters and the arrow skins the screens show (named after the character
// table's icons, "CharacterIcon_1" …, and "ArrowIcon0" …), photographed once from the 3D models
// when the interface starts and kept for the run. The scene queues how to pose each model; the
// models are posed when the interface starts and destroyed once photographed. Headless runs get
// blank pictures of the right names at once, and pose nothing.
// Provides itself to the screens.
class UIPortraits : public engine::Component {
 public:
  engine::Ref<engine::ui::UIPictureBaker> baker;
  // The object the subjects stand under, destroyed with them.
  engine::Ref<engine::GameObject> studio;

  // Queues a picture named `name` of the model `pose` makes (in a build scope; kept until it is
  // photographed, then destroyed), framed by a sphere of `radius` around the model's position.
  void Add(std::string name, std::function<engine::GameObject*()> pose, float radius);
  // The pictures, once the bake has started (null before the interface's first frame).
  std::shared_ptr<engine::ui::UIAtlas> Atlas() const;
  bool IsBaked() const;

  // Shows picture `name` on `sprite` (the pictures' atlas and that sprite). False, leaving the
  // sprite as it is, without the pictures or such a picture.
  static bool Show(engine::ui::UISprite* sprite, std::string_view name);
  // The picture name of arrow skin `index`.
  static std::string ArrowPicture(int index) { return "ArrowIcon" + std::to_string(index); }

 protected:
  void Awake() override { provision_.Provide(this); }
  void Start() override;

 private:
  struct Subject {
    std::string name;
    std::function<engine::GameObject*()> pose;
    float radius;
  };
  std::vector<Subject> subjects_;
  std::vector<engine::Ref<engine::GameObject>> photographed_;
  engine::Provision<UIPortraits> provision_;
};
