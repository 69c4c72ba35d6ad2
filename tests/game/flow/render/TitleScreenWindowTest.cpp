// The start of the game in a window: the title screen with its bar climbing, then the game scene's
// loading screen, the same picture with the bar run on from where the title left it, then the game.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <memory>

#include "scenario/ProfileWriter.h"
#include "scenario/RunGame.h"

namespace fs = std::filesystem;

namespace {

// A screenshot of the 480 x 800 window.
class Shot {
 public:
  explicit Shot(const fs::path& file) : pixels_(stbi_load(file.string().c_str(), &w_, &h_, &n_, 3), stbi_image_free) {}
  bool Loaded() const { return pixels_ != nullptr; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  // Pixels of the name's dark outline (and of anything as dark) in columns [x0, x1) of rows [y0, y1).
  int Dark(int x0, int x1, int y0, int y1) const {
    int dark = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = At(x, y);
        dark += p[0] < 90 && p[1] < 90 && p[2] < 110 ? 1 : 0;
      }
    return dark;
  }
  const unsigned char* At(int x, int y) const { return pixels_.get() + 3 * (y * w_ + x); }
  // The share of the loading bar's track (a row through its middle) painted in the fill's orange.
  float BarFill() const {
    int orange = 0;
    for (int x = 76; x < 404; ++x) {
      const unsigned char* p = At(x, 696);
      orange += p[0] > 200 && p[1] > 90 && p[1] < 160 && p[2] < 80 ? 1 : 0;
    }
    return static_cast<float>(orange) / (404 - 76);
  }
  // The title screen: its sky at the top corner, and the name's white letters across the top.
  bool IsTitle() const {
    const unsigned char* sky = At(4, 4);
    int white = 0;
    for (int y = 110; y < 190; ++y)
      for (int x = 0; x < w_; ++x) {
        const unsigned char* p = At(x, y);
        white += p[0] > 240 && p[1] > 240 && p[2] > 240 ? 1 : 0;
      }
    return std::abs(sky[0] - 0x3E) < 20 && std::abs(sky[1] - 0x9B) < 20 && std::abs(sky[2] - 0xFF) < 20 && white > 8000;
  }

 private:
  int w_ = 0, h_ = 0, n_ = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels_;
};

TEST(TitleScreenWindow, TheBarClimbsOnTheTitleAndRunsOnUnderTheGamesLoadingScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  const fs::path dir = FreshDir("title-window");
  WritePastTutorialProfile(dir / "profile");
  std::ofstream(dir / "script.txt") << "wait 0.5\nscreenshot " << (dir / "a.png").string() << "\nwait 1\nscreenshot "
                                    << (dir / "b.png").string()
                                    << "\nuntil screen UI_Loading timeout 10\nframes 2\nscreenshot "
                                    << (dir / "c.png").string() << "\nquit\n";
  const GameRun run = RunGame({"--profile", (dir / "profile").string(), "--seed", "7", "--window", "480x800",
                               "--script", (dir / "script.txt").string(), "--events", (dir / "events.jsonl").string()},
                              dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Shot half(dir / "a.png"), later(dir / "b.png"), loading(dir / "c.png");
  ASSERT_TRUE(half.Loaded() && later.Loaded() && loading.Loaded());
  EXPECT_TRUE(half.IsTitle());
  EXPECT_TRUE(later.IsTitle());
  EXPECT_GT(half.BarFill(), 0.1f) << "the splash is gone; the bar shows the figure";
  EXPECT_GT(later.BarFill(), half.BarFill() + 0.15f) << "the bar climbed";
  EXPECT_TRUE(loading.IsTitle()) << "the game scene's loading screen covers the game";
  EXPECT_GT(loading.BarFill(), 0.78f) << "from the figure the title carried over";
  fs::remove_all(dir);
}

// On a phone taller than 480 : 800 the name and the kicker shrink to the narrower plane: the name's
// outline stays clear of both sides of the screen.
TEST(TitleScreenWindow, TheNameFitsTheWidthOfATallPhone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  const fs::path dir = FreshDir("title-tall");
  WritePastTutorialProfile(dir / "profile");
  std::ofstream(dir / "script.txt") << "wait 1.2\nscreenshot " << (dir / "tall.png").string() << "\nquit\n";
  const GameRun run = RunGame({"--profile", (dir / "profile").string(), "--seed", "7", "--window", "450x1000",
                               "--script", (dir / "script.txt").string()},
                              dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Shot tall(dir / "tall.png");
  ASSERT_TRUE(tall.Loaded());
  ASSERT_EQ(tall.Width(), 450);
  // The name's band: its centre 250 of the 800 plane units above the middle, the plane 1000 px high.
  const int y0 = tall.Height() * 13 / 100, y1 = tall.Height() * 25 / 100;
  EXPECT_GT(tall.Dark(0, tall.Width(), y0, y1), 2000) << "the name is drawn";
  EXPECT_EQ(tall.Dark(0, 8, y0, y1), 0) << "the name runs off the left side";
  EXPECT_EQ(tall.Dark(tall.Width() - 8, tall.Width(), y0, y1), 0) << "the name runs off the right side";
  fs::remove_all(dir);
}

}  // namespace
