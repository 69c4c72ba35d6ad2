// The ball can be seen: in every frame of a fresh profile's Perfect flight and of its full-yaw
// Normal flight, the ball projected through the main camera is inside the 480 × 800 screen and
// outside every rectangle the interface draws (except the pick-up amounts, which start at the
// ball by design). The whole game scene runs in this process, driven by the automation script,
// headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/balls/BallContent.h"
#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidget.h"
#include "game/ball/Ball.h"
#include "game/flow/GameController.h"
#include "tests/game/presentation/support/InProcessGame.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
// The HUD's pick-up amounts, which start at the ball's own screen position.
constexpr const char* kPickUpAmounts = "Gold_Add_";

struct Box {
  float x0, y0, x1, y1;  // pixels, origin top left
  std::string what;
};

// One frame where the ball could not be seen.
struct Miss {
  long long frame;
  float x, y, radius;
  std::string why;
};

struct Flight {
  std::string evaluation;
  float yaw = 0.0f;
  int frames = 0;                         // frames of flight checked
  float smallest = 1e9f, largest = 0.0f;  // the ball's radius on screen, pixels
  std::vector<Miss> misses;
};

// The rectangle of every widget that draws something visible this frame, in screen pixels,
// named after its object and its parent.
std::vector<Box> InterfaceBoxes() {
  std::vector<Box> boxes;
  engine::ui::UIRoot* root = engine::ui::UIRoot::First();
  if (!root) return boxes;
  engine::ui::UIGeometry geometry;
  for (engine::ui::UIWidget* widget : engine::Runtime::Current().FindObjectsOfType<engine::ui::UIWidget>()) {
    if (!widget->IsActiveAndEnabled() || widget->FinalAlpha() < 0.05f) continue;
    geometry.Clear();
    widget->Fill(geometry);
    if (geometry.Empty()) continue;  // a container: draws nothing itself
    engine::Vec2 corners[4];
    widget->WorldCorners(corners);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Vec2& c : corners) {
      const engine::Vec2 p = root->PlaneToScreen(c);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const engine::Transform* parent = widget->transform().Parent();
    boxes.push_back({x0, y0, x1, y1, (parent ? parent->gameObject().Name() + "/" : "") + widget->gameObject().Name()});
  }
  return boxes;
}

class BallVisibility : public ::testing::Test {
 protected:
  // One fresh profile's first kick, tapped `tapAt` seconds after the game scene's first frame,
  // followed to its stop.
  Flight Fly(float tapAt) {
    std::ostringstream script;
    script << "until state Normal timeout 10\nwait " << tapAt << "\ntap\nuntil land timeout 120\n";
    InProcessGame game(script.str());
    Flight flight;
    bool landed = false;
    const int listener = engine::EventStream::OnEvent().Add([&](const nlohmann::json& e) {
      if (e["kind"] == "kick") {
        flight.evaluation = e["evaluation"];
        flight.yaw = e["yaw"];
      }
      if (e["kind"] == "land") landed = true;
    });
    EXPECT_TRUE(game.error.empty()) << game.error;
    const int exit = game.RunScript([&] {
      Ball* ball = engine::Service<Ball>();
      engine::Camera* camera = engine::Camera::Main();
      if (!ball || !camera || landed) return;
      // In flight: kicked, off the tee, not yet at rest.
      if (GameController::gameState != GameState::Run || ball->IsBallStopFlag) return;
      if (glm::distance(ball->transform().LocalPosition(), Ball::BALL_GENERATE_POINT) < 0.05f) return;
      Check(*camera, ball->CamFollowPoint()->Position(), engine::Time::FrameCount(), flight);
    });
    engine::EventStream::OnEvent().Remove(listener);
    EXPECT_EQ(exit, 0) << game.error;
    EXPECT_TRUE(landed);
    return flight;
  }

