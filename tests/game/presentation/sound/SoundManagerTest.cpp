// The sound manager: the music's fade routine, the two stored switches, every effect's conditions,
// the silence of a weak device and what happens with no audio device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RuntimeTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/SoundManager.h"
#include "game/progression/PlayerPrefsManager.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using Field = engine::Ref<AudioSource> SoundManager::*;

constexpr float kEffectSeconds = 0.2f;

struct EffectCase {
  const char* name;
  Field field;
  void (SoundManager::*play)();
  bool dropsWhilePlaying;  // false: a request during playback starts it again
};

// Every effect but the bounce, which takes a volume and has rules of its own.
const EffectCase kEffects[] = {
    {"Button", &SoundManager::Button, &SoundManager::PlayButtonEffect, true},
    {"Finish", &SoundManager::Finish, &SoundManager::PlayGameFinishEffect, true},
    {"Gold", &SoundManager::Gold, &SoundManager::PlayGoldEffect, true},
    {"Hit", &SoundManager::Hit, &SoundManager::PlayHitEffect, true},
    {"Unlock", &SoundManager::Unlock, &SoundManager::PlayUnlockEffect, true},
    {"CarDestroy", &SoundManager::CarDestroy, &SoundManager::PlayCarDestroyEffect, true},
    {"Upgrade", &SoundManager::Upgrade, &SoundManager::PlayUpgradeEffect, false},
    {"Perfect", &SoundManager::Perfect, &SoundManager::PlayPerfectEffect, false},
    {"Bouncer", &SoundManager::Bouncer, &SoundManager::PlayBouncerEffect, false},
    {"GoldGet", &SoundManager::GoldGet, &SoundManager::PlayGetGoldEffect, false},
    {"NewRecord", &SoundManager::NewRecord, &SoundManager::PlayBestRecord, false},
};

std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds) {
  return engine::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 8000.0f), 0.25f), 1,
                                        8000);
}

class SoundTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::PlayerPrefs::Close();
    engine::LaunchOptions::Current().quality.reset();
    engine::AudioSystem::SetSilent(true);
    handler_ = engine::EventStream::OnEvent().Add([this](const nlohmann::json& e) {
      if (e["kind"] == "sound") sounds.push_back(e["name"].get<std::string>());
      if (e["kind"] == "music") music.push_back(e["on"].get<bool>());
    });
    Frames(1);  // a frame has passed: the routine's first step has a frame time to use
  }
  void TearDown() override {
    engine::EventStream::OnEvent().Remove(handler_);
    RuntimeTest::TearDown();
    engine::PlayerPrefs::Close();
    engine::LaunchOptions::Current().quality.reset();
  }

  // A manager with every source present (skipping `missing`), the music silent and inactive, as
  // the game scene builds it.
  SoundManager* Make(Field missing = nullptr) {
    engine::BuildScope scope;
    GameObject* root = GameObject::Create("SoundManager");
    auto* manager = root->AddComponent<SoundManager>();
    auto add = [&](const std::string& name, float seconds, bool loop) {
      auto* source = GameObject::Create(name, root)->AddComponent<AudioSource>();
      source->SetClip(Tone(name, seconds));
      source->SetLoop(loop);
      source->SetPlayOnAwake(loop);
      return source;
    };
    AudioSource* bgm = add("Bgm", 3.0f, true);
    bgm->SetVolume(0.0f);
    bgm->gameObject().SetActive(false);
    manager->Bgm.Reset(bgm);
    for (const EffectCase& c : kEffects)
      if (c.field != missing) (manager->*c.field).Reset(add(c.name, kEffectSeconds, false));
    if (missing != &SoundManager::Upspring) manager->Upspring.Reset(add("Upspring", kEffectSeconds, false));
    return manager;
  }

  static AudioSource& Music(SoundManager* m) { return *m->Bgm.Get(); }
  static bool MusicAwake(SoundManager* m) { return m->Bgm.Get()->gameObject().ActiveSelf(); }
  size_t Routines() const { return runtime->Routines().RunningCount(); }

  // Frames run until `done` holds (at most `limit`); the count.
  int FramesUntil(const std::function<bool()>& done, int limit = 600) {
    int n = 0;
    while (!done() && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }

  std::vector<std::string> sounds;
  std::vector<bool> music;

 private:
  int handler_ = 0;
};

