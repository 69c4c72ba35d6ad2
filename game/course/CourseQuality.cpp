#include "game/course/CourseQuality.h"

#include <string>

#include "engine/platform/LaunchOptions.h"
#include "game/ball/BallLinks.h"

namespace {

// The level the command line asks for, or -1 when it names none.
int OptionQuality() {
  const auto& option = engine::LaunchOptions::Current().quality;
  if (!option) return -1;
  if (*option == "worst") return CourseQuality::Worst;
  if (*option == "low") return CourseQuality::Low;
  if (*option == "medium") return CourseQuality::Medium;
  if (*option == "high") return CourseQuality::High;
  return -1;
}

}  // namespace

int CourseQuality::CurrentQuality() {
  if (const int option = OptionQuality(); option >= 0) return option;
  if (BallLinks::willShowFx) return BallLinks::willShowFx() ? High : Low;
  return High;
}

bool CourseQuality::WillShowFx() {
  if (BallLinks::willShowFx) return BallLinks::willShowFx();
  return CurrentQuality() >= Medium;
}
