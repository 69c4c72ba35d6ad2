/*
 * Turns queued 3D models into named atlas pictures that sprites can show. Subjects have to be
 * queued with Add before Start, which poses the models, hands them to the baker and empties the
 * queue. The models live until the bake's callback destroys them together with the studio. Show
 * reaches the finished atlas through the service, so callers need no reference to this component.
 */
#include "game/screens/UIPortraits.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIPictureBaker.h"
#include "engine/ui/UISprite.h"

void UIPortraits::Add(std::string name, std::function<engine::GameObject*()> pose, float radius) {
  subjects_.push_back({std::move(name), std::move(pose), radius});
}

void UIPortraits::Start() {
  engine::ui::UIPictureBaker* pictures = baker.Get();
  if (!pictures) return;
  // Without a renderer the pictures stay blank: nothing is posed for them.
  const bool drawn = engine::Runtime::Current().GetSystem<engine::Renderer>() != nullptr;
  // Runs parallel to subjects_; an entry left null becomes a blank picture, so its name still
  // exists in the atlas.
  std::vector<engine::GameObject*> models(subjects_.size(), nullptr);
  if (drawn) {
    engine::BuildScope scope;  // the models wake together once posed, as a scene's do
    for (size_t i = 0; i < subjects_.size(); ++i)
      if (subjects_[i].pose) models[i] = subjects_[i].pose();
  }
  // A separate loop, so the build scope has closed and the models are awake before the baker gets
  // them.
  for (size_t i = 0; i < subjects_.size(); ++i) {
    if (models[i]) {
      pictures->Add(subjects_[i].name, models[i], subjects_[i].radius);
      photographed_.emplace_back(models[i]);
    } else {
      pictures->AddBlank(subjects_[i].name);
    }
  }
  subjects_.clear();
  engine::Ref<UIPortraits> self(this);
  // photographed_ is complete before this call, so the callback may run at any moment, even inside
  // Bake.
  pictures->Bake([self](std::shared_ptr<engine::ui::UIAtlas>) {
    UIPortraits* p = self.Get();
    if (!p) return;
    for (auto& subject : p->photographed_)
      if (engine::GameObject* o = subject.Get()) engine::Destroy(o);
    p->photographed_.clear();
    if (engine::GameObject* o = p->studio.Get()) engine::Destroy(o);
  });
}

std::shared_ptr<engine::ui::UIAtlas> UIPortraits::Atlas() const {
  const engine::ui::UIPictureBaker* pictures = baker.Get();
  return pictures ? pictures->Atlas() : nullptr;
}

bool UIPortraits::IsBaked() const {
  const engine::ui::UIPictureBaker* pictures = baker.Get();
  return pictures && pictures->IsBaked();
}

bool UIPortraits::Show(engine::ui::UISprite* sprite, std::string_view name) {
  if (!sprite) return false;
  const UIPortraits* portraits = engine::Service<UIPortraits>();
  std::shared_ptr<engine::ui::UIAtlas> atlas = portraits ? portraits->Atlas() : nullptr;
  // Both checks come before the sprite is touched, so a failed call never leaves it with a new
  // atlas and an old name.
  if (!atlas || !atlas->HasSprite(name)) return false;
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName(std::string(name));
  return true;
}
