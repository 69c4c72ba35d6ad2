#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// True once the file holds a sample louder than `threshold`.
bool HasSound(const fs::path& file, int threshold) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    if (std::abs(v) > threshold) return true;
  }
  return false;
}

// The real mixer path: SDL's "disk" audio driver writes what the device would play to a file.
TEST(AudioDevice, PlaysThroughTheMixer) {
  const fs::path out = fs::temp_directory_path() / "longshot_audio_disk.raw";
  fs::remove(out);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  AudioSystem::SetSilent(false);
  {
    Runtime runtime;
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.8f * std::sin(static_cast<float>(i) * 0.12f);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::FromSamples("Tone", tone, 1, 22050));
    source->SetLoop(true);
    source->Play();
    if (!AudioSystem::DeviceOpen()) {
      AudioSystem::SetSilent(true);
      unsetenv("SDL_AUDIODRIVER");
      GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    // The device runs on its own thread: wait (bounded) for it to write the tone.
    bool heard = false;
    for (int i = 0; i < 200 && !heard; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      heard = HasSound(out, 8000);
    }
    EXPECT_TRUE(heard);
    EXPECT_TRUE(source->IsPlaying());
  }
  AudioSystem::SetSilent(true);
  EXPECT_FALSE(AudioSystem::DeviceOpen());
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  fs::remove(out);
}

}  // namespace