// ---- the fade routine ----

TEST_F(SoundTest, AFullFadeInTakesTwoSecondsFromSilenceAndAFullFadeOutPutsTheMusicToSleep) {
  SoundManager* m = Make();
  EXPECT_FALSE(MusicAwake(m));
  m->InitBgm();
  // The music wakes (and starts its loop) at once, and the first step is taken in the same frame.
  EXPECT_TRUE(MusicAwake(m));
  EXPECT_TRUE(Music(m).IsPlaying());
  EXPECT_NEAR(Music(m).Volume(), SoundManager::BGM_FADE_SPEED / 60.0f, 1e-6f);
  EXPECT_EQ(music, std::vector<bool>{true});
  Frames(59);
  EXPECT_NEAR(Music(m).Volume(), 0.5f, 1e-4f);  // one second: half way
  const int in = FramesUntil([&] { return Routines() == 0; });
  EXPECT_NEAR(1 + 59 + in, 120, 1);  // 2 s of 1/60 s frames, the first step included
  EXPECT_EQ(Music(m).Volume(), SoundManager::MAX_BGM_VALUE);

  m->FadeBgmState(false);
  const int out = FramesUntil([&] { return Routines() == 0; });
  EXPECT_NEAR(1 + out, 120, 1);
  EXPECT_EQ(Music(m).Volume(), 0.0f);
  EXPECT_FALSE(MusicAwake(m));
  EXPECT_FALSE(Music(m).IsPlaying());
  EXPECT_EQ(music, (std::vector<bool>{true, false}));
}

TEST_F(SoundTest, AFadeStartedPartWayGoesOnFromTheCurrentVolume) {
  SoundManager* m = Make();
  m->InitBgm();
  Frames(29);  // 30 steps: a quarter
  ASSERT_NEAR(Music(m).Volume(), 0.25f, 1e-4f);
  // Switching off during the fade-in reverses from a quarter: half a second down to nothing.
  m->FadeBgmState(false);
  EXPECT_LT(Music(m).Volume(), 0.25f);
  const int out = FramesUntil([&] { return !MusicAwake(m); });
  EXPECT_NEAR(1 + out, 30, 1);
  EXPECT_EQ(Music(m).Volume(), 0.0f);
  // Back on from a part-way fade-out keeps the object awake and climbs from where it is.
  m->FadeBgmState(true);
  Frames(59);
  m->FadeBgmState(false);
  const float at = Music(m).Volume();
  ASSERT_GT(at, 0.4f);
  m->FadeBgmState(true);
  EXPECT_TRUE(MusicAwake(m));
  EXPECT_GT(Music(m).Volume(), at);
  EXPECT_EQ(music, (std::vector<bool>{true, false, true}));  // the loop was not restarted
}

TEST_F(SoundTest, RestartingTheFadeStopsTheRunningOneSoAtMostOneRuns) {
  SoundManager* m = Make();
  m->InitBgm();
  Frames(30);
  // Asked again and again while it fades in: still one routine, still half a volume a second.
  for (int i = 0; i < 5; ++i) m->FadeBgmState(true);
  m->ChangeBgmState(true);
  m->InitBgm();
  EXPECT_EQ(Routines(), 1u);
  const float before = Music(m).Volume();
  Frames(1);
  EXPECT_NEAR(Music(m).Volume() - before, SoundManager::BGM_FADE_SPEED / 60.0f, 1e-5f);
  const int rest = FramesUntil([&] { return Routines() == 0; });
  EXPECT_NEAR(1 + 30 + 7 + rest, 120, 2);  // each restart took one more first step
  EXPECT_EQ(Music(m).Volume(), 1.0f);
  // A fade-in of music already at full volume ends at once, in the same frame.
  m->FadeBgmState(true);
  EXPECT_EQ(Routines(), 0u);
  EXPECT_EQ(Music(m).Volume(), 1.0f);
}

TEST_F(SoundTest, TheFadeRunsOnGameTime) {
  SoundManager* m = Make();
  m->InitBgm();
  const float start = Music(m).Volume();
  engine::Time::SetTimeScale(0.0f);  // the quit dialog's pause
  Frames(60);
  EXPECT_EQ(Music(m).Volume(), start);
  engine::Time::SetTimeScale(0.5f);  // a slowed flight
  Frames(60);
  EXPECT_NEAR(Music(m).Volume() - start, 0.25f, 1e-3f);
  engine::Time::SetTimeScale(1.0f);
}

