#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Shader;

// The shaders the engine ships, found by Shader::Find with these names:
//   "Lit/VertexColor"        one directional light, hemispheric ambient, linear fog; vertex
//                            colour × "_Color"; "_Flat" 1 (default) facets each triangle, 0 smooth.
//   "Lit/Textured"           the same × "_MainTex" (uv0, "_MainTex_ST").
//   "Lit/ModelLight"         the textured lit shader with the sun's colour coming from "_LightPos"
//                            (xyz, in the model's space, so the light turns with the model); the
//                            sun's own direction when it is zero.
//   "Unlit/Color"            "_Color" × vertex colour, no light, fog.
//   "Unlit/Texture"          "_MainTex" × "_Color" × vertex colour, fog.
//   "Unlit/Transparent"      the same, alpha blended, queue 3000, no depth writes.
//   "Lit/Transparent"        lit vertex colour with "_Color" alpha, blended, queue 3000.
//   "Skybox/Gradient"        "_HorizonColor" → "_TopColor" up to the height "_Height" (sine of the
//                            elevation, curve "_Exponent"), with cloud bands
//                            "_FrontTex", "_RightTex", "_BackTex" (scrolled by their _ST offsets)
//                            blended by their alpha times "_CloudStrength", around "_CloudHeight".
//   "Outline/Occluded"       an outline: "_OutlineColor" where the object is hidden behind
//                            scenery (depth test greater), a rim "_RimPower"; queue 3100.
//   "Shadow/FlatCaster"      shadow casters: flat "_ShadowLightness", no culling, no depth writes;
//                            tagged RenderType "ShadowCaster" (also has an "Opaque" variant,
//                            so ordinary opaque casters draw under a RenderType replacement).
//   "Projector/Multiply"     multiplies "_ShadowTex" through the projector onto receivers, fading
//                            to white by "_FalloffTex" (through the projector's depth) when set.
//   "Particles/Alpha"        particles, alpha blended; "_MainTex" (default: a soft dot), "_TintColor".
//   "Particles/Additive"     particles, additive.
//   "Trail/Additive", "Trail/Alpha"   trail ribbons (vertex colour × "_TintColor").
//   "UI/Sprite"              interface sprites ("_MainTex" × vertex colour); SpriteBatch's default.
//   "UI/Text"                SDF text with outline and shadow; SpriteBatch's text shader.
//   "UI/Sheen"               sprite with a moving light band: reads "_WidthRate", "_HeightRate",
//                            "_XOffset", "_YOffset" (the sprite's rectangle in its atlas),
//                            "_FlowLightOffset" (band position 0..1), "_FlowLightPower".
//   "Hidden/Error"           magenta; what a material on a missing shader draws with.
// Texture coordinates: (0, 0) is the top left of an image (its first row), like the sprite batch.
// Every world shader bends the world down with distance in front of the camera as WorldBend says
// (unset: flat). Shader bodies get this from CurveWorld(vec4 worldPosition); the mesh shaders'
// vertex stage calls it through MESH_WORLD(p), which a variant may define as (p) to stand upright.
// The GLSL lives in engine/render/shaders/*.glsl, compiled into the engine at build time. A game
// registers its own names for these (Shader::Register) with the tags and defaults it needs.
class BuiltinShaders {
 public:
  // Makes the named built-in shader, or nullptr.
  static std::shared_ptr<Shader> Make(std::string_view name);
  static const std::vector<std::string_view>& Names();
};

}  // namespace engine
