// "_MainTex" × "_Color" × vertex colour, no light, fogged.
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
