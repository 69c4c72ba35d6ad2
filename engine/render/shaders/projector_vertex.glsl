out vec4 v_Proj;
out vec4 v_ProjClip;
out vec3 v_ViewPos;
void main() {
  // The projection works on the flat world; the drawn surface bends like its receiver.
  vec4 plain = WorldPosition();
  v_Proj = u_Projector * plain;
  v_ProjClip = u_ProjectorClip * plain;
  vec4 viewPos = u_View * CurveWorld(plain);
  v_ViewPos = viewPos.xyz;
  gl_Position = u_Projection * viewPos;
}
