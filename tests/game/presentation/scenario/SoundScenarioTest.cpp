// The game's sound in real runs of the binary. Headless: every effect the kick cycle asks for is
// played on its occasion, and the music fades out at each kick and back in at each reset.
// Windowed, with SDL's disk audio driver writing what the mixer plays: a kick holds the music and
// the strike, a profile with both switches off is silent, and a missing device stops nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProfileWriter.h"
#include "RunGame.h"
#include "engine/audio/AudioClip.h"

namespace fs = std::filesystem;

namespace {

// Kick cycles with the taps of the twenty-kick scenario.
std::string Kicks(int count) {
  std::string s = "until state Normal timeout 10\n";  // the game scene's first frame
  for (int k = 0; k < count; ++k) {
    // The rating prompt shows after the fifteenth cycle: the player dismisses it with the back key
    // while waiting, and taps when they would have.
    if (k == 15)
      s += "wait 1\nback\nwait " + std::to_string(1.5 + 0.05 * k) + "\n";
    else
      s += "wait " + std::to_string(2.5 + 0.05 * k) + "\n";
    s += "tap\nuntil land timeout 120\nuntil screen UI_Accounts timeout 15\nwait 1\nclick collectButton\n";
    s += "until state Normal timeout 90\n";
  }
  return s + "wait 1\nquit\n";
}

int Count(const std::vector<nlohmann::json>& events, const std::string& kind, const std::string& field,
          const std::string& value) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const nlohmann::json& e) {
    return e["kind"] == kind && e.contains(field) && e[field].is_string() && e[field] == value;
  }));
}

int Sounds(const std::vector<nlohmann::json>& events, const std::string& name) {
  return Count(events, "sound", "name", name);
}

