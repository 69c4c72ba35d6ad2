/*
 * Builds the engine's built-in shaders by name. The embedded GLSL texts are copied into constants
 * during static initialisation, so Make has to be called after that and not from another file's
 * static initialiser. Make picks the branch for a name, adapts a render state, joins it with its
 * sources and a RenderType tag through Pass, and sets default property values. Each call with a
 * known name creates a new Shader, while the soft particle texture is made once and shared.
 */
#include "engine/render/BuiltinShaders.h"

#include <cmath>
#include <string>

#include "engine/render/EmbeddedGlsl.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Returns an owning string so that sources can be joined with +, which a string_view does not
// offer.
std::string Glsl(std::string_view fileName) {
  return std::string(glsl::EmbeddedSource(fileName));
}

const std::string kMeshVertex = Glsl("mesh_vertex.glsl");

// The tag is independent of the render state: a caller that wants blending has to pass both the
// state and "Transparent", as neither is derived from the other.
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
  // Built on the first call and shared by every later one, so a change to this texture shows
  // wherever it is used.
  static std::shared_ptr<Texture> dot = [] {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres map to -1..1, symmetric about the middle: x = 0 gives -0.984 and x = 63
        // gives 0.984.
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The clamp keeps the corners clear: there d is about 1.39, and an unclamped -0.39 would
        // come out of the curve below as an alpha of about 0.58.
        const float a = std::max(0.0f, 1.0f - d);
        // Smoothstep fades the alpha with no hard edge at the centre or the rim: a = 0.5 gives
        // 0.5, a = 0.25 gives about 0.16.
        t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
      }
    t->wrap = TextureWrap::Clamp;
    t->name = "SoftDot";
    return t;
  }();
  return dot;
}

// The shared functions go in front because GLSL needs a function declared before the code that
// calls it.
const std::string kLitFragment = Glsl("lit_functions.glsl") + Glsl("lit_fragment.glsl");
const std::string kLitTexturedFragment = Glsl("lit_functions.glsl") + Glsl("lit_textured_fragment.glsl");
const std::string kModelLightFragment = Glsl("lit_functions.glsl") + Glsl("model_light_fragment.glsl");
const std::string kUnlitFragment = Glsl("unlit_fragment.glsl");
const std::string kErrorFragment = Glsl("error_fragment.glsl");
const std::string kSkyVertex = Glsl("sky_vertex.glsl");
const std::string kSkyFragment = Glsl("sky_fragment.glsl");
const std::string kOutlineFragment = Glsl("outline_fragment.glsl");
const std::string kHaloVertex = Glsl("halo_vertex.glsl");
const std::string kHaloFragment = Glsl("halo_fragment.glsl");
const std::string kShadowCasterFragment = Glsl("shadow_caster_fragment.glsl");
const std::string kProjectorVertex = Glsl("projector_vertex.glsl");
const std::string kProjectorFragment = Glsl("projector_fragment.glsl");
const std::string kBillboardVertex = Glsl("billboard_vertex.glsl");
const std::string kParticleFragment = Glsl("particle_fragment.glsl");
const std::string kTrailFragment = Glsl("trail_fragment.glsl");
const std::string kSpriteVertex = Glsl("sprite_vertex.glsl");
const std::string kSpriteFragment = Glsl("sprite_fragment.glsl");
const std::string kTextFragment = Glsl("text_fragment.glsl");
const std::string kSheenFragment = Glsl("sheen_fragment.glsl");

std::shared_ptr<Shader> MakeLit(const std::string& name, const std::string& fragment, RenderState state = {},
                                int queue = RenderQueue::Geometry, std::string renderType = "Opaque") {
  auto s = std::make_shared<Shader>(name, std::vector<SubShader>{Pass(fragment, state, std::move(renderType))}, queue);
  s->SetDefault("_Color", Vec4(1.0f));
  s->SetDefault("_Flat", 1.0f);
  s->SetDefault("_MainTex_ST", Vec4(1, 1, 0, 0));
  return s;
}

}  // namespace

// Lists exactly the names Make accepts, so a new shader needs an entry here and a branch there.
// The views point at string literals and stay valid for the whole run.
const std::vector<std::string_view>& BuiltinShaders::Names() {
  static const std::vector<std::string_view> names = {
      "Lit/VertexColor",   "Lit/Textured",       "Lit/ModelLight",  "Lit/Transparent",    "Unlit/Color",
      "Unlit/Texture",     "Unlit/Transparent",  "Skybox/Gradient", "Outline/Occluded",   "Outline/Halo",
      "Shadow/FlatCaster", "Projector/Multiply", "Particles/Alpha", "Particles/Additive", "Trail/Alpha",
      "Trail/Additive",    "UI/Sprite",          "UI/Text",         "UI/Sheen",           "Hidden/Error"};
  return names;
}

