// What every vertex stage gets: the attributes, skinning, the world position and normal, and the
// world bend.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_UV0;
layout(location = 4) in vec2 a_UV1;
layout(location = 5) in vec4 a_BoneIndices;
layout(location = 6) in vec4 a_BoneWeights;
#ifdef SKINNED
uniform mat4 u_Bones[MAX_BONES];
mat4 SkinMatrix() {
  ivec4 i = ivec4(a_BoneIndices + 0.5);
  return u_Bones[i.x] * a_BoneWeights.x + u_Bones[i.y] * a_BoneWeights.y + u_Bones[i.z] * a_BoneWeights.z +
         u_Bones[i.w] * a_BoneWeights.w;
}
vec4 SkinPosition(vec4 p) { return SkinMatrix() * p; }
vec3 SkinNormal(vec3 n) { return mat3(SkinMatrix()) * n; }
#else
vec4 SkinPosition(vec4 p) { return p; }
vec3 SkinNormal(vec3 n) { return n; }
#endif
// World position of the vertex (skinned meshes are skinned straight into world space).
vec4 WorldPosition() {
#ifdef SKINNED
  return SkinPosition(vec4(a_Position, 1.0));
#else
  return u_Model * vec4(a_Position, 1.0);
#endif
}
// The world bends down with distance in front of the camera (engine::WorldBend): y drops by
// (d / _WorldBendDistance)² × _WorldBendStrength; unset (strength 0), the world stays flat.
uniform float _WorldBendStrength;
uniform float _WorldBendDistance;
vec4 CurveWorld(vec4 world) {
  float d = max((u_View * world).z, 0.0) / max(_WorldBendDistance, 1e-3);
  world.y -= d * d * _WorldBendStrength;
  return world;
}
vec3 WorldNormal() {
#ifdef SKINNED
  return normalize(SkinNormal(a_Normal));
#else
  return normalize(u_NormalMatrix * a_Normal);
#endif
}
