#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

class Texture;

enum class BlendMode {
  Opaque,         // no blending
  Alpha,          // SrcAlpha, OneMinusSrcAlpha
  Premultiplied,  // One, OneMinusSrcAlpha
  Additive,       // SrcAlpha, One
  Multiply,       // DstColor, Zero
};
enum class CullMode { Back, Front, Off };
enum class DepthTest { LessEqual, Less, Always, Greater };

// Fixed-function state of a pass.
struct RenderState {
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthWrite = true;
  DepthTest depthTest = DepthTest::LessEqual;
  float offsetFactor = 0.0f;  // polygon offset (depth bias)
  float offsetUnits = 0.0f;
  bool colorMaskRGB = false;  // true leaves the target's alpha alone
};

// Render queues: lower draws first. Up to 2500 is opaque (sorted front to back), above is
// transparent (sorted back to front).
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
constexpr int OpaqueLast = 2500;
}  // namespace RenderQueue

// A shader property value (material property, global value or shader default).
using ShaderValue = std::variant<float, Vec4, Mat4, std::shared_ptr<Texture>>;

// One program of a shader with its tags ("RenderType" = "Opaque") and state. A shader has one or
// more; materials draw with the first, a camera's replacement shader picks the one whose tag value
// matches the drawn material's shader.
struct SubShader {
  std::map<std::string, std::string> tags;
  RenderState state;
  // GLSL ES 3.00 bodies without the #version line. The renderer prepends the version, precision,
  // the engine's uniforms and attributes, and "#define SKINNED" for skinned meshes.
  std::string vertexSource;
  std::string fragmentSource;
};

// A named shader: its sub-shaders, its render queue and the default value of each property.
// Built-in shaders (see BuiltinShaders.h for names) are found by name; games may register more.
//
// Engine inputs a shader body can use (declared by the renderer):
//   attributes  a_Position, a_Normal, a_Color, a_UV0, a_UV1, a_BoneIndices, a_BoneWeights
//   uniforms    u_Model, u_View, u_Projection, u_ViewProjection, u_NormalMatrix (mat3),
//               u_CameraPosition, u_Time (seconds, x), u_LightDirection (towards the light),
//               u_LightColor, u_AmbientSky, u_AmbientEquator, u_AmbientGround,
//               u_FogColor, u_FogParams (start, end, enabled), u_Projector, u_ProjectorClip
//               (projector passes), u_Bones[kMaxBones] (skinned)
//   helpers     vec4 WorldPosition(), vec3 WorldNormal() (skinned or not), vec4 CurveWorld(vec4),
//               vec4 SkinPosition(vec4), vec3 SkinNormal(vec3), vec3 Ambient(vec3 normal),
//               float FogFactor(float viewDistance), vec3 ApplyFog(vec3 color, float fogFactor)
// Material properties and global values are set as uniforms of the same name ("_Color" is
// `uniform vec4 _Color;`, textures are samplers, "_MainTex_ST" holds a texture's scale and offset).
class Shader {
 public:
  static constexpr int kMaxBones = 64;

  Shader(std::string name, std::vector<SubShader> subShaders, int renderQueue = RenderQueue::Geometry);

  const std::string& Name() const { return name_; }
  // Creation order of shaders: the renderer groups draws by it (the same in every run).
  uint32_t SortId() const { return sortId_; }
  int RenderQueueValue() const { return renderQueue_; }
  const std::vector<SubShader>& SubShaders() const { return subShaders_; }
  // Tag of the first sub-shader ("" when absent).
  std::string Tag(std::string_view key) const;
  // The sub-shader whose `key` tag equals `value`, or nullptr.
  const SubShader* FindSubShader(std::string_view key, std::string_view value) const;

  // Property defaults, read by materials that did not set the property.
  void SetDefault(std::string name, ShaderValue value) { defaults_[std::move(name)] = std::move(value); }
  const ShaderValue* Default(std::string_view name) const;
  const std::map<std::string, ShaderValue, std::less<>>& Defaults() const { return defaults_; }

  // The shader of that name in the current runtime: a registered one, or a built-in made on first
  // request. nullptr (with a log line naming it) when there is none.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Adds or replaces a shader by its name, in the current runtime.
  static void Register(std::shared_ptr<Shader> shader);

  // Values every shader can read, for uniforms of the same name not set by the material; each
  // runtime has its own set.
  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalVector(std::string_view name, Vec4 value);
  static void SetGlobalColor(std::string_view name, const Color& value);
  static void SetGlobalMatrix(std::string_view name, const Mat4& value);
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value);
  static float GetGlobalFloat(std::string_view name, float fallback = 0.0f);
  static Vec4 GetGlobalVector(std::string_view name, Vec4 fallback = Vec4(0.0f));
  static const ShaderValue* GetGlobal(std::string_view name);
  static void ClearGlobals();

  // Internal: compiled programs (plain and skinned).
  GpuSlot& Gpu(size_t subShader, bool skinned) const;

 private:
  std::string name_;
  std::vector<SubShader> subShaders_;
  int renderQueue_;
  uint32_t sortId_;
  std::map<std::string, ShaderValue, std::less<>> defaults_;
  mutable std::vector<GpuSlot> programs_;
};

}  // namespace engine
