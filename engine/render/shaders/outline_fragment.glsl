// An outline drawn where the object is hidden behind scenery, stronger at the rim.
in vec3 v_WorldPos;
in vec3 v_Normal;
uniform vec4 _OutlineColor;
uniform float _RimPower;
void main() {
  vec3 toEye = normalize(u_CameraPosition - v_WorldPos);
  float rim = 1.0 - abs(dot(normalize(v_Normal), toEye));
  float a = _OutlineColor.a * (0.6 + 0.4 * pow(clamp(rim, 0.0, 1.0), max(_RimPower, 0.01)));
  fragColor = vec4(_OutlineColor.rgb, a);
}