// ---- the switches ----

TEST_F(SoundTest, WithTheMusicSwitchedOffKicksAndResetsLeaveItSilent) {
  engine::PlayerPrefs::SetInt("IsBGMOn", 0);
  SoundManager* m = Make();
  EXPECT_FALSE(m->isBGMOn);
  m->InitBgm();
  EXPECT_FALSE(MusicAwake(m));
  m->FadeBgmState(true);
  m->FadeBgmState(false);
  m->FadeBgmState(true);
  Frames(200);
  EXPECT_FALSE(MusicAwake(m));
  EXPECT_EQ(Routines(), 0u);
  EXPECT_TRUE(music.empty());
  // The settings switch turns it on and fades it in.
  m->ChangeBgmState(true);
  EXPECT_TRUE(MusicAwake(m));
  Frames(130);
  EXPECT_EQ(Music(m).Volume(), 1.0f);
}

TEST_F(SoundTest, TheSettingsSwitchesAreStoredAndTheKickFadesAreNot) {
  struct Case {
    const char* what;
    std::function<void(SoundManager&)> act;
    const char* key;
    int stored;  // -1: nothing stored
    bool bgm, effects;
  } cases[] = {
      {"music switched off", [](SoundManager& m) { m.ChangeBgmState(false); }, "IsBGMOn", 0, false, true},
      {"music switched on", [](SoundManager& m) { m.ChangeBgmState(true); }, "IsBGMOn", 1, true, true},
      {"a kick's fade-out", [](SoundManager& m) { m.FadeBgmState(false); }, "IsBGMOn", -1, false, true},
      {"a reset's fade-in", [](SoundManager& m) { m.FadeBgmState(true); }, "IsBGMOn", -1, true, true},
      {"effects switched off", [](SoundManager& m) { m.ChangeSoundEffectState(false); }, "IsSounEffectOn", 0, true,
       false},
      {"effects switched on", [](SoundManager& m) { m.ChangeSoundEffectState(true); }, "IsSounEffectOn", 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::PlayerPrefs::DeleteAll();
    SoundManager* m = Make();
    c.act(*m);
    if (c.stored < 0)
      EXPECT_FALSE(engine::PlayerPrefs::HasKey(c.key));
    else
      EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), c.stored);
    EXPECT_EQ(m->isBGMOn, c.bgm);
    EXPECT_EQ(m->isEffectOn, c.effects);
    engine::Destroy(&m->gameObject());
    Frames(1);
  }
}

