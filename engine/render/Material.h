#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Shader.h"

namespace engine {

// A shader plus the values of its properties ("_Color", "_MainTex", "_LightPos", ...) and the
// state a game may override (render queue, blending, culling, depth). Shared between renderers;
// RenderComponent::GetMaterial() gives a renderer its own copy.
class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  // A material on the named shader; falls back to the unlit error shader (magenta) with a log
  // line when there is no such shader, so a missing shader is visible but never a crash.
  static std::shared_ptr<Material> Create(std::string_view shaderName);
  // A copy with the same shader, values and state (the copy's name is the same).
  std::shared_ptr<Material> Clone() const;

  std::string name;

  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);

  void SetFloat(std::string_view property, float value);
  void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
  void SetVector(std::string_view property, Vec4 value);
  void SetColor(std::string_view property, const Color& value) { SetVector(property, value.ToVec4()); }
  void SetMatrix(std::string_view property, const Mat4& value);
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  // Scale and offset of a texture property, read by the shader as "<name>_ST" = (scale, offset).
  void SetTextureOffset(std::string_view property, Vec2 offset);
  void SetTextureScale(std::string_view property, Vec2 scale);

  // Values fall back to the shader's default, then to `fallback`.
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  Vec4 GetVector(std::string_view property, Vec4 fallback = Vec4(0.0f)) const;
  Color GetColor(std::string_view property, Color fallback = Color::White()) const {
    return Color(GetVector(property, fallback.ToVec4()));
  }
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  Vec2 GetTextureOffset(std::string_view property) const;
  Vec2 GetTextureScale(std::string_view property) const;
  // True when the material or its shader has a value of that name.
  bool HasProperty(std::string_view property) const;
  const ShaderValue* Find(std::string_view property) const;
  const std::map<std::string, ShaderValue, std::less<>>& Values() const { return values_; }

  // Render queue: the shader's unless set here.
  int RenderQueueValue() const { return renderQueue_ ? *renderQueue_ : (shader_ ? shader_->RenderQueueValue() : 2000); }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  // State overrides; unset fields keep the sub-shader's.
  std::optional<BlendMode> blend;
  std::optional<CullMode> cull;
  std::optional<bool> depthWrite;
  std::optional<DepthTest> depthTest;

  // Counts changes, for renderers that cache per-material data.
  uint64_t Version() const { return version_; }
  // Creation order of materials: the renderer groups draws by it (the same in every run).
  uint32_t SortId() const { return sortId_; }

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, ShaderValue, std::less<>> values_;
  std::optional<int> renderQueue_;
  uint64_t version_ = 1;
  uint32_t sortId_;
};

}  // namespace engine