// Matches the name exactly, including case. The state below is the base that the blended branches
// copy and adjust; it leaves depth unwritten so that a see-through surface does not hide what is
// drawn behind it later.
std::shared_ptr<Shader> BuiltinShaders::Make(std::string_view name) {
  RenderState transparent;
  transparent.blend = BlendMode::Alpha;
  transparent.depthWrite = false;

  if (name == "Lit/VertexColor") return MakeLit(std::string(name), kLitFragment);
  if (name == "Lit/Textured") return MakeLit(std::string(name), kLitTexturedFragment);
  if (name == "Lit/ModelLight") {
    auto s = MakeLit(std::string(name), kModelLightFragment);
    s->SetDefault("_LightPos", Vec4(-0.02f, 0.49f, -0.6f, 0.0f));
    return s;
  }
  // Same fragment source as Lit/VertexColor; only the state, queue and tag make it see-through.
  if (name == "Lit/Transparent")
    return MakeLit(std::string(name), kLitFragment, transparent, RenderQueue::Transparent, "Transparent");
  // Both names build the same shader and differ only in the name it carries.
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
    // Without depth writes the sky cannot hide geometry drawn after it.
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
  if (name == "Outline/Occluded") {
    RenderState xray = transparent;
    // Greater passes only where something nearer is already in the depth buffer, so the outline
    // shows just the hidden parts, and the scenery's depth has to be there before this draws.
    xray.depthTest = DepthTest::Greater;
    auto s = std::make_shared<Shader>(std::string(name), std::vector<SubShader>{Pass(kOutlineFragment, xray, "Opaque")},
                                      3100);
    s->SetDefault("_OutlineColor", Vec4(1.0f, 1.0f, 1.0f, 0.55f));
    s->SetDefault("_RimPower", 1.5f);
    return s;
  }
  if (name == "Outline/Halo") {
    // Drawn before the opaque object it surrounds, with depth testing off: the object then covers
    // it wherever the object is seen, and it shows the object's silhouette where scenery hides it.
    RenderState halo = transparent;
    halo.depthTest = DepthTest::Always;
    halo.cull = CullMode::Off;
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(kHaloFragment, halo, "Outline", kHaloVertex)},
                                      RenderQueue::Geometry - 10);
    // The state copied from transparent writes no depth, which matters here: the object drawn
    // afterwards could otherwise fail its depth test against its own halo.
    s->SetDefault("_OutlineColor", Vec4(0.11f, 0.16f, 0.22f, 0.9f));
    s->SetDefault("_OutlineWidth", 0.0035f);
    return s;
  }
  if (name == "Shadow/FlatCaster") {
    RenderState caster;
    // Both faces are drawn, so an open or one-sided mesh still casts when seen from behind.
    caster.cull = CullMode::Off;
    caster.depthWrite = false;
    // The caster tag, and an "Opaque" variant so ordinary opaque casters are drawn too.
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(kShadowCasterFragment, caster, "ShadowCaster"),
                                                             Pass(kShadowCasterFragment, caster, "Opaque")});
    return s;
  }
  if (name == "Projector/Multiply") {
    RenderState multiply;
    multiply.blend = BlendMode::Multiply;
    multiply.depthWrite = false;
    // The negative offset pulls the fragments slightly towards the viewer, so geometry drawn again
    // over the same surface wins the depth test instead of flickering against it.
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
    // Additive changes the blend mode alone; depth, culling, queue and tag stay the same for both
    // names.
    if (name == "Particles/Additive") p.blend = BlendMode::Additive;
    auto s = std::make_shared<Shader>(
        std::string(name), std::vector<SubShader>{Pass(kParticleFragment, p, "Transparent", kBillboardVertex)},
        RenderQueue::Transparent);
    // Gives particles a round, soft-edged look until a material supplies a texture of its own.
    s->SetDefault("_MainTex", SoftDot());
    s->SetDefault("_TintColor", Vec4(1.0f));
    return s;
  }
  // Set up like the particles, with the same vertex source, but with its own fragment and no
  // default texture.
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
  if (name == "UI/Sprite" || name == "UI/Text" || name == "UI/Sheen") {
    RenderState ui = transparent;
    ui.cull = CullMode::Off;
    // The depth buffer is ignored, so scene geometry cannot cover the UI, and overlapping elements
    // are layered purely by the order they are drawn in.
    ui.depthTest = DepthTest::Always;
    // The last choice stands for UI/Sheen only because the enclosing test admits just three names;
    // a fourth name added there needs its own case here, or it gets the sheen fragment.
    const std::string& fragment = name == "UI/Sprite" ? kSpriteFragment
                                  : name == "UI/Text" ? kTextFragment
                                                      : kSheenFragment;
    auto s = std::make_shared<Shader>(std::string(name),
                                      std::vector<SubShader>{Pass(fragment, ui, "Transparent", kSpriteVertex)},
                                      RenderQueue::Overlay);
    if (name == "UI/Sheen") {
      s->SetDefault("_WidthRate", 1.0f);
      s->SetDefault("_HeightRate", 1.0f);
    }
    return s;
  }
  if (name == "Hidden/Error")
    return std::make_shared<Shader>(std::string(name), std::vector<SubShader>{Pass(kErrorFragment)});
  // An unknown name yields null rather than the Hidden/Error shader, so the caller has to check
  // the result and choose any fallback itself.
  return nullptr;
}

}  // namespace engine