TEST(SoundScenario, EveryKickPlaysItsEffectsAndTheMusicFadesOutAndBackIn) {
  const fs::path dir = FreshDir("longshot-sound");
  { std::ofstream(dir / "script.txt") << Kicks(20); }
  // Past the first-run tutorial, with no host: no interstitial advert takes a tap.
  WritePastTutorialProfile(dir / "profile");
  const GameRun run = RunGame({"--headless", "--host", "none", "--profile", (dir / "profile").string(), "--seed", "7",
                               "--script", (dir / "script.txt").string(), "--events", (dir / "events.jsonl").string()},
                              dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<nlohmann::json> events = ReadEvents(dir / "events.jsonl");

  int kicks = 0, perfects = 0, results = 0, cars = 0, bouncers = 0, records = 0;
  double farthest = 0.0;
  for (const auto& e : events) {
    const std::string kind = e["kind"];
    if (kind == "kick") {
      ++kicks;
      perfects += e["evaluation"] == "Perfect";
    }
    if (kind == "screen" && e["name"] == "UI_Accounts" && e["shown"] == true) ++results;
    if (kind == "log" && e["text"].get<std::string>().rfind("Car smashed: ", 0) == 0) ++cars;
    if (kind == "log" && e["text"] == "Bouncer hit") ++bouncers;
    if (kind == "land") {
      const double z = e["z"].get<double>();
      if (z > farthest) ++records;
      farthest = std::max(farthest, z);
    }
  }
  ASSERT_EQ(kicks, 20);
  // The run reaches every occasion the course offers, or the counts below would prove little.
  ASSERT_GT(perfects, 0);
  ASSERT_GT(cars, 0);
  ASSERT_GT(bouncers, 0);
  ASSERT_GT(records, 0);

  EXPECT_EQ(Sounds(events, "Hit"), kicks) << "the strike of every kick";
  EXPECT_EQ(Sounds(events, "Perfect"), perfects);
  EXPECT_EQ(Sounds(events, "Finish"), results) << "every result dialog";
  EXPECT_EQ(Sounds(events, "Button"), kicks) << "every collect click";
  EXPECT_EQ(Sounds(events, "GoldGet"), Count(events, "gold", "source", "pickup")) << "every coin picked up";
  EXPECT_EQ(Sounds(events, "Bouncer"), bouncers);
  EXPECT_EQ(Sounds(events, "NewRecord"), records);
  // A smash while the crash still sounds is not heard twice.
  EXPECT_GE(Sounds(events, "CarDestroy"), 1);
  EXPECT_LE(Sounds(events, "CarDestroy"), cars);

  // Bounces: at least one a flight, never louder than full, and half a second of game time apart
  // (the stream's times are real seconds, which run no slower than the slowed game).
  EXPECT_GE(Sounds(events, "Upspring"), kicks);
  double last = -1.0;
  for (const auto& e : events) {
    if (e["kind"] != "sound" || e["name"] != "Upspring") continue;
    EXPECT_LE(e["volume"].get<double>(), 1.0);
    const double t = e["t"].get<double>();
    if (last >= 0.0) {
      EXPECT_GE(t - last, 0.5 - 1.0 / 60.0 - 1e-6) << "at t = " << t;
    }
    last = t;
  }

  // The music: on after the loading screen, then out during each kick and in at the reset.
  std::string seen;
  for (const auto& e : events) {
    const std::string kind = e["kind"];
    if (kind == "music") seen += e["on"].get<bool>() ? "+" : "-";
    if (kind == "kick") seen += "k";
    if (kind == "state" && e["state"] == "Normal") seen += "n";
  }
  std::string expected = "n+";  // the first reset, then the end of the loading screen
  for (int k = 0; k < kicks; ++k) expected += "k-n+";
  // Only the order matters here: the first reset runs before or after the loading screen ends.
  std::string firstTwo = seen.substr(0, 2);
  std::sort(firstTwo.begin(), firstTwo.end());
  EXPECT_EQ(firstTwo, "+n") << seen;
  EXPECT_EQ(seen.substr(2), expected.substr(2)) << seen;
  fs::remove_all(dir);
}

// ---- windowed runs through the disk audio driver ----

// Stereo 16-bit frames as the mixer wrote them, as mono floats.
std::vector<float> ReadMix(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  std::vector<float> mono(bytes.size() / 4);
  for (size_t i = 0; i < mono.size(); ++i) {
    int16_t l = 0, r = 0;
    std::memcpy(&l, bytes.data() + 4 * i, 2);
    std::memcpy(&r, bytes.data() + 4 * i + 2, 2);
    mono[i] = (static_cast<float>(l) + static_cast<float>(r)) / 65536.0f;
  }
  return mono;
}

float Rms(const std::vector<float>& x, size_t from, size_t to) {
  from = std::min(from, x.size());
  to = std::min(to, x.size());
  if (to <= from) return 0.0f;
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// Four samples averaged into one: the correlation search runs at 11 kHz.
std::vector<float> Quarter(const std::vector<float>& x) {
  std::vector<float> out(x.size() / 4);
  for (size_t i = 0; i < out.size(); ++i) out[i] = (x[4 * i] + x[4 * i + 1] + x[4 * i + 2] + x[4 * i + 3]) / 4.0f;
  return out;
}

struct Match {
  size_t at = 0;  // in samples of the mix
  double ncc = 0.0;
};

// Where the mix best matches the start of `clip` among its last `seconds`, by normalised
// cross-correlation (1: the clip alone, 0: nothing of it).
Match FindClip(const std::vector<float>& mix, const engine::AudioClip& clip, double seconds) {
  std::vector<float> head(std::min<size_t>(static_cast<size_t>(clip.Frames()), 8192));
  for (size_t i = 0; i < head.size(); ++i) head[i] = static_cast<float>(clip.Samples()[i * clip.Channels()]) / 32768.0f;
  const std::vector<float> x = Quarter(mix), h = Quarter(head);
  double hh = 0.0;
  for (float v : h) hh += static_cast<double>(v) * v;
  Match best;
  if (x.size() < h.size() || hh <= 0.0) return best;
  const size_t span = static_cast<size_t>(seconds * 44100.0 / 4.0);
  const size_t last = x.size() - h.size();
  for (size_t lag = last > span ? last - span : 0; lag <= last; ++lag) {
    double xh = 0.0, xx = 0.0;
    for (size_t i = 0; i < h.size(); ++i) {
      xh += static_cast<double>(x[lag + i]) * h[i];
      xx += static_cast<double>(x[lag + i]) * x[lag + i];
    }
    if (xx <= 0.0) continue;
    const double ncc = xh / std::sqrt(xx * hh);
    if (ncc > best.ncc) best = {lag * 4, ncc};
  }
  return best;
}

// Writes a profile holding the two sound switches, in the store's own table.
void WriteSwitches(const fs::path& folder, int bgm, int effects) {
  fs::create_directories(folder);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "profile.db").c_str(), &db), SQLITE_OK);
  const std::string sql =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
      "('int','float','string')), value NOT NULL);"
      "INSERT INTO prefs VALUES('IsBGMOn','int'," +
      std::to_string(bgm) + "),('IsSounEffectOn','int'," + std::to_string(effects) + ");";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

