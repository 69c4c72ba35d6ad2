#include <gtest/gtest.h>

#include <cmath>

#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "game/shared/ResourcesManager.h"
#include "game/shared/UICurve.h"

using namespace engine;

class SharedInScene : public RuntimeTest {};

TEST_F(SharedInScene, CurveHolderComesFromItsTemplateAndIsKept) {
  content::RegisterAll();
  UICurve* curves = UICurve::GetCurve();
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(UICurve::GetCurve(), curves);
  // The sweep starts and ends full left and crosses the middle in a narrow window.
  EXPECT_FLOAT_EQ(curves->swingCurve.Evaluate(0), -1.0f);
  EXPECT_FLOAT_EQ(curves->swingCurve.Evaluate(1), -1.0f);
  EXPECT_FLOAT_EQ(curves->swingCurve.Evaluate(0.5f), 1.0f);
  // Perfect is |yaw| <= 1.711 of 22 degrees: the window around each crossing of a 2 s cycle.
  float window = 0;
  for (float t = 0; t < 1.0f; t += 0.0001f)
    if (std::abs(curves->swingCurve.Evaluate(t)) * 22.0f <= 1.711111f) window += 0.0001f;
  EXPECT_GT(window * 2.0f / 2, 0.05f);  // seconds per crossing, on a two-second cycle
  EXPECT_LT(window * 2.0f / 2, 0.12f);
  EXPECT_FLOAT_EQ(curves->uppperMenu.Evaluate(0), 0.0f);
  EXPECT_FLOAT_EQ(curves->uppperMenu.Evaluate(1), 1.0f);
  EXPECT_GT(curves->uppperMenu.Evaluate(0.65f), 1.0f);  // the overshoot
  EXPECT_EQ(ResourcesManager::GetTemplate("Nope"), nullptr);
}
