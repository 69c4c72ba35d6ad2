// Declarations every program gets before its own body (after the #version line).
precision highp float;
precision highp int;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform mat4 u_ViewProjection;
uniform mat3 u_NormalMatrix;
uniform vec3 u_CameraPosition;
uniform vec4 u_Time;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientEquator;
uniform vec3 u_AmbientGround;
uniform vec3 u_FogColor;
uniform vec3 u_FogParams;
uniform mat4 u_Projector;
uniform mat4 u_ProjectorClip;
vec3 Ambient(vec3 n) {
  float y = clamp(n.y, -1.0, 1.0);
  return y >= 0.0 ? mix(u_AmbientEquator, u_AmbientSky, y) : mix(u_AmbientEquator, u_AmbientGround, -y);
}
float FogFactor(float viewDistance) {
  if (u_FogParams.z < 0.5) return 0.0;
  return clamp((viewDistance - u_FogParams.x) / max(u_FogParams.y - u_FogParams.x, 1e-4), 0.0, 1.0);
}
vec3 ApplyFog(vec3 color, float fogFactor) { return mix(color, u_FogColor, fogFactor); }
