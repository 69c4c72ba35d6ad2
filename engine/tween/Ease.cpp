/*
 * Turns linear progress into eased progress using tweeny's formulas, and gives each curve a
 * printable name. Both functions are stateless switches over Ease, so a new curve needs a case in
 * each of them.
 */
#include "engine/tween/Ease.h"

#include <easing.h>

namespace engine {

// Takes progress as a fraction and returns the eased fraction, which the caller can scale to its
// own range. The first test is written as a negation so that NaN also gives 0, since a comparison
// with NaN is false.
float EvaluateEase(Ease ease, float t) {
  // The end points are exact whatever the formula's rounding (tweeny's exponential easings, for
  // instance, do not reach 0 and 1 on their own).
  if (!(t > 0.0f)) return 0.0f;
  // Late progress, such as 1.2 after a long frame, stays at the end value.
  if (t >= 1.0f) return 1.0f;
  using e = tweeny::easing;
  // Each curve runs from 0 to 1. The ends are floats because tweeny returns the type of the values
  // it is given, and integers would lose the fraction.
  switch (ease) {
    case Ease::Linear: return e::linear.run(t, 0.0f, 1.0f);
    case Ease::InSine: return e::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return e::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return e::sinusoidalInOut.run(t, 0.0f, 1.0f);
    // In curves start slowly, Out curves end slowly and InOut curves do both: at t = 0.5 InQuad
    // gives 0.25 and OutQuad 0.75, while InOutQuad gives 0.125 at t = 0.25.
    case Ease::InQuad: return e::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return e::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return e::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return e::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return e::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return e::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuart: return e::quarticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuart: return e::quarticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuart: return e::quarticInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuint: return e::quinticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuint: return e::quinticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuint: return e::quinticInOut.run(t, 0.0f, 1.0f);
    case Ease::InExpo: return e::exponentialIn.run(t, 0.0f, 1.0f);
    case Ease::OutExpo: return e::exponentialOut.run(t, 0.0f, 1.0f);
    case Ease::InOutExpo: return e::exponentialInOut.run(t, 0.0f, 1.0f);
    case Ease::InCirc: return e::circularIn.run(t, 0.0f, 1.0f);
    case Ease::OutCirc: return e::circularOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCirc: return e::circularInOut.run(t, 0.0f, 1.0f);
    // The elastic and back curves leave the 0 to 1 range on the way, so callers must accept values
    // outside it.
    case Ease::InElastic: return e::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return e::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutElastic: return e::elasticInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return e::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return e::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return e::backInOut.run(t, 0.0f, 1.0f);
    // The bounce curves stay within the range but change direction several times.
    case Ease::InBounce: return e::bounceIn.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return e::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBounce: return e::bounceInOut.run(t, 0.0f, 1.0f);
  }
  // Reached only by a value that matches no case, such as a number cast to Ease; it then behaves
  // as linear.
  return t;
}

// Returns string literals, which live as long as the program and must not be freed.
const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InQuint: return "InQuint";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
  }
  // A value outside the listed cases still gets a printable string, never null.
  return "Unknown";
}

}  // namespace engine
