/*
 * Checks shared helpers at their edges: curve points, screen type masks, the camera test, Unix
 * time, active states and the screen size. Tests that need game objects run on the RuntimeTest
 * fixture, the pure calculations on plain TEST. Several results depend on state outside the
 * helper, such as a provider, a tagged camera, the TZ variable or static fields, so the test sets
 * that state first.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RuntimeTest.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "game/shared/ActiveStateUtil.h"
#include "game/shared/ResourcesManager.h"
#include "game/shared/ScreenTypes.h"
#include "game/shared/Tools.h"
#include "game/shared/UIController.h"

using namespace engine;

TEST(Tools, BezierPointAtTheEndsAndTheMiddle) {
  const Vec3 a(0, 0, 0), m(0, 10, 0), b(10, 0, 0);
  EXPECT_EQ(Tools::GetBezierPoint(a, m, b, 0), a);
  EXPECT_EQ(Tools::GetBezierPoint(a, m, b, 1), b);
  // At 0.5 a quadratic curve weighs its points 0.25, 0.5 and 0.25, so x = 0.25 * 10 and y = 0.5 *
  // 10.
  const Vec3 mid = Tools::GetBezierPoint(a, m, b, 0.5f);
  EXPECT_FLOAT_EQ(mid.x, 2.5f);
  EXPECT_FLOAT_EQ(mid.y, 5.0f);
}

// The screen manager's set, as a provider stands in for it.
class TypeSet : public Component, public ScreenTypes {
 public:
  int flags = 0;
  int CurUIType() const override { return flags; }

 protected:
  void Awake() override { provision_.Provide(this); }

 private:
  // Ties the offer to this component's life: after it is destroyed, the helpers read an empty set
  // again.
  Provision<ScreenTypes> provision_;
};

class ToolsTypes : public RuntimeTest {};

TEST_F(ToolsTypes, TargetTypesAreComputedNotStoredAndReadEmptyWithoutAProvider) {
  EXPECT_EQ(Tools::OpenTargetType(8), 8);
  EXPECT_EQ(Tools::CloseTargetType(8), 0);
  auto* set = GameObject::Create("UIManager")->AddComponent<TypeSet>();
  set->flags = 0b0101;
  // 0101 with 0010 added is 0111, and 0101 with 0100 cleared is 0001.
  EXPECT_EQ(Tools::OpenTargetType(0b0010), 0b0111);
  EXPECT_EQ(Tools::CloseTargetType(0b0100), 0b0001);
  EXPECT_EQ(set->flags, 0b0101);
  Destroy(set);
  Frames(1);
  EXPECT_EQ(Tools::OpenTargetType(8), 8) << "withdrawn with its provider";
}

TEST_F(ToolsTypes, TheMainCameraTestsItsViewAndItsDepthRange) {
  EXPECT_FALSE(Tools::IsSceneObjectInCamera(Vec3(0, 0, 10))) << "no main camera";
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<Camera>();
  camera->nearClipPlane = 1.0f;
  camera->farClipPlane = 100.0f;
  // The far plane itself is inside (100 passes, 100.5 does not). The last point has a good depth
  // but lies far to the side.
  struct Case {
    Vec3 point;
    bool inside;
  } cases[] = {{{0, 0, 10}, true},    {{0, 0, 100}, true},  {{0, 0, 100.5f}, false},
               {{0, 0, 0.5f}, false}, {{0, 0, -10}, false}, {{500, 0, 10}, false}};
  for (const Case& c : cases) EXPECT_EQ(Tools::IsSceneObjectInCamera(c.point), c.inside) << c.point.z;
}

TEST(Tools, UnixTimeConversionsRoundTripInLocalTime) {
  setenv("TZ", "Asia/Tokyo", 1);
  // Makes the C library read TZ again; the pair at the end does the same, so later tests don't run
  // in Tokyo time.
  tzset();
  // Local epoch in Tokyo is 09:00; the conversions add and remove seconds to it.
  const DateTime t = Tools::ChangeUnixTimeToDataTime(3600);
  EXPECT_EQ(t.Hour(), 10);
  EXPECT_EQ(Tools::ChangeDataTimeToUnixTimeStamp(t), 3600);
  EXPECT_EQ(Tools::ChangeDataTimeToUnixTimeStamp(t.AddSeconds(0.9)), 3600);  // truncated
  unsetenv("TZ");
  tzset();
}

class SharedInScene : public RuntimeTest {};

TEST_F(SharedInScene, ActiveStateHelpersTolerateEmptyReferences) {
  ActiveStateUtil::SetActiveRecursive(nullptr, true);
  EXPECT_FALSE(ActiveStateUtil::IsActive(nullptr));
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", parent);
  parent->SetActive(false);
  // The child's own flag stays set; it is inactive through its parent.
  EXPECT_FALSE(ActiveStateUtil::IsactiveInHierarchy(child));
  Tools::SetActiveOnlyNotSame(parent, true);
  EXPECT_TRUE(ActiveStateUtil::IsActive(child));
}

TEST_F(SharedInScene, ScreenSizeIsComputedOnceFromTheFirstRoot) {
  // The flag is static and may be left set by an earlier test, in which case this root would not
  // compute the size.
  UIController::InitScreenSizeFlag = false;
  runtime->GetInput().SetScreenSize({1080, 1920});
  GameObject::Create("UI Root")->AddComponent<UIController>();
  // 1080 * 800 / 1920 = 450, and both scales are 800 / 1920.
  EXPECT_FLOAT_EQ(UIController::ScreenWidth, 450.0f);
  EXPECT_FLOAT_EQ(UIController::ScreenHeight, 800.0f);
  EXPECT_NEAR(UIController::ScreenWidthScale, 0.41666666f, 1e-6f);
  EXPECT_NEAR(UIController::ScreenHeightScale, 0.41666666f, 1e-6f);
  runtime->GetInput().SetScreenSize({480, 800});
  GameObject::Create("Second Root")->AddComponent<UIController>();
  // A new computation for 480x800 at height 800 would give 480, so 450 shows the first result was
  // kept.
  EXPECT_FLOAT_EQ(UIController::ScreenWidth, 450.0f);
}
