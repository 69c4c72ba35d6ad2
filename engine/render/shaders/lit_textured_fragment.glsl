// After lit_functions.glsl: the lit colour × "_MainTex".
uniform sampler2D _MainTex;
void main() {
  vec3 n = SurfaceNormal();
  vec4 albedo = v_Color * _Color * texture(_MainTex, v_UV);
  vec3 c = albedo.rgb * Light(n, u_LightDirection);
  fragColor = vec4(ApplyFog(c, Fog()), albedo.a);
}
