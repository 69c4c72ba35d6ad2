// After lit_functions.glsl: textured and lit, the sun's colour coming from "_LightPos" in the
// model's space (the sun's own direction when it is zero).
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
