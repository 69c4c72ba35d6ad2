#include "engine/render/BuiltinShaders.h"

#include <cmath>
#include <string>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Vertex stage shared by the lit and unlit mesh shaders.
const char* kMeshVertex = R"(
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_UV;
out vec3 v_ViewPos;
uniform vec4 _MainTex_ST;
void main() {
  vec4 world = CurveWorld(WorldPosition());
  v_WorldPos = world.xyz;
  v_Normal = WorldNormal();
  v_Color = a_Color;
  v_UV = a_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  vec4 viewPos = u_View * world;
  v_ViewPos = viewPos.xyz;
  gl_Position = u_Projection * viewPos;
}
)";

// Lighting: one directional light plus hemispheric ambient; flat facets from screen derivatives.
const char* kLitFunctions = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_ViewPos;
float Fog() { return FogFactor(length(v_ViewPos)); }
uniform vec4 _Color;
uniform float _Flat;
vec3 SurfaceNormal() {
  vec3 n = normalize(v_Normal);
  if (_Flat > 0.5) {
    vec3 f = cross(dFdx(v_WorldPos), dFdy(v_WorldPos));
    if (dot(f, f) > 1e-20) {
      f = normalize(f);
      n = dot(f, n) < 0.0 ? -f : f;
    }
  }
  return n;
}
vec3 Light(vec3 n, vec3 towardsLight) {
  return Ambient(n) + u_LightColor * max(dot(n, towardsLight), 0.0);
}
)";

SubShader Pass(const std::string& fragment, RenderState state = {}, std::string renderType = "Opaque",
               const std::string& vertex = kMeshVertex) {
  SubShader s;
  s.tags["RenderType"] = std::move(renderType);
  s.state = state;
  s.vertexSource = vertex;
  s.fragmentSource = fragment;
  return s;
}

std::shared_ptr<Texture> SoftDot() {
  static std::shared_ptr<Texture> dot = [] {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::max(0.0f, 1.0f - d);
        t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
      }
    t->wrap = TextureWrap::Clamp;
    t->name = "SoftDot";
    return t;
  }();
  return dot;
}

const std::string kLitFragment = std::string(kLitFunctions) + R"(
void main() {
  vec3 n = SurfaceNormal();
  vec4 albedo = v_Color * _Color;
  vec3 c = albedo.rgb * Light(n, u_LightDirection);
  fragColor = vec4(ApplyFog(c, Fog()), albedo.a);
}
)";

const std::string kLitTexturedFragment = std::string(kLitFunctions) + R"(
uniform sampler2D _MainTex;
void main() {
  vec3 n = SurfaceNormal();
  vec4 albedo = v_Color * _Color * texture(_MainTex, v_UV);
  vec3 c = albedo.rgb * Light(n, u_LightDirection);
  fragColor = vec4(ApplyFog(c, Fog()), albedo.a);
}
)";

const std::string kBallLightFragment = std::string(kLitFunctions) + R"(
uniform sampler2D _MainTex;
uniform vec4 _LightPos;
void main() {
  vec3 n = SurfaceNormal();
  // The light comes from _LightPos in the model's space, so it turns with the model's view.
  vec3 l = length(_LightPos.xyz) > 1e-5 ? normalize(mat3(u_Model) * _LightPos.xyz) : u_LightDirection;
  vec4 albedo = v_Color * _Color * texture(_MainTex, v_UV);
  vec3 c = albedo.rgb * Light(n, l);
  fragColor = vec4(ApplyFog(c, Fog()), albedo.a);
}
)";

const char* kUnlitFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_ViewPos;
float Fog() { return FogFactor(length(v_ViewPos)); }
in vec3 v_WorldPos;
in vec3 v_Normal;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
  vec4 c = v_Color * _Color * texture(_MainTex, v_UV);
  fragColor = vec4(ApplyFog(c.rgb, Fog()), c.a);
}
)";

const char* kErrorFragment = R"(
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

const char* kSkyVertex = R"(
out vec3 v_Dir;
void main() {
  v_Dir = a_Position;
  // Rotation only: the sky stays centred on the camera, drawn at the far plane.
  vec4 p = u_Projection * vec4(mat3(u_View) * a_Position, 1.0);
  gl_Position = p.xyww;
}
)";

