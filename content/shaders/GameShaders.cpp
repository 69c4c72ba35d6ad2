// The game's shader names, made from the engine's shaders with the tags and defaults the game's
// objects expect:
//   "MyShader/ShadowMat"  the shadow casters (the engine's flat caster), its caster variant tagged
//                         RenderType "RealTimeShadow" for the shadow camera's replacement.
//   "Outline/XRay"        the ball's outline where scenery hides it (the engine's occluded outline).
//   "Lit/BallLight"       the ball models' shader, lit from "_LightPos" (the engine's model light).
//   "UI/FlowLight"        the sheen of the collect button (the engine's sheen).
//   "Course/Upright"      the lit vertex-colour shader standing upright: scenery that must not bend
//                         with the world (the engine's mesh vertex stage with MESH_WORLD(p) = p).
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace {

// Registers `name` as a copy of the engine's `base`, its sub-shaders changed by `adjust`.
void RegisterAs(const std::string& name, const char* base, void (*adjust)(std::vector<engine::SubShader>&) = nullptr) {
  std::shared_ptr<engine::Shader> engineShader = engine::Shader::Find(base);
  if (!engineShader) {
    engine::Log::Error("game shaders: the engine has no " + std::string(base) + "; " + name + " is missing");
    return;
  }
  std::vector<engine::SubShader> subShaders = engineShader->SubShaders();
  if (adjust) adjust(subShaders);
  auto shader = std::make_shared<engine::Shader>(name, std::move(subShaders), engineShader->RenderQueueValue());
  for (const auto& [property, value] : engineShader->Defaults()) shader->SetDefault(property, value);
  engine::Shader::Register(std::move(shader));
}

}  // namespace

LONGSHOT_CONTENT(GameShaders) {
  RegisterAs("MyShader/ShadowMat", "Shadow/FlatCaster",
             [](std::vector<engine::SubShader>& subs) { subs.front().tags["RenderType"] = "RealTimeShadow"; });
  RegisterAs("Outline/XRay", "Outline/Occluded");
  RegisterAs("Lit/BallLight", "Lit/ModelLight");
  RegisterAs("UI/FlowLight", "UI/Sheen");
  RegisterAs("Course/Upright", "Lit/VertexColor", [](std::vector<engine::SubShader>& subs) {
    for (engine::SubShader& sub : subs) sub.vertexSource = "#define MESH_WORLD(p) (p)\n" + sub.vertexSource;
  });
}
