// Lighting: one directional light plus hemispheric ambient; flat facets from screen derivatives.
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
