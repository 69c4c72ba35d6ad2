// Vertex stage shared by the lit and unlit mesh shaders. The world bends (CurveWorld) unless the
// shader defines MESH_WORLD(p) before this, as an upright variant does with (p).
#ifndef MESH_WORLD
#define MESH_WORLD(p) CurveWorld(p)
#endif
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_UV;
out vec3 v_ViewPos;
uniform vec4 _MainTex_ST;
void main() {
  vec4 world = MESH_WORLD(WorldPosition());
  v_WorldPos = world.xyz;
  v_Normal = WorldNormal();
  v_Color = a_Color;
  v_UV = a_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  vec4 viewPos = u_View * world;
  v_ViewPos = viewPos.xyz;
  gl_Position = u_Projection * viewPos;
}
