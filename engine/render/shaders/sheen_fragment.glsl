// A sprite with a slanted band of light sweeping across its own rectangle of the atlas.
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
