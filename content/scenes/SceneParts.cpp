/*
 * Builds the interface root and the lighting that scenes share. With the default null parent, the
 * objects are created without one. The fog and sky are static render settings, so they apply
 * whichever parent is given.
 */
#include "content/scenes/SceneParts.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "game/shared/UIController.h"

namespace content {

namespace {
// Must equal the constant of the same name in UILayout.h, or the root and its widgets land on
// different layers.
constexpr int kInterfaceLayer = 9;
}

engine::GameObject* BuildInterfaceRoot(engine::GameObject* parent) {
  auto* root = engine::GameObject::Create("UI Root", parent);
  root->SetLayer(kInterfaceLayer);
  root->AddComponent<engine::ui::UIRoot>();
  root->AddComponent<UIController>();
  return root;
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
  // A skybox that is already set is kept, so repeated calls create no second material.
  if (!engine::RenderSettings::skybox) engine::RenderSettings::skybox = engine::Material::Create("Skybox/Gradient");
}

}  // namespace content
