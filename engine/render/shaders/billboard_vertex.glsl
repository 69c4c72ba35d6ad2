// Particles and trails: a_UV1 holds the corner offset; a_Normal an axis for stretched quads and
// trails (zero: face the camera).
out vec4 v_Color;
out vec2 v_UV;
out vec3 v_ViewPos;
uniform vec4 _MainTex_ST;
void main() {
  vec3 centre = (u_Model * vec4(a_Position, 1.0)).xyz;
  vec3 world = centre;
  vec3 camRight = vec3(u_View[0][0], u_View[1][0], u_View[2][0]);
  vec3 camUp = vec3(u_View[0][1], u_View[1][1], u_View[2][1]);
  if (dot(a_Normal, a_Normal) > 1e-12) {
    vec3 toEye = normalize(u_CameraPosition - centre);
    vec3 side = cross(normalize(a_Normal), toEye);
    side = dot(side, side) > 1e-12 ? normalize(side) : camRight;
    world += side * a_UV1.x + a_Normal * a_UV1.y;
  } else {
    world += camRight * a_UV1.x + camUp * a_UV1.y;
  }
  v_Color = a_Color;
  v_UV = a_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  vec4 viewPos = u_View * CurveWorld(vec4(world, 1.0));
  v_ViewPos = viewPos.xyz;
  gl_Position = u_Projection * viewPos;
}
