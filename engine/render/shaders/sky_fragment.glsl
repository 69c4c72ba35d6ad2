// A gradient from the horizon colour to the top colour, with cloud bands around the horizon.
in vec3 v_Dir;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform float _Exponent;
uniform float _Height;
uniform float _CloudStrength;
uniform float _CloudHeight;
uniform sampler2D _FrontTex;
uniform sampler2D _RightTex;
uniform sampler2D _BackTex;
uniform vec4 _FrontTex_ST;
uniform vec4 _RightTex_ST;
uniform vec4 _BackTex_ST;
vec4 Band(sampler2D tex, vec4 st, float across, float major, float up) {
  float v = (up / major) / max(_CloudHeight, 1e-3);
  if (v < 0.0 || v > 1.0) return vec4(0.0);
  // Image rows run from the top: the band's bottom row sits on the horizon.
  vec2 uv = vec2(across * 0.5 + 0.5, 1.0 - v);
  return texture(tex, uv * st.xy + st.zw);
}
void main() {
  vec3 d = normalize(v_Dir);
  float t = pow(clamp(d.y / max(_Height, 1e-3), 0.0, 1.0), max(_Exponent, 1e-3));
  vec3 c = mix(_HorizonColor.rgb, _TopColor.rgb, t);
  vec4 cloud = vec4(0.0);
  vec3 a = abs(d);
  if (a.z >= a.x) {
    if (d.z > 0.0) cloud = Band(_FrontTex, _FrontTex_ST, d.x / a.z, a.z, d.y);
    else cloud = Band(_BackTex, _BackTex_ST, -d.x / a.z, a.z, d.y);
  } else {
    // Left and right both show the right-hand band (mirrored on the left).
    cloud = Band(_RightTex, _RightTex_ST, (d.x > 0.0 ? -d.z : d.z) / a.x, a.x, d.y);
  }
  c = mix(c, cloud.rgb, clamp(cloud.a * _CloudStrength, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
