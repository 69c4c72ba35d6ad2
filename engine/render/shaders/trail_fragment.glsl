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
