#pragma once
// The engine's maths types. The world is left-handed: +x right, +y up, +z forward.
// A positive rotation about +y turns +z towards +x; about +x turns +z downwards; about +z turns
// +x towards +y. Euler angles (x, y, z) in degrees apply z first, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

inline Quat Identity() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
inline Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}
// Rotation from Euler angles in degrees: roll about z, then pitch about x, then yaw about y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
  return Euler(Vec3(x, y, z));
}
// Euler angles in degrees (each in [0, 360)) that Euler() turns back into the rotation.
Vec3 EulerAngles(const Quat& rotation);
// The rotation that turns +z to `forward` with +y as close to `up` as it can.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// The shortest rotation that turns direction `from` into direction `to`.
Quat FromToRotation(Vec3 from, Vec3 to);
// Angle in degrees between two directions.
float Angle(Vec3 a, Vec3 b);
// Angle in degrees from `from` to `to` about `axis`, signed by the rotation's sense about it.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
// Rotates `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Smallest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);
// Builds a translation-rotation-scale matrix.
Mat4 TRS(Vec3 position, const Quat& rotation, Vec3 scale);

}  // namespace math
}  // namespace engine
