#pragma once
#include <array>
#include <string_view>

#include "engine/core/Math.h"

// Decodes a vector cell of a data table: three integers in hundredths separated by "#", so
// "0#50#-120" is (0, 0.5, -1.2). Missing or unreadable parts count as 0; parts after the third
// are ignored.
std::array<int, 3> DecodeHundredths(std::string_view text);
engine::Vec3 HundredthsToVector(const std::array<int, 3>& values);
