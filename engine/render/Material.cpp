/*
 * Stores shader property values by name and answers typed lookups, going from the material's own
 * values to the shader's defaults and then to the caller's fallback. The setters go through Put
 * and raise the version, while the getters go through Find and convert where the stored type
 * differs. Texture scale and offset share one vector under a derived key, so changing either half
 * first reads the other.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

void Put(std::map<std::string, ShaderValue, std::less<>>& values, std::string_view key, ShaderValue value) {
  // The transparent comparator lets a string_view search the map directly; a std::string is built
  // only for a new key.
  auto it = values.find(key);
  if (it != values.end())
    it->second = std::move(value);
  else
    values.emplace(std::string(key), std::move(value));
}

std::string StKey(std::string_view texture) {
  return std::string(texture) + "_ST";
}

}  // namespace

namespace {
uint32_t NextMaterialId() {
  static uint32_t next = 0;
  // Ids start at 1 and follow construction order, clones included.
  return ++next;
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)), sortId_(NextMaterialId()) {
  if (shader_) name = shader_->Name();
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  auto shader = Shader::Find(shaderName);
  if (!shader) {
    Log::Warn("Material::Create: shader " + std::string(shaderName) + " not found, drawing with Hidden/Error");
    shader = Shader::Find("Hidden/Error");
  }
  return std::make_shared<Material>(std::move(shader));
}

std::shared_ptr<Material> Material::Clone() const {
  // The constructor gives the clone its own sort id and a version of 1. Textures are shared with
  // the source, as only their pointers are copied.
  auto m = std::make_shared<Material>(shader_);
  m->name = name;
  m->values_ = values_;
  m->renderQueue_ = renderQueue_;
  m->blend = blend;
  m->cull = cull;
  m->depthWrite = depthWrite;
  m->depthTest = depthTest;
  return m;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  shader_ = std::move(shader);
  ++version_;
}

void Material::SetFloat(std::string_view property, float value) {
  Put(values_, property, value);
  ++version_;
}
void Material::SetVector(std::string_view property, Vec4 value) {
  Put(values_, property, value);
  ++version_;
}
void Material::SetMatrix(std::string_view property, const Mat4& value) {
  Put(values_, property, value);
  ++version_;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  Put(values_, property, std::move(texture));
  ++version_;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  // Keeps the current scale, which may come from the shader's default: scale (2, 2) with a new
  // offset (0.5, 0) is stored as (2, 2, 0.5, 0).
  const Vec2 scale = GetTextureScale(property);
  SetVector(StKey(property), Vec4(scale, offset));
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
  const Vec2 offset = GetTextureOffset(property);
  SetVector(StKey(property), Vec4(scale, offset));
}

const ShaderValue* Material::Find(std::string_view property) const {
  auto it = values_.find(property);
  // A texture explicitly set to null still counts as a value here, so it hides the shader's
  // default.
  if (it != values_.end()) return &it->second;
  return shader_ ? shader_->Default(property) : nullptr;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  const ShaderValue* v = Find(property);
  if (!v) return fallback;
  if (auto* f = std::get_if<float>(v)) return *f;
  // A vector read as a float yields its x; GetVector does the reverse, placing a float in x with
  // zeros after it.
  if (auto* vec = std::get_if<Vec4>(v)) return vec->x;
  return fallback;
}

Vec4 Material::GetVector(std::string_view property, Vec4 fallback) const {
  const ShaderValue* v = Find(property);
  if (!v) return fallback;
  if (auto* vec = std::get_if<Vec4>(v)) return *vec;
  if (auto* f = std::get_if<float>(v)) return Vec4(*f, 0, 0, 0);
  return fallback;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  const ShaderValue* v = Find(property);
  if (!v) return nullptr;
  if (auto* t = std::get_if<std::shared_ptr<Texture>>(v)) return *t;
  return nullptr;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  // The fallback means scale 1 and offset 0, leaving texture coordinates unchanged.
  const Vec4 st = GetVector(StKey(property), Vec4(1, 1, 0, 0));
  return Vec2(st.z, st.w);
}

Vec2 Material::GetTextureScale(std::string_view property) const {
  const Vec4 st = GetVector(StKey(property), Vec4(1, 1, 0, 0));
  return Vec2(st.x, st.y);
}

bool Material::HasProperty(std::string_view property) const {
  return Find(property) != nullptr;
}

}  // namespace engine