int StoredInt(const fs::path& folder, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2((folder / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

class WindowedSound : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display for a windowed run";
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(dir);
  }

  // A windowed run of `script` with the audio driver `driver` (writing to `mixFile` for "disk").
  GameRun Run(const std::string& script, const std::string& driver, const fs::path& mixFile) {
    std::ofstream(dir / "script.txt") << script;
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
    return RunGame({"--profile", (dir / "profile").string(), "--seed", "7", "--script", (dir / "script.txt").string(),
                    "--events", (dir / "events.jsonl").string()},
                   dir);
  }
  // Lines the game logged about the audio device.
  std::vector<std::string> AudioLog() {
    std::vector<std::string> lines;
    for (const auto& e : ReadEvents(dir / "events.jsonl"))
      if (e["kind"] == "log" && e["text"].get<std::string>().rfind("Audio:", 0) == 0) lines.push_back(e["text"]);
    return lines;
  }
  bool NoDiskDriver() {
    for (const std::string& line : AudioLog())
      if (line.find("'disk' not available") != std::string::npos) return true;
    return false;
  }

  fs::path dir = FreshDir("longshot-mix");
};

TEST_F(WindowedSound, DuringAKickTheMixHoldsTheMusicAndTheStrike) {
  const fs::path mixFile = dir / "mix.raw";
  const GameRun run =
      Run("until music true timeout 60\nwait 6\ntap\nuntil sound Hit timeout 20\nwait 0.5\nquit\n", "disk", mixFile);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  if (NoDiskDriver()) GTEST_SKIP() << "SDL has no disk audio driver here";
  const std::vector<float> mix = ReadMix(mixFile);
  ASSERT_GT(mix.size(), 44100u * 3u) << "the device wrote the run";

  const auto hit = engine::AudioClip::Load(std::string(LONGSHOT_SOUNDS) + "/Hit.ogg");
  ASSERT_TRUE(hit);
  // The mix runs on real time, the scripted game on frames of 1/60 s, faster or slower than that:
  // the windows below are real seconds around the strike, chosen to hold at a third or five
  // times real speed. The strike is in the last seconds of the run, the clip itself under the
  // music.
  const Match strike = FindClip(mix, *hit, 8.0);
  EXPECT_GT(strike.ncc, 0.6) << "the strike's sound is in the mix";
  const size_t tenth = 4410;
  const float before = Rms(mix, strike.at - 5 * tenth, strike.at);                 // the wind-up, the music fading
  const float during = Rms(mix, strike.at, strike.at + 3 * tenth);                 // the strike and the first bounce
  const float settled = Rms(mix, strike.at - 20 * tenth, strike.at - 10 * tenth);  // before the tap
  RecordProperty("rms_music", std::to_string(settled));
  RecordProperty("rms_windup", std::to_string(before));
  RecordProperty("rms_strike", std::to_string(during));
  std::printf("mix RMS: music before the tap %.4f, wind-up %.4f, strike %.4f (correlation with the strike %.3f)\n",
              settled, before, during, strike.ncc);
  EXPECT_GT(settled, 0.01f) << "the music plays before the kick";
  EXPECT_GT(before, 0.01f) << "the music still sounds while the kicker winds up";
  EXPECT_GT(during, 2.0f * before) << "the strike stands out of the music";
  EXPECT_TRUE(AudioLog().empty() || AudioLog().front().find("device open") != std::string::npos);
}

TEST_F(WindowedSound, WithBothSwitchesOffInTheProfileTheMixIsSilent) {
  WriteSwitches(dir / "profile", 0, 0);
  const fs::path mixFile = dir / "mix.raw";
  // The tap's kick comes within the frame of the tap: the wait covers the strike and the first
  // bounces.
  const GameRun run = Run("wait 4\ntap\nwait 3\nquit\n", "disk", mixFile);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  if (NoDiskDriver()) GTEST_SKIP() << "SDL has no disk audio driver here";
  const std::vector<float> mix = ReadMix(mixFile);
  ASSERT_GT(mix.size(), 44100u * 3u) << "the device was open and wrote the run";
  const float loudest = mix.empty() ? 0.0f : *std::max_element(mix.begin(), mix.end(), [](float a, float b) {
    return std::fabs(a) < std::fabs(b);
  });
  RecordProperty("rms_silent", std::to_string(Rms(mix, 0, mix.size())));
  std::printf("mix RMS with both switches off: %.6f over %.1f s\n", Rms(mix, 0, mix.size()),
              static_cast<double>(mix.size()) / 44100.0);
  EXPECT_EQ(std::fabs(loudest), 0.0f);
  const auto events = ReadEvents(dir / "events.jsonl");
  EXPECT_EQ(Count(events, "kick", "evaluation", "Normal") + Count(events, "kick", "evaluation", "Perfect"), 1);
  for (const auto& e : events) EXPECT_NE(e["kind"], "sound") << e.dump();
  // The run kept the player's switches.
  EXPECT_EQ(StoredInt(dir / "profile", "IsBGMOn"), 0);
  EXPECT_EQ(StoredInt(dir / "profile", "IsSounEffectOn"), 0);
}

TEST_F(WindowedSound, AMissingDeviceGivesOneLogLineAndTheGamePlaysOn) {
  const GameRun run = Run("until music true timeout 60\nwait 3\ntap\nuntil sound Hit timeout 20\nwait 1\nquit\n",
                          "no-such-driver", dir / "unused.raw");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = AudioLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];
  // The music and the kick's sounds ran their course silently, as with a device.
  const auto events = ReadEvents(dir / "events.jsonl");
  EXPECT_EQ(Sounds(events, "Bgm"), 1);
  EXPECT_EQ(Sounds(events, "Hit"), 1);
  EXPECT_GE(Sounds(events, "Upspring"), 1);
  EXPECT_FALSE(fs::exists(dir / "unused.raw"));
}

}  // namespace
