#pragma once

// The device quality level as the course reads it: the quality manager's answer when it is there
// (the DeviceQuality service), else the launch option `--quality`, else full quality.
struct CourseQuality {
  static constexpr int Worst = 0;
  static constexpr int Low = 100;
  static constexpr int Medium = 200;
  static constexpr int High = 300;

  // Decorative effects, detail objects and the full road loop are used.
  static bool WillShowFx();
  // Worst, Low, Medium or High.
  static int CurrentQuality();
};
