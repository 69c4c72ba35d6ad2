// After lit_functions.glsl: vertex colour × "_Color", lit and fogged.
void main() {
  vec3 n = SurfaceNormal();
  vec4 albedo = v_Color * _Color;
  vec3 c = albedo.rgb * Light(n, u_LightDirection);
  fragColor = vec4(ApplyFog(c, Fog()), albedo.a);
}
