/*
 * Splits a cell at each "#" into whole hundredths, and divides by 100 only in a separate second
 * step.
 */
#include "game/progression/TableVector.h"

#include "game/progression/DataReader.h"

std::array<int, 3> DecodeHundredths(std::string_view text) {
  std::array<int, 3> values{0, 0, 0};
  std::size_t start = 0;
  for (std::size_t i = 0; i < values.size() && start <= text.size(); ++i) {
    std::size_t end = text.find('#', start);
    if (end == std::string_view::npos) end = text.size();
    int v = 0;
    if (datareader::ParseInt(text.substr(start, end - start), v)) values[i] = v;
    // After the last part this passes text.size() and ends the loop; "5#" still tries one empty
    // part.
    start = end + 1;
  }
  return values;
}

engine::Vec3 HundredthsToVector(const std::array<int, 3>& values) {
  return engine::Vec3(static_cast<float>(values[0]) / 100.0f, static_cast<float>(values[1]) / 100.0f,
                      static_cast<float>(values[2]) / 100.0f);
}