TEST_F(SoundTest, TheStoredSwitchesAreReadWhenTheManagerIsMade) {
  struct Case {
    int bgm, effects;  // stored values, -1 for none
    bool bgmOn, effectsOn;
  } cases[] = {
      {-1, -1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {0, 0, false, false}, {2, 2, false, false}};
  for (const Case& c : cases) {
    engine::PlayerPrefs::DeleteAll();
    if (c.bgm >= 0) engine::PlayerPrefs::SetInt("IsBGMOn", c.bgm);
    if (c.effects >= 0) engine::PlayerPrefs::SetInt("IsSounEffectOn", c.effects);
    SoundManager* m = Make();
    EXPECT_EQ(m->isBGMOn, c.bgmOn) << c.bgm;
    EXPECT_EQ(m->isEffectOn, c.effectsOn) << c.effects;
    engine::Destroy(&m->gameObject());
    Frames(1);
  }
}

TEST_F(SoundTest, SwitchingEffectsOffSilencesThemAtOnceAndOnAgainLetsThemPlay) {
  SoundManager* m = Make();
  m->PlayGameFinishEffect();
  ASSERT_TRUE(m->Finish.Get()->IsPlaying());
  m->ChangeSoundEffectState(false);
  EXPECT_TRUE(m->Finish.Get()->Mute());  // the fanfare under way goes quiet now
  for (const EffectCase& c : kEffects) EXPECT_TRUE((m->*c.field).Get()->Mute()) << c.name;
  Frames(30);
  sounds.clear();
  for (const EffectCase& c : kEffects) (m->*c.play)();
  m->PlayUpspringEffect(1.0f);
  EXPECT_TRUE(sounds.empty());
  m->ChangeSoundEffectState(true);
  EXPECT_FALSE(m->Hit.Get()->Mute());
  m->PlayHitEffect();
  EXPECT_EQ(sounds, std::vector<std::string>{"Hit"});
}

// ---- the effects ----

TEST_F(SoundTest, EachEffectPlaysWhenPresentAndFollowsItsRuleWhilePlaying) {
  for (const EffectCase& c : kEffects) {
    SCOPED_TRACE(c.name);
    SoundManager* m = Make();
    AudioSource* source = (m->*c.field).Get();
    sounds.clear();
    (m->*c.play)();
    EXPECT_TRUE(source->IsPlaying());
    Frames(6);  // 0.1 s in
    const float into = source->PlaybackTime();
    ASSERT_GT(into, 0.05f);
    (m->*c.play)();
    if (c.dropsWhilePlaying) {
      EXPECT_EQ(sounds.size(), 1u);
      EXPECT_FLOAT_EQ(source->PlaybackTime(), into);  // dropped, not restarted
    } else {
      EXPECT_EQ(sounds.size(), 2u);
      EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);  // started again
    }
    // Once it has ended, it plays again.
    Frames(20);
    ASSERT_FALSE(source->IsPlaying());
    (m->*c.play)();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(sounds.back(), c.name);
    engine::Destroy(&m->gameObject());
    Frames(1);
  }
}

