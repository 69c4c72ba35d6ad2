#include "content/scenes/SceneParts.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/shared/UIController.h"

namespace content {

namespace {
constexpr int kInterfaceLayer = 9;
}

engine::GameObject* BuildInterfaceRoot(engine::GameObject* parent) {
  auto* root = engine::GameObject::Create("UI Root", parent);
  root->SetLayer(kInterfaceLayer);
  root->AddComponent<engine::ui::UIRoot>();
  root->AddComponent<UIController>();
  return root;
}

engine::ui::UIProgressBar* BuildLoadingBar(engine::GameObject* parent, const std::string& name, float y) {
  using engine::ui::UISprite;
  auto* bar = engine::GameObject::Create(name, parent);
  bar->SetLayer(kInterfaceLayer);
  // Above every screen of the scene while it loads.
  bar->AddComponent<engine::ui::UIPanel>()->depth = 500;
  // Virtual y counts from the top; the interface plane's origin is its centre with y up.
  bar->transform().SetLocalPosition({0.0f, 400.0f - y, 0.0f});
  auto* back = engine::GameObject::Create("Background", bar)->AddComponent<UISprite>();
  back->gameObject().SetLayer(kInterfaceLayer);
  back->SetSpriteName("loading_bg");
  back->type = UISprite::Type::Sliced;
  back->SetSize(340, 40);
  back->depth = 1;
  // A sliced fill that grows from the left keeps its rounded ends at every value.
  auto* fill = engine::GameObject::Create("Foreground", bar)->AddComponent<UISprite>();
  fill->gameObject().SetLayer(kInterfaceLayer);
  fill->SetSpriteName("loading_fill");
  fill->type = UISprite::Type::Sliced;
  fill->SetSize(326, 26);
  fill->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  fill->depth = 2;
  auto* progress = bar->AddComponent<engine::ui::UIProgressBar>();
  progress->SetForeground(fill);
  progress->SetValue(0.0f);
  return progress;
}

void BuildLighting(engine::GameObject* parent) {
  // A warm sun from the upper left, slanting down the road.
  auto* sun = engine::GameObject::Create("Directional Light", parent);
  sun->transform().SetEulerAngles({50.0f, 35.0f, 0.0f});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = engine::Color::Hex(0xFFF1DC);
  light->intensity = 1.05f;
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogColor = engine::Color::Hex(0xCDEBFF);
  engine::RenderSettings::fogStartDistance = 180.0f;
  engine::RenderSettings::fogEndDistance = 1100.0f;
  if (!engine::RenderSettings::skybox) engine::RenderSettings::skybox = engine::Material::Create("Skybox/Gradient");
}

}  // namespace content
