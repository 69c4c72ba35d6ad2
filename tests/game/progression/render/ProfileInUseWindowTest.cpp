// A second copy of the game started in a window on a profile that another copy holds shows why
// it stops, in its window, and leaves the profile alone.
#include <signal.h>

#include <stb_image.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "scenario/RunGame.h"

namespace fs = std::filesystem;

TEST(ProfileInUseWindow, TheSecondCopyShowsWhoHoldsTheProfile) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  const fs::path dir = FreshDir("profile-in-use");
  const fs::path profile = dir / "profile";
  std::ofstream(dir / "long.txt") << "wait 100000\n";
  const pid_t first = StartGame({"--headless", "--host", "none", "--profile", profile.string(), "--script",
                                 (dir / "long.txt").string(), "--events", (dir / "first.jsonl").string()},
                                dir, "first");
  ASSERT_GT(first, 0);
  for (int i = 0; i < 500 && ReadFile(dir / "first.jsonl").find("\"init\"") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

  const fs::path shot = dir / "in-use.png";
  GameRun second = RunGame({"--profile", profile.string(), "--frames", "5", "--screenshot", shot.string()}, dir);
  EXPECT_EQ(second.exitCode, 2) << second.err;
  EXPECT_NE(second.err.find("(process " + std::to_string(first) + ")"), std::string::npos) << second.err;
  // The frame: the dark page, the title in gold about a third down, the message in white below.
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  auto count = [&](int fromY, int toY, auto&& match) {
    int found = 0;
    for (int y = fromY * h / 800; y < toY * h / 800; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = pixels + 3 * (y * w + x);
        found += match(p[0], p[1], p[2]) ? 1 : 0;
      }
    return found;
  };
  auto near = [](int a, int b) { return std::abs(a - b) < 24; };
  EXPECT_GT(count(0, 200, [&](int r, int g, int b) { return near(r, 0x1D) && near(g, 0x29) && near(b, 0x39); }),
            w * (200 * h / 800) * 9 / 10);
  EXPECT_GT(count(220, 290, [&](int r, int g, int b) { return near(r, 0xFF) && near(g, 0xC9) && near(b, 0x3C); }), 500);
  EXPECT_GT(count(310, 470, [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; }), 2000);
  stbi_image_free(pixels);

  kill(first, SIGTERM);
  EXPECT_EQ(WaitGame(first, dir, "first").exitCode, 128 + SIGTERM);
  fs::remove_all(dir);
}
