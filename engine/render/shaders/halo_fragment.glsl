in vec3 v_ViewPos;
uniform vec4 _OutlineColor;
void main() {
  fragColor = vec4(ApplyFog(_OutlineColor.rgb, FogFactor(length(v_ViewPos))), _OutlineColor.a);
}
