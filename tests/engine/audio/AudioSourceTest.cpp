/*
 * Checks the play, pause and stop state that AudioSource reports while the audio system is silent,
 * so no sound device is needed. The fixture gives a source a one-second clip, and the tests move
 * time by running frames and then ask whether it still plays and where it is. Positions are
 * compared within 0.02 s, slightly more than one frame at 60 per second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RuntimeTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Sources on a silent runtime: no device, the same state as with one.
class AudioSourceTest : public RuntimeTest {
 protected:
  void SetUp() override {
    // Set before the runtime and the source are put to use, so no sound device is opened.
    AudioSystem::SetSilent(true);
    RuntimeTest::SetUp();
    object = GameObject::Create("Speaker");
    source = object->AddComponent<AudioSource>();
    // A second of silence at 8 kHz.
    clip = AudioClip::FromSamples("Second", std::vector<float>(8000, 0.0f), 1, 8000);
    source->SetClip(clip);
  }
  // Adding 0.5 rounds to the nearest whole frame, so a product just under 33 for 0.55 s still
  // gives 33 frames.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  GameObject* object = nullptr;
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioSourceTest, OneShotStopsPlayingWhenItsLengthHasPassed) {
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.5f, 0.02f);
  // 1.05 s in total, just past the end of the one-second clip.
  Seconds(0.55f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(AudioSystem::DeviceOpen());
}

TEST_F(AudioSourceTest, RealTimeCountsNotGameTime) {
  Time::SetTimeScale(0.0f);  // a paused game still finishes its sounds
  source->Play();
  Seconds(1.1f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
  source->Play();
  Seconds(0.8f);
  source->Play();
  // Without the restart the position would be 1.3 s, past the end, and the source would have
  // stopped.
  Seconds(0.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.5f, 0.02f);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedAndFinishesItsRoundWhenTurnedOff) {
  source->SetLoop(true);
  source->Play();
  Seconds(2.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.5f, 0.02f);
  // Turned off halfway through the third round, which ends at 3.0 s: still playing at 2.9 s,
  // stopped at 3.1 s.
  source->SetLoop(false);
  Seconds(0.4f);
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(source->IsPlaying());

  source->SetLoop(true);
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndMovesTheEnd) {
  source->Play();
  Seconds(0.5f);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  Seconds(2.0f);
  EXPECT_NEAR(source->PlaybackTime(), 0.5f, 0.02f);
  // The two paused seconds do not count: playback goes on from 0.5 s, reaches 0.9 s and then
  // passes the end at 1.1 s.
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.4f);
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  GameObject* music = GameObject::Create("Bgm");
  // Inactive while the source is set up, so play on awake has to wait until the object is
  // activated with its clip in place.
  music->SetActive(false);
  auto* bgm = music->AddComponent<AudioSource>();
  bgm->SetClip(clip);
  bgm->SetLoop(true);
  EXPECT_FALSE(bgm->IsPlaying());
  music->SetActive(true);
  EXPECT_TRUE(bgm->IsPlaying());
  music->SetActive(false);
  EXPECT_FALSE(bgm->IsPlaying());

  bgm->SetPlayOnAwake(false);
  music->SetActive(true);
  EXPECT_FALSE(bgm->IsPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStops) {
  source->Play();
  // 800 samples at 8 kHz last 0.1 s, so the source stopping within 0.15 s shows that the new
  // clip's length is used.
  source->SetClip(AudioClip::FromSamples("Other", std::vector<float>(800, 0.0f), 1, 8000));
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  Seconds(0.15f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipSaysSo) {
  LogCapture log;
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(log.Contains("AudioSource on 'Speaker': Play with no clip"));
}

TEST_F(AudioSourceTest, VolumeIsKeptInRange) {
  source->SetVolume(1.7f);
  EXPECT_EQ(source->Volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_EQ(source->Volume(), 0.0f);
  // NaN compares false with both limits, so an ordinary range check could let it through; it has
  // to end up as 0.
  source->SetVolume(NAN);
  EXPECT_EQ(source->Volume(), 0.0f);
  source->SetMute(true);
  EXPECT_TRUE(source->Mute());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());  // a muted source still plays, unheard
}

TEST_F(AudioSourceTest, SilentSystemOpensNoDevice) {
  source->Play();
  AudioSystem& system = AudioSystem::Of(*runtime);
  // Asking for the device directly is refused as well while the system is silent.
  EXPECT_FALSE(system.EnsureDevice());
  EXPECT_TRUE(AudioSystem::IsSilent());
  EXPECT_FALSE(AudioSystem::DeviceOpen());
  system.SetVolume(3.0f);
  EXPECT_EQ(system.Volume(), 1.0f);
}

}  // namespace
