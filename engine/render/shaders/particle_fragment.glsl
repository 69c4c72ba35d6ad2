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