const char* kSkyFragment = R"(
in vec3 v_Dir;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform float _Exponent;
uniform float _Height;
uniform float _CloudStrength;
uniform float _CloudHeight;
uniform sampler2D _FrontTex;
uniform sampler2D _RightTex;
uniform sampler2D _BackTex;
uniform vec4 _FrontTex_ST;
uniform vec4 _RightTex_ST;
uniform vec4 _BackTex_ST;
vec4 Band(sampler2D tex, vec4 st, float across, float major, float up) {
  float v = (up / major) / max(_CloudHeight, 1e-3);
  if (v < 0.0 || v > 1.0) return vec4(0.0);
  // Image rows run from the top: the band's bottom row sits on the horizon.
  vec2 uv = vec2(across * 0.5 + 0.5, 1.0 - v);
  return texture(tex, uv * st.xy + st.zw);
}
void main() {
  vec3 d = normalize(v_Dir);
  float t = pow(clamp(d.y / max(_Height, 1e-3), 0.0, 1.0), max(_Exponent, 1e-3));
  vec3 c = mix(_HorizonColor.rgb, _TopColor.rgb, t);
  vec4 cloud = vec4(0.0);
  vec3 a = abs(d);
  if (a.z >= a.x) {
    if (d.z > 0.0) cloud = Band(_FrontTex, _FrontTex_ST, d.x / a.z, a.z, d.y);
    else cloud = Band(_BackTex, _BackTex_ST, -d.x / a.z, a.z, d.y);
  } else {
    // Left and right both show the right-hand band (mirrored on the left).
    cloud = Band(_RightTex, _RightTex_ST, (d.x > 0.0 ? -d.z : d.z) / a.x, a.x, d.y);
  }
  c = mix(c, cloud.rgb, clamp(cloud.a * _CloudStrength, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

const char* kOutlineFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
uniform vec4 _OutlineColor;
uniform float _RimPower;
void main() {
  vec3 toEye = normalize(u_CameraPosition - v_WorldPos);
  float rim = 1.0 - abs(dot(normalize(v_Normal), toEye));
  float a = _OutlineColor.a * (0.6 + 0.4 * pow(clamp(rim, 0.0, 1.0), max(_RimPower, 0.01)));
  fragColor = vec4(_OutlineColor.rgb, a);
}
)";

// An outline of constant width on screen: the mesh pushed out along its normals' direction on
// screen by _OutlineWidth (a fraction of the view's height), so a far-off ball keeps a visible
// size. Drawn before the object with depth testing off, it also shows the object's silhouette
// where scenery hides it.
const char* kHaloVertex = R"(
out vec3 v_ViewPos;
uniform float _OutlineWidth;
void main() {
  vec4 world = CurveWorld(WorldPosition());
  vec4 viewPos = u_View * world;
  v_ViewPos = viewPos.xyz;
  vec4 clip = u_Projection * viewPos;
  vec2 n = (u_Projection * (u_View * vec4(WorldNormal(), 0.0))).xy;
  float aspect = abs(u_Projection[1][1] / u_Projection[0][0]);
  vec2 onScreen = vec2(n.x * aspect, n.y);
  if (dot(onScreen, onScreen) > 1e-12) {
    onScreen = normalize(onScreen);
    clip.xy += vec2(onScreen.x / aspect, onScreen.y) * 2.0 * _OutlineWidth * clip.w;
  }
  gl_Position = clip;
}
)";

const char* kHaloFragment = R"(
in vec3 v_ViewPos;
uniform vec4 _OutlineColor;
void main() {
  fragColor = vec4(ApplyFog(_OutlineColor.rgb, FogFactor(length(v_ViewPos))), _OutlineColor.a);
}
)";

const char* kShadowCasterFragment = R"(
uniform vec4 _ShadowLightness;
void main() { fragColor = vec4(_ShadowLightness.rgb, 1.0); }
)";

const char* kProjectorVertex = R"(
out vec4 v_Proj;
out vec4 v_ProjClip;
out vec3 v_ViewPos;
void main() {
  // The projection works on the flat world; the drawn surface bends like its receiver.
  vec4 plain = WorldPosition();
  v_Proj = u_Projector * plain;
  v_ProjClip = u_ProjectorClip * plain;
  vec4 viewPos = u_View * CurveWorld(plain);
  v_ViewPos = viewPos.xyz;
  gl_Position = u_Projection * viewPos;
}
)";

