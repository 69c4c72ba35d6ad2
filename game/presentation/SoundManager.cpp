#include "game/presentation/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/character/DeviceQuality.h"
#include "game/progression/PlayerPrefsManager.h"

bool SoundManager::DeviceShowsEffects() {
  return DeviceQuality::EffectsOn();
}

void SoundManager::Init() {
  playTime = 0.0;
  // A weak device starts silent on every launch: the switches are stored off, so the settings
  // show them off too.
  if (!DeviceShowsEffects()) {
    PlayerPrefsManager::SetIsBGMOn(false);
    PlayerPrefsManager::SetIsSounEffectOn(false);
  }
  isEffectOn = PlayerPrefsManager::IsSounEffectOn();
  isBGMOn = PlayerPrefsManager::IsBGMOn();
  ApplyEffectState();
  provision_.Provide(this);
  // The output opens now, so a missing device is reported once at the start rather than at the
  // first sound; a silent run (headless) opens nothing.
  engine::AudioSystem::Of(engine::Runtime::Current()).EnsureDevice();
}

void SoundManager::OnDestroy() {
  provision_.Withdraw();
  ComponentSingleton<SoundManager>::OnDestroy();
}

std::array<engine::Ref<engine::AudioSource>*, 12> SoundManager::EffectSources() {
  return {&Button,   &Finish,  &Gold,       &Hit,     &Unlock,  &Upgrade,
          &Upspring, &Perfect, &CarDestroy, &Bouncer, &GoldGet, &NewRecord};
}

void SoundManager::ApplyEffectState() {
  for (engine::Ref<engine::AudioSource>* field : EffectSources())
    if (engine::AudioSource* source = field->Get()) source->SetMute(!isEffectOn);
}

// ---- the music ----

void SoundManager::InitBgm() {
  if (isBGMOn) {
    RestartFade();
  } else if (engine::AudioSource* music = Bgm.Get()) {
    music->gameObject().SetActive(false);
  }
}

void SoundManager::ChangeBgmState(bool isOn) {
  PlayerPrefsManager::SetIsBGMOn(isOn);
  isBGMOn = isOn;
  RestartFade();
}

void SoundManager::FadeBgmState(bool isOn) {
  // With the music switched off, kicks and resets leave it silent.
  if (!PlayerPrefsManager::IsBGMOn()) return;
  isBGMOn = isOn;
  RestartFade();
}

void SoundManager::RestartFade() {
  if (fadeRoutine_ >= 0) StopCoroutine(fadeRoutine_);
  fadeRoutine_ = StartCoroutine(FadeRoutine());
}

engine::Coroutine SoundManager::FadeRoutine() {
  const bool fadeIn = isBGMOn;
  const float rate = fadeIn ? BGM_FADE_SPEED : -BGM_FADE_SPEED;
  if (engine::AudioSource* music = Bgm.Get(); fadeIn && music && !music->gameObject().ActiveSelf()) {
    // Waking the music's object starts the loop from its beginning, at the volume it was left at.
    music->gameObject().SetActive(true);
    engine::EventStream::Emit("music", {{"on", true}});
    Played("Bgm", *music);
  }
  // A fade started part-way goes on from the current volume; the first step is taken at once.
  for (;;) {
    engine::AudioSource* music = Bgm.Get();
    if (!music) break;
    const float v = music->Volume() + rate * engine::Time::DeltaTime();
    if (fadeIn && v >= MAX_BGM_VALUE) {
      music->SetVolume(MAX_BGM_VALUE);
      break;
    }
    if (!fadeIn && v <= 0.0f) {
      music->SetVolume(0.0f);
      if (music->gameObject().ActiveSelf()) {
        music->gameObject().SetActive(false);
        engine::EventStream::Emit("music", {{"on", false}});
      }
      break;
    }
    music->SetVolume(v);
    co_await engine::WaitForNextFrame();
  }
}

void SoundManager::ChangeSoundEffectState(bool isOn) {
  PlayerPrefsManager::SetIsSounEffectOn(isOn);
  isEffectOn = isOn;
  ApplyEffectState();
}

// ---- the effects ----

void SoundManager::Played(std::string_view name, const engine::AudioSource& source) {
  engine::EventStream::Emit("sound", {{"name", std::string(name)}, {"volume", source.Volume()}});
}

void SoundManager::PlayEffect(engine::AudioSource* source, std::string_view name, WhilePlaying rule) {
  if (!isEffectOn || !source) return;
  if (rule == WhilePlaying::Drop && source->IsPlaying()) return;
  source->Play();
  Played(name, *source);
}

void SoundManager::PlayButtonEffect() {
  PlayEffect(Button.Get(), "Button", WhilePlaying::Drop);
}
void SoundManager::PlayGameFinishEffect() {
  PlayEffect(Finish.Get(), "Finish", WhilePlaying::Drop);
}
void SoundManager::PlayGoldEffect() {
  PlayEffect(Gold.Get(), "Gold", WhilePlaying::Drop);
}
void SoundManager::PlayHitEffect() {
  PlayEffect(Hit.Get(), "Hit", WhilePlaying::Drop);
}
void SoundManager::PlayUnlockEffect() {
  PlayEffect(Unlock.Get(), "Unlock", WhilePlaying::Drop);
}
void SoundManager::PlayUpgradeEffect() {
  PlayEffect(Upgrade.Get(), "Upgrade", WhilePlaying::Restart);
}
void SoundManager::PlayPerfectEffect() {
  PlayEffect(Perfect.Get(), "Perfect", WhilePlaying::Restart);
}
void SoundManager::PlayCarDestroyEffect() {
  PlayEffect(CarDestroy.Get(), "CarDestroy", WhilePlaying::Drop);
}
void SoundManager::PlayBouncerEffect() {
  PlayEffect(Bouncer.Get(), "Bouncer", WhilePlaying::Restart);
}
void SoundManager::PlayGetGoldEffect() {
  PlayEffect(GoldGet.Get(), "GoldGet", WhilePlaying::Restart);
}
void SoundManager::PlayBestRecord() {
  PlayEffect(NewRecord.Get(), "NewRecord", WhilePlaying::Restart);
}

void SoundManager::PlayUpspringEffect(float volume) {
  engine::AudioSource* source = Upspring.Get();
  if (!isEffectOn || !source || source->IsPlaying()) return;
  // The gap counts from the last bounce sound, even one that has already ended.
  const double now = engine::Time::TimeSinceStart();
  if (now - playTime < UPSPRING_INTERVAL) return;
  playTime = now;
  // The volume is set before the start, so the first instant already plays at it.
  source->SetVolume(std::min(volume, 1.0f));
  source->Play();
  Played("Upspring", *source);
}
