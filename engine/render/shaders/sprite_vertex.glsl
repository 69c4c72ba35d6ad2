// Interface: a_Position.xy in canvas units, u_Projection maps the canvas.
out vec4 v_Color;
out vec2 v_UV;
out vec3 v_Extra;
void main() {
  v_Color = a_Color;
  v_UV = a_UV0;
  v_Extra = a_Normal;
  gl_Position = u_Projection * vec4(a_Position.xy, 0.0, 1.0);
}