const char* kProjectorFragment = R"(
in vec4 v_Proj;
in vec4 v_ProjClip;
in vec3 v_ViewPos;
float Fog() { return FogFactor(length(v_ViewPos)); }
uniform sampler2D _ShadowTex;
uniform sampler2D _FalloffTex;
void main() {
  vec3 p = v_Proj.xyz / v_Proj.w;
  vec3 shade = vec3(1.0);
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z > 0.0 && p.z < 1.0) {
    vec3 s = texture(_ShadowTex, p.xy).rgb;
    float falloff = texture(_FalloffTex, vec2(clamp(v_ProjClip.z / v_ProjClip.w, 0.0, 1.0), 0.5)).a;
    shade = mix(vec3(1.0), s, falloff);
  }
  // Fog fades the shadow to white, which multiplies to nothing.
  fragColor = vec4(mix(shade, vec3(1.0), Fog()), 1.0);
}
)";

// Particles and trails: a_UV1 holds the corner offset; a_Normal an axis for stretched quads
// and trails (zero: face the camera).
const char* kBillboardVertex = R"(
out vec4 v_Color;
out vec2 v_UV;
out vec3 v_ViewPos;
uniform vec4 _MainTex_ST;
void main() {
  vec3 centre = (u_Model * vec4(a_Position, 1.0)).xyz;
  vec3 world = centre;
  vec3 camRight = vec3(u_View[0][0], u_View[1][0], u_View[2][0]);
  vec3 camUp = vec3(u_View[0][1], u_View[1][1], u_View[2][1]);
  if (dot(a_Normal, a_Normal) > 1e-12) {
    vec3 toEye = normalize(u_CameraPosition - centre);
    vec3 side = cross(normalize(a_Normal), toEye);
    side = dot(side, side) > 1e-12 ? normalize(side) : camRight;
    world += side * a_UV1.x + a_Normal * a_UV1.y;
  } else {
    world += camRight * a_UV1.x + camUp * a_UV1.y;
  }
  v_Color = a_Color;
  v_UV = a_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  vec4 viewPos = u_View * CurveWorld(vec4(world, 1.0));
  v_ViewPos = viewPos.xyz;
  gl_Position = u_Projection * viewPos;
}
)";

const char* kParticleFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_ViewPos;
float Fog() { return FogFactor(length(v_ViewPos)); }
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
void main() {
  vec4 c = v_Color * _TintColor * texture(_MainTex, v_UV);
  fragColor = vec4(ApplyFog(c.rgb, Fog()), c.a * (1.0 - Fog()));
}
)";

const char* kTrailFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_ViewPos;
float Fog() { return FogFactor(length(v_ViewPos)); }
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
void main() {
  // Soft edges across the ribbon.
  float edge = 1.0 - abs(v_UV.y * 2.0 - 1.0);
  vec4 c = v_Color * _TintColor * texture(_MainTex, v_UV);
  fragColor = vec4(ApplyFog(c.rgb, Fog()), c.a * smoothstep(0.0, 0.35, edge) * (1.0 - Fog()));
}
)";

// Interface: a_Position.xy in canvas units, u_Projection maps the canvas.
const char* kSpriteVertex = R"(
out vec4 v_Color;
out vec2 v_UV;
out vec3 v_Extra;
void main() {
  v_Color = a_Color;
  v_UV = a_UV0;
  v_Extra = a_Normal;
  gl_Position = u_Projection * vec4(a_Position.xy, 0.0, 1.0);
}
)";

const char* kSpriteFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_Extra;
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, v_UV) * v_Color; }
)";

// SDF text: v_Extra.x = outline edge (0.5 - outline in field units), v_Extra.y = softness.
const char* kTextFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_Extra;
uniform sampler2D _MainTex;
uniform vec4 _OutlineColor;
void main() {
  float d = texture(_MainTex, v_UV).r;
  float w = max(fwidth(d) * 0.75, 1e-3) + v_Extra.y;
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float edge = v_Extra.x;
  if (edge < 0.499) {
    float outline = smoothstep(edge - w, edge + w, d);
    vec4 o = vec4(_OutlineColor.rgb, _OutlineColor.a * v_Color.a);
    vec4 c = mix(o, v_Color, fill);
    fragColor = vec4(c.rgb, c.a * outline);
  } else {
    fragColor = vec4(v_Color.rgb, v_Color.a * fill);
  }
}
)";

