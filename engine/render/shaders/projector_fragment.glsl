// Multiplies the projected texture onto receivers, faded by the fall-off through the projector's depth.
in vec4 v_Proj;
in vec4 v_ProjClip;
in vec3 v_ViewPos;
float Fog() { return FogFactor(length(v_ViewPos)); }
uniform sampler2D _ShadowTex;
uniform sampler2D _FalloffTex;
void main() {
  vec3 p = v_Proj.xyz / v_Proj.w;
  vec3 shade = vec3(1.0);
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z > 0.0 && p.z < 1.0) {
    vec3 s = texture(_ShadowTex, p.xy).rgb;
    float falloff = texture(_FalloffTex, vec2(clamp(v_ProjClip.z / v_ProjClip.w, 0.0, 1.0), 0.5)).a;
    shade = mix(vec3(1.0), s, falloff);
  }
  // Fog fades the shadow to white, which multiplies to nothing.
  fragColor = vec4(mix(shade, vec3(1.0), Fog()), 1.0);
}
