#pragma once
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace tween_detail {

inline float Interpolate(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 Interpolate(const Vec2& a, const Vec2& b, float t) {
  return a + (b - a) * t;
}
inline Vec3 Interpolate(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}
inline Vec4 Interpolate(const Vec4& a, const Vec4& b, float t) {
  return a + (b - a) * t;
}
// Rotations take the shorter way round.
inline Quat Interpolate(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, t));
}

inline float Snap(float v) {
  return std::round(v);
}
inline Vec2 Snap(const Vec2& v) {
  return glm::round(v);
}
inline Vec3 Snap(const Vec3& v) {
  return glm::round(v);
}
inline Vec4 Snap(const Vec4& v) {
  return glm::round(v);
}
inline Quat Snap(const Quat& q) {
  return q;
}

}  // namespace tween_detail

// A tween of one value of type T (float, Vec2, Vec3, Vec4 or Quat) read through a getter and
// written through a setter. The start is read when the tween first moves, unless given.
template <class T>
class ValueTween final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T end, float seconds)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
    duration = seconds;
  }
  void SetFrom(T from) { from_ = from; }
  const T& End() const { return end_; }

 protected:
  bool Startup() override {
    if (from_)
      start_ = *from_;
    else if (getter_)
      start_ = getter_();
    else
      start_ = end_;
    return true;
  }
  void GotoLocal(double, double to, bool forward, bool) override {
    if (!LinkAlive()) {
      KillSilently();
      return;
    }
    const float t = duration > 0.0f ? static_cast<float>(to / duration) : (forward ? 1.0f : 0.0f);
    // The end points are written exactly: an eased blend of start and end rounds off otherwise.
    T value = t >= 1.0f ? end_ : (t <= 0.0f ? start_ : tween_detail::Interpolate(start_, end_, Eased(t)));
    if (snapping) value = tween_detail::Snap(value);
    setter_(value);
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
  std::optional<T> from_;
};

}  // namespace engine