const char* kFlowLightFragment = R"(
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_Extra;
uniform sampler2D _MainTex;
uniform float _WidthRate;
uniform float _HeightRate;
uniform float _XOffset;
uniform float _YOffset;
uniform float _FlowLightOffset;
uniform float _FlowLightPower;
void main() {
  vec4 c = texture(_MainTex, v_UV) * v_Color;
  // Position inside the sprite's own rectangle of the atlas (0..1), from the bottom.
  vec2 local = vec2((v_UV.x - _XOffset) / max(_WidthRate, 1e-5), ((1.0 - v_UV.y) - _YOffset) / max(_HeightRate, 1e-5));
  // A slanted band that sweeps from beyond the left edge to beyond the right as the offset runs 0..1.
  float x = local.x + (local.y - 0.5) * 0.3 - (_FlowLightOffset * 1.6 - 0.3);
  float band = 1.0 - smoothstep(0.0, 0.18, abs(x));
  c.rgb += c.a * band * _FlowLightPower * vec3(0.9);
  fragColor = c;
}
)";

std::shared_ptr<Shader> MakeLit(const std::string& name, const std::string& fragment, RenderState state = {},
                                int queue = RenderQueue::Geometry, std::string renderType = "Opaque") {
  auto s = std::make_shared<Shader>(name, std::vector<SubShader>{Pass(fragment, state, std::move(renderType))}, queue);
  s->SetDefault("_Color", Vec4(1.0f));
  s->SetDefault("_Flat", 1.0f);
  s->SetDefault("_MainTex_ST", Vec4(1, 1, 0, 0));
  return s;
}

}  // namespace

const std::vector<std::string_view>& BuiltinShaders::Names() {
  static const std::vector<std::string_view> names = {
      "Lit/VertexColor",    "Lit/Textured",       "Lit/BallLight",   "Lit/Transparent",    "Unlit/Color",
      "Unlit/Texture",      "Unlit/Transparent",  "Skybox/Gradient", "Outline/XRay",       "Outline/Halo",
      "MyShader/ShadowMat", "Projector/Multiply", "Particles/Alpha", "Particles/Additive", "Trail/Alpha",
      "Trail/Additive",     "UI/Sprite",          "UI/Text",         "UI/FlowLight",       "Hidden/Error"};
  return names;
}