TEST_F(SoundTest, AnEffectWhoseSourceIsAbsentOrWhoseSwitchIsOffPlaysNothing) {
  for (const EffectCase& c : kEffects) {
    SCOPED_TRACE(c.name);
    SoundManager* absent = Make(c.field);
    sounds.clear();
    (absent->*c.play)();
    EXPECT_TRUE(sounds.empty());
    engine::Destroy(&absent->gameObject());
    Frames(1);

    engine::PlayerPrefs::SetInt("IsSounEffectOn", 0);
    SoundManager* off = Make();
    (off->*c.play)();
    EXPECT_FALSE((off->*c.field).Get()->IsPlaying());
    EXPECT_TRUE(sounds.empty());
    engine::PlayerPrefs::DeleteKey("IsSounEffectOn");
    engine::Destroy(&off->gameObject());
    Frames(1);
  }
  SoundManager* absent = Make(&SoundManager::Upspring);
  Frames(60);
  absent->PlayUpspringEffect(1.0f);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(SoundTest, TheBounceSoundKeepsItsGapAndCapsItsVolume) {
  Frames(60);  // past the first half second of the run
  SoundManager* m = Make();
  AudioSource* bounce = m->Upspring.Get();
  auto bounces = [&] {
    int n = 0;
    for (const auto& s : sounds) n += s == "Upspring";
    return n;
  };
  m->PlayUpspringEffect(1.7f);
  EXPECT_EQ(bounces(), 1);
  EXPECT_EQ(bounce->Volume(), 1.0f);  // 1.7 plays at 1
  EXPECT_DOUBLE_EQ(m->playTime, engine::Time::TimeSinceStart());
  // 0.3 s later the first has ended (0.2 s long), yet the second is dropped.
  Frames(18);
  ASSERT_FALSE(bounce->IsPlaying());
  m->PlayUpspringEffect(0.4f);
  EXPECT_EQ(bounces(), 1);
  // Half a second after the first, it plays at the volume asked for.
  Frames(12);
  m->PlayUpspringEffect(0.4f);
  EXPECT_EQ(bounces(), 2);
  EXPECT_FLOAT_EQ(bounce->Volume(), 0.4f);
  // Still playing when the gap has passed: dropped.
  bounce->SetClip(Tone("long bounce", 2.0f));
  bounce->Play();
  Frames(40);
  m->PlayUpspringEffect(1.0f);
  EXPECT_EQ(bounces(), 2);
  // The gap is game time: with the game paused, real seconds do not open it.
  bounce->Stop();
  m->PlayUpspringEffect(1.0f);
  ASSERT_EQ(bounces(), 3);
  engine::Time::SetTimeScale(0.0f);
  bounce->Stop();
  Frames(120);
  m->PlayUpspringEffect(1.0f);
  EXPECT_EQ(bounces(), 3);
  engine::Time::SetTimeScale(1.0f);
}

// ---- the device ----

TEST_F(SoundTest, ADeviceWhoseQualityShowsNoEffectsStartsSilentOnEveryLaunch) {
  struct Case {
    const char* quality;
    bool silent;
  } cases[] = {{"worst", true}, {"low", true}, {"medium", false}, {"high", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    engine::LaunchOptions::Current().quality = c.quality;
    // The device's quality comes from the quality service, as in the game scene.
    GameObject* quality = GameObject::Create("QualityManager");
    quality->AddComponent<QualityManager>();
    // The player had both on.
    engine::PlayerPrefs::SetInt("IsBGMOn", 1);
    engine::PlayerPrefs::SetInt("IsSounEffectOn", 1);
    SoundManager* m = Make();
    // The settings read the stored switches: off on a weak device.
    EXPECT_EQ(PlayerPrefsManager::IsBGMOn(), !c.silent);
    EXPECT_EQ(PlayerPrefsManager::IsSounEffectOn(), !c.silent);
    sounds.clear();
    m->InitBgm();
    m->FadeBgmState(true);
    for (const EffectCase& e : kEffects) (m->*e.play)();
    m->PlayUpspringEffect(1.0f);
    Frames(10);
    EXPECT_EQ(MusicAwake(m), !c.silent);
    EXPECT_EQ(sounds.empty(), c.silent);
    engine::Destroy(&m->gameObject());
    engine::Destroy(quality);
    Frames(1);
  }
}

TEST_F(SoundTest, ItProvidesTheSoundWhileItLives) {
  EXPECT_EQ(engine::Service<GameSound>(), nullptr);
  SoundManager* m = Make();
  EXPECT_EQ(engine::Service<GameSound>(), static_cast<GameSound*>(m));
  EXPECT_EQ(SoundManager::Instance(), m);
  engine::Destroy(&m->gameObject());
  Frames(1);
  EXPECT_EQ(engine::Service<GameSound>(), nullptr);
  EXPECT_FALSE(SoundManager::HasInstance());
}

// The environment variable for the length of one test, restored afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

TEST_F(SoundTest, WithNoAudioDeviceTheGameSaysSoOnceAndPlaysOnSilently) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture log;
  engine::AudioSystem::SetSilent(false);  // a windowed run: the device is asked for
  SoundManager* m = Make();
  EXPECT_FALSE(engine::AudioSystem::DeviceOpen());
  m->InitBgm();
  for (const EffectCase& c : kEffects) (m->*c.play)();
  Frames(130);
  m->PlayUpspringEffect(1.0f);
  m->PlayHitEffect();
  // Everything went on as with a device: the music faded in, the effects ran their course.
  EXPECT_EQ(Music(m).Volume(), 1.0f);
  EXPECT_TRUE(m->Upspring.Get()->IsPlaying());
  EXPECT_EQ(sounds.size(), 1u + 11u + 2u);
  EXPECT_EQ(log.Count("Audio:"), 1);
  EXPECT_TRUE(log.Contains("no audio device")) << (log.Lines().empty() ? "" : log.Lines().front().text);
  engine::AudioSystem::SetSilent(true);
}

TEST_F(SoundTest, AWindowedRunOpensTheDeviceWhenTheManagerIsMadeAndAHeadlessOneNever) {
  const auto file = std::filesystem::temp_directory_path() / "longshot_sound_manager_disk.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
  Make();
  EXPECT_FALSE(engine::AudioSystem::DeviceOpen());  // headless: silent
  engine::Destroy(engine::GameObject::Find("SoundManager"));
  Frames(1);

  bool diskDriver = false;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) diskDriver |= std::string(SDL_GetAudioDriver(i)) == "disk";
  if (!diskDriver) GTEST_SKIP() << "SDL has no disk audio driver here";
  engine::AudioSystem::SetSilent(false);
  Make();
  EXPECT_TRUE(engine::AudioSystem::DeviceOpen());  // before any sound
  engine::AudioSystem::SetSilent(true);
  EXPECT_FALSE(engine::AudioSystem::DeviceOpen());
  std::filesystem::remove(file);
}

}  // namespace
