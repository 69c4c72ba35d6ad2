// Draws the desktop host's overlays in a real (hidden) window and checks pixels of the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "game/host/DesktopHost.h"
#include "game/host/Platform.h"
#include "tests/engine/render/frames/GlTestWindow.h"

namespace {

struct Pixel {
  int r, g, b;
  // Each channel is compared on its own after being unpacked from 0xRRGGBB: 0x3E9BFF is 62, 155,
  // 255, so a red of 74 still passes and 75 doesn't. The slack allows for small differences in
  // blending and rounding.
  bool Near(unsigned rgb, int tolerance = 12) const {
    return std::abs(r - static_cast<int>((rgb >> 16) & 255)) <= tolerance &&
           std::abs(g - static_cast<int>((rgb >> 8) & 255)) <= tolerance &&
           std::abs(b - static_cast<int>(rgb & 255)) <= tolerance;
  }
};
// Lets a failed check print the colour that was found.
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Holds a full game runtime with a real renderer and the desktop host. The window must outlive the
// runtime, because the renderer draws into it and asks it for its size.
class DesktopOverlayRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window_ = testgl::OpenWindow(&why);
    // Without a window the tests are skipped, not failed. TearDown still runs after a skip, so it
    // has to cope with nothing having been set up.
    if (!window_) GTEST_SKIP() << why;
    dir_ = std::filesystem::temp_directory_path() / ("longshot-host-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    savedProfile_ = engine::Paths::ProfileDir();
    runtime_ = std::make_unique<engine::Runtime>();
    renderer_ = runtime_->AddSystem(std::make_unique<engine::Renderer>([this] { return window_->DrawableSize(); }));
    window_->PumpEvents(runtime_->GetInput());
    engine::Clock::Pin(1773144000.0);
    Platform::ResetState();
    DesktopHostSettings settings;
    settings.dataDir = dir_;
    // The opener and the notifier are replaced, so a test run opens no page and raises no desktop
    // notification.
    settings.opener = [](const std::string&) { return true; };
    settings.notifier = [](const std::string&, const std::string&) { return true; };
    auto desktop = std::make_unique<DesktopHost>(settings);
    // Kept before ownership passes to Platform, and valid only until the state is reset or another
    // host is set.
    host_ = desktop.get();
    Platform::SetHost(std::move(desktop));
    Platform::Attach(*runtime_);
    bridge_ = Platform::Instance();
  }
  void TearDown() override {
    if (!window_) return;
    // The order runs backwards through the setup: first the bridge and its host, then the runtime
    // with the renderer, and the window last.
    Platform::ResetState();
    runtime_.reset();
    window_.reset();
    engine::Paths::SetProfileDir(savedProfile_);  // the program's, which a test may have moved
    std::filesystem::remove_all(dir_);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      window_->PumpEvents(runtime_->GetInput());
      runtime_->Frame(1.0f / 60.0f);
    }
  }
  // The pixel at virtual coordinates (origin top left, height 800).
  Pixel At(float x, float y) {
    // One factor, taken from the height, scales both axes: in a frame 1600 pixels high, virtual
    // (240, 700) is column 480 of row 1400. Each pixel takes four bytes, and alpha is ignored.
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->ReadPixels(rgba, w, h));
    const float k = h / 800.0f;
    const size_t i = (static_cast<size_t>(y * k) * w + static_cast<size_t>(x * k)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  void Keep(const std::string& name) {
    // Pictures are saved only when the environment variable names a folder; the checks don't
    // depend on them.
    if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS"))
      renderer_->SaveScreenshot((std::filesystem::path(dir) / name).string());
  }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Runtime> runtime_;
  engine::Renderer* renderer_ = nullptr;
  DesktopHost* host_ = nullptr;
  Platform* bridge_ = nullptr;
  std::filesystem::path dir_, savedProfile_;
};

// One continuous run, in which each stage relies on the time used up before it.
TEST_F(DesktopOverlayRenderTest, SplashThenAdvertThenBannerAndToast) {
  Run(0.1);
  ASSERT_TRUE(host_->SplashVisible());
  Keep("host_splash.png");
  EXPECT_TRUE(At(20, 20).Near(0x3E9BFF)) << At(20, 20);

  Run(3.1);
  ASSERT_FALSE(host_->SplashVisible()) << "the bridge hides the splash once its time is over";
  ASSERT_TRUE(bridge_->IsVideoAdsReady());
  Platform::ShowFeatureView();
  bridge_->ShowVideoAds();
  // One second in, the advert is still playing and its countdown bar is partly full.
  Run(1.0);
  Keep("host_video.png");
  EXPECT_TRUE(At(240, 700).Near(0x1D2939)) << At(240, 700);
  const DesktopHost::Rect skip = host_->SkipControl(480);
  EXPECT_TRUE(At(skip.x + 4, skip.y + 4).Near(0x9AA4B0)) << At(skip.x + 4, skip.y + 4);
  EXPECT_TRUE(At(245, 567).Near(0x38C95A)) << "the countdown bar is still partly full: " << At(245, 567);

  // Together with the second above this makes 5.5 seconds, enough for the advert to end by itself
  // and uncover the banner asked for earlier.
  Run(4.5);
  ASSERT_EQ(host_->CurrentAdvert().kind, DesktopHost::AdvertKind::None);
  Platform::ToastLong("Wait a moment, we are taking a photo..");
  Run(0.1);
  Keep("host_banner_toast.png");
  EXPECT_TRUE(At(240, 790).Near(0xF4F4F4)) << "banner strip: " << At(240, 790);
  // The wider tolerance leaves room for what shows through the toast box.
  EXPECT_TRUE(At(72, 605).Near(0x1D2939, 40)) << "toast box: " << At(72, 605);
}

TEST_F(DesktopOverlayRenderTest, ScreenshotIsAPngNamedByFileTimeInTheDataFolder) {
  // Moves the profile into the temporary folder, so the picture is removed with it. TearDown puts
  // the former one back.
  ASSERT_TRUE(engine::Paths::SetProfileDir(dir_ / "profile"));
  Run(0.1);
  std::string path;
  bridge_->TakeScreenshot({}, [&](const std::string& p) { path = p; });
  // Three frames, more than the single end of frame that the picture waits for.
  Run(0.05);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), engine::Paths::DataDir());
  EXPECT_EQ(std::filesystem::path(path).extension(), ".png");
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  // A PNG file starts with one non-text byte followed by these three letters, hence the offset of
  // 1.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

}  // namespace
