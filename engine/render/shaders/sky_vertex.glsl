out vec3 v_Dir;
void main() {
  v_Dir = a_Position;
  // Rotation only: the sky stays centred on the camera, drawn at the far plane.
  vec4 p = u_Projection * vec4(mat3(u_View) * a_Position, 1.0);
  gl_Position = p.xyww;
}
