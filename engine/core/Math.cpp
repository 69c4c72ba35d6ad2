/*
 * Composes and takes apart rotations, and supplies scalar helpers for blending, wrapping and
 * comparing. Euler and EulerAngles must agree on the product y * x * z, since one undoes the
 * other. Angles are degrees at the interface and radians inside. Near-zero directions get a fixed
 * answer, because normalizing them would give NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::math {

Quat Euler(Vec3 d) {
  // Spinning objects ask for the same step every frame: the last few answers are kept, keyed on
  // the exact bits of the angles.
  struct Entry {
    Vec3 degrees;
    Quat rotation;
  };
  // A ring of four answers per thread, so no lock is needed; next is the slot to overwrite, the
  // oldest once the ring is full.
  thread_local Entry recent[4];
  thread_local unsigned filled = 0, next = 0;
  // Comparing bits means 0.0 and -0.0 miss each other, which only costs a recomputation.
  for (unsigned i = 0; i < filled; ++i)
    if (std::memcmp(&recent[i].degrees, &d, sizeof d) == 0) return recent[i].rotation;
  const Quat qx = glm::angleAxis(d.x * Deg2Rad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(d.y * Deg2Rad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(d.z * Deg2Rad, Vec3(0, 0, 1));
  const Quat q = qy * qx * qz;
  recent[next] = {d, q};
  next = (next + 1) % 4;
  filled = std::max(filled, next == 0 ? 4u : next);
  return q;
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself, so values this close to a full turn
  // become 0.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
  // Rotation matrix R = Ry * Rx * Rz; recover x from R[2][1] (row 1, column 2 in GLM's column-major).
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  // Element (row r, column c) is m[c][r].
  const float r12 = m[2][1];  // -sin(x)
  float x, y, z;
  // Rounding can push the element just past 1, where asin gives NaN.
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  x = std::asin(sx);
  // Beyond about 89.2 degrees of pitch, y and z turn about nearly the same axis and cannot be told
  // apart.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);  // r02 / r22
    z = std::atan2(m[0][1], m[1][1]);  // r10 / r11
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return Vec3(Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Identity();
  Vec3 z = glm::normalize(forward);
  // This order gives +x for forward +z and up +y. A zero up also ends in the fallback below.
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Forward parallel to up: pick any perpendicular.
    x = glm::cross(std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  glm::mat3 basis(x, y, z);
  return glm::normalize(glm::quat_cast(basis));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return Identity();
  return glm::rotation(glm::normalize(from), glm::normalize(to));
}

float Angle(Vec3 a, Vec3 b) {
  // Rounding can carry the cosine past 1, hence the clamp below; a near-zero vector gives 0.
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float angle = Angle(from, to);
  const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return angle * sign;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float d = glm::dot(from, to);
  // q and -q are the same rotation, so the absolute dot product measures the shorter way. For 90
  // degrees apart and a limit of 30, the slerp fraction is 1/3.
  const float angle = std::acos(std::min(std::abs(d), 1.0f)) * 2.0f * Rad2Deg;
  if (angle <= maxDegrees || angle < 1e-5f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and lets callers reach it exactly.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float Repeat(float t, float length) {
  // floor wraps negatives upwards: -30 over 360 gives 330. The length must not be 0.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float DeltaAngle(float current, float target) {
  // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
float PingPong(float t, float length) {
  // With length 5, t = 7 gives 5 - |7 - 5| = 3, on the way back down.
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}
float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
bool Approximately(float a, float b) {
  // The tolerance is relative for large values, with a floor of about 9.5e-7 near zero.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.1920929e-7f * 8.0f);
}
Mat4 TRS(Vec3 position, const Quat& rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the columns applies the scale before the rotation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace engine::math
