/*
 * Keeps shaders and global shader values by name, both held in the current runtime's state, so
 * separate runtimes do not see each other's entries. Find() and Register() share one registry,
 * which is filled with built-ins as they are asked for; the SetGlobal functions write one map of
 * variants that the getters read back with simple conversions. Each Shader also owns the slots for
 * its compiled programs, handed out by Gpu().
 */
#include "engine/render/Shader.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Texture.h"
#include "engine/scene/RuntimeState.h"

namespace engine {
namespace {

// One runtime's shaders by name (registered ones and the built-ins made so far) and the global
// values its world has set.
struct ShaderState {
  // The transparent comparator lets find() take a string_view without building a std::string for
  // each lookup.
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  std::map<std::string, ShaderValue, std::less<>> globals;
};

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
  return RuntimeState<ShaderState>().shaders;
}

std::map<std::string, ShaderValue, std::less<>>& Globals() {
  return RuntimeState<ShaderState>().globals;
}

// Looks the name up first so that overwriting an existing value allocates no new key; a string is
// built only for a new name. The new value may be of another type than the old one.
void SetGlobal(std::string_view name, ShaderValue value) {
  auto& g = Globals();
  auto it = g.find(name);
  if (it != g.end())
    it->second = std::move(value);
  else
    g.emplace(std::string(name), std::move(value));
}

}  // namespace

namespace {
// The counter is shared by all runtimes, unlike the registry, and the first id is 1.
uint32_t NextShaderId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace

Shader::Shader(std::string name, std::vector<SubShader> subShaders, int renderQueue)
    : name_(std::move(name)), subShaders_(std::move(subShaders)), renderQueue_(renderQueue), sortId_(NextShaderId()) {
  // Guarantees at least one sub-shader, so Tag() can call front() without a check.
  if (subShaders_.empty()) subShaders_.push_back(SubShader{});
  programs_.resize(subShaders_.size() * 2);
}

std::string Shader::Tag(std::string_view key) const {
  const auto& tags = subShaders_.front().tags;
  for (const auto& [k, v] : tags)
    if (k == key) return v;
  return "";
}

// A sub-shader without the key compares as an empty value. The first match wins, and the pointer
// is valid as long as this shader lives.
const SubShader* Shader::FindSubShader(std::string_view key, std::string_view value) const {
  for (const SubShader& s : subShaders_) {
    std::string_view found;
    for (const auto& [k, v] : s.tags)
      if (k == key) found = v;
    if (found == value) return &s;
  }
  return nullptr;
}

const ShaderValue* Shader::Default(std::string_view name) const {
  auto it = defaults_.find(name);
  return it == defaults_.end() ? nullptr : &it->second;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& reg = Registry();
  if (auto it = reg.find(name); it != reg.end()) return it->second;
  if (auto builtin = BuiltinShaders::Make(name)) {
    // Stored under the requested name, so later calls return the same instance. A failed lookup is
    // not remembered and logs again each time.
    reg.emplace(std::string(name), builtin);
    return builtin;
  }
  Log::Warn("Shader::Find: no shader named " + std::string(name));
  return nullptr;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  Registry()[shader->Name()] = std::move(shader);
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
  SetGlobal(name, value);
}
void Shader::SetGlobalVector(std::string_view name, Vec4 value) {
  SetGlobal(name, value);
}
// Stored as a Vec4, so GetGlobalVector() reads a colour back and GetGlobalFloat() gives its first
// component.
void Shader::SetGlobalColor(std::string_view name, const Color& value) {
  SetGlobal(name, value.ToVec4());
}
void Shader::SetGlobalMatrix(std::string_view name, const Mat4& value) {
  SetGlobal(name, value);
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) {
  SetGlobal(name, std::move(value));
}

const ShaderValue* Shader::GetGlobal(std::string_view name) {
  auto& g = Globals();
  auto it = g.find(name);
  return it == g.end() ? nullptr : &it->second;
}

float Shader::GetGlobalFloat(std::string_view name, float fallback) {
  const ShaderValue* v = GetGlobal(name);
  if (!v) return fallback;
  if (auto* f = std::get_if<float>(v)) return *f;
  if (auto* vec = std::get_if<Vec4>(v)) return vec->x;
  return fallback;
}

Vec4 Shader::GetGlobalVector(std::string_view name, Vec4 fallback) {
  const ShaderValue* v = GetGlobal(name);
  if (!v) return fallback;
  if (auto* vec = std::get_if<Vec4>(v)) return *vec;
  if (auto* f = std::get_if<float>(v)) return Vec4(*f, 0, 0, 0);
  return fallback;
}

void Shader::ClearGlobals() {
  Globals().clear();
}

// Two slots per sub-shader, plain then skinned: sub-shader 1 skinned is slot 3. An index past the
// end grows the vector, which invalidates references returned earlier.
GpuSlot& Shader::Gpu(size_t subShader, bool skinned) const {
  const size_t i = subShader * 2 + (skinned ? 1 : 0);
  if (i >= programs_.size()) programs_.resize(i + 1);
  return programs_[i];
}

}  // namespace engine
