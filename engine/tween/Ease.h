#pragma once
#include <functional>

namespace engine {

// The standard easings. Each maps normalised time 0..1 to progress, 0 at the start and 1 at the
// end; Back and Elastic overshoot in between.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A custom easing (an authored curve, for example): normalised time in, progress out.
using EaseFunction = std::function<float(float)>;

// Progress of `ease` at normalised time t (clamped to 0..1); exactly 0 at 0 and exactly 1 at 1.
float EvaluateEase(Ease ease, float t);
// The easing's name as written in code ("OutBounce"), for log lines.
const char* EaseName(Ease ease);

}  // namespace engine