std::shared_ptr<Shader> BuiltinShaders::Make(std::string_view name) {
  RenderState transparent;
  transparent.blend = BlendMode::Alpha;
  transparent.depthWrite = false;

  if (name == "Lit/VertexColor") return MakeLit(std::string(name), kLitFragment);
  if (name == "Lit/Textured") return MakeLit(std::string(name), kLitTexturedFragment);
  if (name == "Lit/BallLight") {
    auto s = MakeLit(std::string(name), kBallLightFragment);
    s->SetDefault("_LightPos", Vec4(-0.02f, 0.49f, -0.6f, 0.0f));
    return s;
  }
  if (name == "Lit/Transparent")
    return MakeLit(std::string(name), kLitFragment, transparent, RenderQueue::Transparent, "Transparent");
  if (name == "Unlit/Color" || name == "Unlit/Texture") {
    auto s = std::make_shared<Shader>(std::string(name), std::vector<SubShader>{Pass(kUnlitFragment)});
    s->SetDefault("_Color", Vec4(1.0f));
    return s;
  }
  if (name == "Unlit/Transparent") {
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(kUnlitFragment, transparent, "Transparent")},
                                      RenderQueue::Transparent);
    s->SetDefault("_Color", Vec4(1.0f));
    return s;
  }
  if (name == "Skybox/Gradient") {
    RenderState sky;
    sky.depthWrite = false;
    sky.cull = CullMode::Off;
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(kSkyFragment, sky, "Background", kSkyVertex)},
                                      RenderQueue::Background);
    s->SetDefault("_TopColor", Color::Hex(0x3E9BFF).ToVec4());
    s->SetDefault("_HorizonColor", Color::Hex(0xCDEBFF).ToVec4());
    s->SetDefault("_Exponent", 0.8f);
    s->SetDefault("_Height", 0.45f);
    s->SetDefault("_CloudStrength", 1.0f);
    s->SetDefault("_CloudHeight", 0.5f);
    auto clear = Texture::Solid(Color::Clear(), 1);
    s->SetDefault("_FrontTex", clear);
    s->SetDefault("_RightTex", clear);
    s->SetDefault("_BackTex", clear);
    return s;
  }
  if (name == "Outline/XRay") {
    RenderState xray = transparent;
    xray.depthTest = DepthTest::Greater;
    auto s = std::make_shared<Shader>(std::string(name), std::vector<SubShader>{Pass(kOutlineFragment, xray, "Opaque")},
                                      3100);
    s->SetDefault("_OutlineColor", Vec4(1.0f, 1.0f, 1.0f, 0.55f));
    s->SetDefault("_RimPower", 1.5f);
    return s;
  }
  if (name == "Outline/Halo") {
    RenderState halo = transparent;
    halo.depthTest = DepthTest::Always;
    halo.cull = CullMode::Off;
    // Before the opaque object it surrounds, which then covers it wherever the object is seen.
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(kHaloFragment, halo, "Outline", kHaloVertex)},
                                      RenderQueue::Geometry - 10);
    s->SetDefault("_OutlineColor", Vec4(0.11f, 0.16f, 0.22f, 0.9f));
    s->SetDefault("_OutlineWidth", 0.0035f);
    return s;
  }
  if (name == "MyShader/ShadowMat") {
    RenderState caster;
    caster.cull = CullMode::Off;
    caster.depthWrite = false;
    // The caster tag, and an "Opaque" variant so ordinary opaque casters are drawn too.
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(kShadowCasterFragment, caster, "RealTimeShadow"),
                                                             Pass(kShadowCasterFragment, caster, "Opaque")});
    return s;
  }
  if (name == "Projector/Multiply") {
    RenderState multiply;
    multiply.blend = BlendMode::Multiply;
    multiply.depthWrite = false;
    multiply.offsetFactor = -1.0f;
    multiply.offsetUnits = -1.0f;
    multiply.colorMaskRGB = true;
    auto s = std::make_shared<Shader>(
        std::string(name), std::vector<SubShader>{Pass(kProjectorFragment, multiply, "Transparent", kProjectorVertex)},
        RenderQueue::Transparent);
    return s;
  }
  if (name == "Particles/Alpha" || name == "Particles/Additive") {
    RenderState p = transparent;
    p.cull = CullMode::Off;
    if (name == "Particles/Additive") p.blend = BlendMode::Additive;
    auto s = std::make_shared<Shader>(
        std::string(name), std::vector<SubShader>{Pass(kParticleFragment, p, "Transparent", kBillboardVertex)},
        RenderQueue::Transparent);
    s->SetDefault("_MainTex", SoftDot());
    s->SetDefault("_TintColor", Vec4(1.0f));
    return s;
  }
  if (name == "Trail/Alpha" || name == "Trail/Additive") {
    RenderState p = transparent;
    p.cull = CullMode::Off;
    if (name == "Trail/Additive") p.blend = BlendMode::Additive;
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(kTrailFragment, p, "Transparent", kBillboardVertex)},
                                      RenderQueue::Transparent);
    s->SetDefault("_TintColor", Vec4(1.0f));
    return s;
  }
  if (name == "UI/Sprite" || name == "UI/Text" || name == "UI/FlowLight") {
    RenderState ui = transparent;
    ui.cull = CullMode::Off;
    ui.depthTest = DepthTest::Always;
    const char* fragment = name == "UI/Sprite" ? kSpriteFragment
                           : name == "UI/Text" ? kTextFragment
                                               : kFlowLightFragment;
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(fragment, ui, "Transparent", kSpriteVertex)},
                                      RenderQueue::Overlay);
    if (name == "UI/FlowLight") {
      s->SetDefault("_WidthRate", 1.0f);
      s->SetDefault("_HeightRate", 1.0f);
    }
    return s;
  }
  if (name == "Hidden/Error")
    return std::make_shared<Shader>(std::string(name), std::vector<SubShader>{Pass(kErrorFragment)});
  return nullptr;
}

}  // namespace engine
