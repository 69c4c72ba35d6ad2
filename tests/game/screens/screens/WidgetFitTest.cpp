/*
 * Checks the arithmetic that fits widgets to different screen shapes and the moving sheen drawn
 * over a sprite. The fit functions are pure and are tested with plain numbers. The sheen needs a
 * runtime and the registered shader; its controller advances an offset and a brightness and writes
 * them to its material. The device quality decides whether it runs at all.
 */
#include <gtest/gtest.h>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "game/screens/UIFlowLightCtl.h"
#include "game/screens/UIWidgetFit.h"

using namespace engine;

namespace {

TEST(AspectFit, FiguresForCommonScreens) {
  // The scale is the screen's aspect times 800 / 480, with 1 as the upper limit. 1080 / 1920 gives
  // 0.9375, while 1200 / 1920 would give about 1.04 and is held at 1.
  EXPECT_FLOAT_EQ(ScaleUI::Scale({1080.0f, 1920.0f}), 0.5625f * 1.6666666f);
  EXPECT_NEAR(ScaleUI::Scale({1080.0f, 1920.0f}), 0.9375f, 1e-6f);
  EXPECT_FLOAT_EQ(ScaleUI::Scale({1200.0f, 1920.0f}), 1.0f);
  EXPECT_FLOAT_EQ(ScaleUI::Scale({480.0f, 800.0f}), 1.0f);
  EXPECT_EQ(UIWidgetResizeFit::Width({1080.0f, 1920.0f}, 480, 480.0f), 450);
  EXPECT_EQ(UIWidgetResizeFit::Width({480.0f, 800.0f}, 240, 480.0f), 240);

  struct Case {
    Vec2 screen;
    glm::ivec2 fit, portrait;
  } cases[] = {
      // s = min(W / 480, H / 800); portrait heights never exceed the design height.
      {{480.0f, 800.0f}, {480, 800}, {480, 800}},
      {{1080.0f, 1920.0f}, {450, 750}, {450, 750}},
      {{1200.0f, 1600.0f}, {480, 800}, {600, 800}},
  };
  // At 1080 x 1920, s = min(2.25, 2.4) = 2.25, so the design covers 1080 x 1800 pixels. At 1920 /
  // 800 = 2.4 pixels a unit that is 450 x 750. At 1200 x 1600 the fit keeps 480 x 800, while the
  // portrait version widens to 1200 / 2 = 600.
  for (const Case& c : cases) {
    EXPECT_EQ(UIWidgetFit::Size(c.screen, 480, 800), c.fit) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(UIWidgetResizePortrait::Size(c.screen, 480, 800, 480.0f), c.portrait) << c.screen.x << "x" << c.screen.y;
  }
}

class FlowLight : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    content::RegisterAll();  // the game's "UI/FlowLight"
  }
  UIFlowLightCtl* Make() {
    auto* go = GameObject::Create("sheen");
    go->AddComponent<UISpriteFlowLight>();
    return go->AddComponent<UIFlowLightCtl>();
  }
};

TEST_F(FlowLight, WithEffectsOffTheSheenNeverRuns) {
  // The low quality level is in place before the sheen is made, so it applies from the
  // controller's first moment.
  fakes::Make<fakes::FakeDeviceQuality>("QualityManager")->level = Quality::Low;
  UIFlowLightCtl* sheen = Make();
  Frames(30);
  EXPECT_FALSE(sheen->mIsPlaying);
  ASSERT_TRUE(sheen->picMat);
  EXPECT_FLOAT_EQ(sheen->mUvAdd, 0.0f);
  EXPECT_EQ(sheen->picMat->GetShader()->Name(), "UI/FlowLight");
  // The fallback of -1 tells a property that is missing from one that is really 0.
  EXPECT_FLOAT_EQ(sheen->picMat->GetFloat("_FlowLightOffset", -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(sheen->picMat->GetFloat("_FlowLightPower", -1.0f), 0.0f);
}

TEST_F(FlowLight, TheBandStepsPerFrameTheBrightnessFollowsTime) {
  UIFlowLightCtl* sheen = Make();
  ASSERT_TRUE(sheen->mIsPlaying);
  sheen->curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  sheen->mPower = 2.0f;
  // Advance is called directly to choose the frame time. Each call moves the band by 0.02 whatever
  // its length, so 4 calls give 0.08. Brightness follows the 3 s cycle: after 1 s the linear curve
  // gives 1/3, times mPower 2.
  for (int i = 0; i < 4; ++i) sheen->Advance(0.25f);  // 4 frames, 1 s
  EXPECT_NEAR(sheen->mUvAdd, 0.08f, 1e-5f);
  EXPECT_NEAR(sheen->powerVal, 2.0f * (1.0f / 3.0f), 1e-4f);
  for (int i = 0; i < 4; ++i) sheen->Advance(0.5f);  // 4 longer frames: the same band travel
  EXPECT_NEAR(sheen->mUvAdd, 0.16f, 1e-5f);
  EXPECT_FLOAT_EQ(sheen->timeCount, 0.0f);  // 3 s: one whole cycle
  EXPECT_FLOAT_EQ(sheen->powerVal, 0.0f);
  sheen->StopFlow();
  EXPECT_FLOAT_EQ(sheen->picMat->GetFloat("_FlowLightOffset", -1.0f), 0.0f);
}

}  // namespace