  static void Check(const engine::Camera& camera, engine::Vec3 centre, long long frame, Flight& flight) {
    ++flight.frames;
    // Where the ball is drawn: the world's bend lowers it.
    const float d = std::max(0.0f, glm::dot(centre - camera.transform().Position(), camera.transform().Forward()));
    const float bend = engine::WorldBend::Drop(d);
    const engine::Vec3 p = camera.WorldToScreenPoint(centre - engine::Vec3(0.0f, bend, 0.0f));
    if (getenv("TRACE") && frame % 15 == 0)
      printf("TRACE %lld ball %.1f %.1f %.1f cam %.1f %.1f %.1f pitch %.1f screen %.0f %.0f\n", frame, centre.x,
             centre.y, centre.z, camera.transform().Position().x, camera.transform().Position().y,
             camera.transform().Position().z, camera.transform().EulerAngles().x, p.x, p.y);
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f) * std::max(p.z, 1e-3f);
    // The model's radius on screen, and the outline around it.
    const float radius = (content::BallTuning::flightRadius / halfHeight + content::BallTuning::outlineWidth * 2.0f) *
                         static_cast<float>(kHeight) * 0.5f;
    flight.smallest = std::min(flight.smallest, radius);
    flight.largest = std::max(flight.largest, radius);
    // At least the middle of the ball, however small it is drawn.
    const float r = std::max(radius, 1.0f);
    if (p.z <= 0.0f || p.x - r < 0.0f || p.y - r < 0.0f || p.x + r > kWidth || p.y + r > kHeight) {
      flight.misses.push_back({frame, p.x, p.y, radius, "off screen"});
      return;
    }
    for (const Box& b : InterfaceBoxes()) {
      if (b.what.rfind(kPickUpAmounts, 0) == 0) continue;  // the pick-up amounts rise from the ball itself
      if (p.x + r > b.x0 && p.x - r < b.x1 && p.y + r > b.y0 && p.y - r < b.y1) {
        std::ostringstream why;
        why << "under " << b.what << " (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
        flight.misses.push_back({frame, p.x, p.y, radius, why.str()});
        return;
      }
    }
  }

  // The misses, one line for each run of frames with the same reason.
  static std::string Describe(const Flight& f) {
    std::ostringstream out;
    out << f.evaluation << " kick at yaw " << f.yaw << ": " << f.misses.size() << " of " << f.frames
        << " frames unseen; ball radius " << f.smallest << ".." << f.largest << " px";
    for (size_t i = 0; i < f.misses.size();) {
      const std::string what = f.misses[i].why.substr(0, f.misses[i].why.find(" ("));
      size_t j = i;
      while (j + 1 < f.misses.size() && f.misses[j + 1].frame == f.misses[j].frame + 1 &&
             f.misses[j + 1].why.substr(0, f.misses[j + 1].why.find(" (")) == what)
        ++j;
      out << "\n  frames " << f.misses[i].frame << ".." << f.misses[j].frame << " from (" << f.misses[i].x << ", "
          << f.misses[i].y << ") r " << f.misses[i].radius << ": " << f.misses[i].why;
      i = j + 1;
    }
    return out.str();
  }
};

TEST_F(BallVisibility, EveryFrameOfAFreshPerfectFlight) {
  const Flight flight = Fly(2.5f);
  ASSERT_EQ(flight.evaluation, "Perfect");
  EXPECT_GT(flight.frames, 300);
  EXPECT_TRUE(flight.misses.empty()) << Describe(flight);
}

TEST_F(BallVisibility, EveryFrameOfAFreshFullYawNormalFlight) {
  const Flight flight = Fly(3.0f);
  ASSERT_EQ(flight.evaluation, "Normal");
  EXPECT_GT(std::fabs(flight.yaw), 20.0f) << "a kick at the sweep's end";
  EXPECT_GT(flight.frames, 120);
  EXPECT_TRUE(flight.misses.empty()) << Describe(flight);
}

}  // namespace
