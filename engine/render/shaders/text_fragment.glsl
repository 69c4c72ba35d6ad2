// SDF text: v_Extra.x = outline edge (0.5 - outline in field units), v_Extra.y = softness.
in vec4 v_Color;
in vec2 v_UV;
in vec3 v_Extra;
uniform sampler2D _MainTex;
uniform vec4 _OutlineColor;
void main() {
  float d = texture(_MainTex, v_UV).r;
  float w = max(fwidth(d) * 0.75, 1e-3) + v_Extra.y;
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float edge = v_Extra.x;
  if (edge < 0.499) {
    float outline = smoothstep(edge - w, edge + w, d);
    vec4 o = vec4(_OutlineColor.rgb, _OutlineColor.a * v_Color.a);
    vec4 c = mix(o, v_Color, fill);
    fragColor = vec4(c.rgb, c.a * outline);
  } else {
    fragColor = vec4(v_Color.rgb, v_Color.a * fill);
  }
}
