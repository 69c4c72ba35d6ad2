// An outline of constant width on screen: the mesh pushed out along its normals' direction on
// screen by _OutlineWidth (a fraction of the view's height), so a far-off object keeps a visible
// size.
out vec3 v_ViewPos;
uniform float _OutlineWidth;
void main() {
  vec4 world = CurveWorld(WorldPosition());
  vec4 viewPos = u_View * world;
  v_ViewPos = viewPos.xyz;
  vec4 clip = u_Projection * viewPos;
  vec2 n = (u_Projection * (u_View * vec4(WorldNormal(), 0.0))).xy;
  float aspect = abs(u_Projection[1][1] / u_Projection[0][0]);
  vec2 onScreen = vec2(n.x * aspect, n.y);
  if (dot(onScreen, onScreen) > 1e-12) {
    onScreen = normalize(onScreen);
    clip.xy += vec2(onScreen.x / aspect, onScreen.y) * 2.0 * _OutlineWidth * clip.w;
  }
  gl_Position = clip;
}
