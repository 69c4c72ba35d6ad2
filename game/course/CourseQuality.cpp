/*
 * Settles the quality level: a recognised launch option comes first, then the device service, then
 * High.
 */
#include "game/course/CourseQuality.h"

#include <string>

#include "engine/platform/LaunchOptions.h"
#include "game/character/DeviceQuality.h"

namespace {

// The level the command line asks for, or -1 when it names none.
int OptionQuality() {
  const auto& option = engine::LaunchOptions::Current().quality;
  // -1 can mean "no choice" because the lowest level is 0; an unrecognised name gives it too.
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
  // The cast passes on the service's own enum number, so that enum must use the same values as the
  // constants here.
  if (const DeviceQuality* quality = engine::Service<DeviceQuality>())
    return static_cast<int>(quality->CurrentQuality());
  return High;
}

bool CourseQuality::WillShowFx() {
  if (const DeviceQuality* quality = engine::Service<DeviceQuality>()) return quality->WillShowFx();
  return CurrentQuality() >= Medium;
}
