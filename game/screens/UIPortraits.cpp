#include "game/screens/UIPortraits.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIPictureBaker.h"
#include "engine/ui/UISprite.h"

void UIPortraits::Add(std::string name, engine::GameObject* subject, float radius) {
  subjects_.push_back({std::move(name), engine::Ref<engine::GameObject>(subject), radius});
}

void UIPortraits::Start() {
  engine::ui::UIPictureBaker* pictures = baker.Get();
  if (!pictures) return;
  for (Subject& s : subjects_) {
    pictures->Add(s.name, s.object.Get(), s.radius);
    photographed_.push_back(s.object);
  }
  subjects_.clear();
  engine::Ref<UIPortraits> self(this);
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
  if (!atlas || !atlas->HasSprite(name)) return false;
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName(std::string(name));
  return true;
}
