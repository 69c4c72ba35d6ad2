// The sound manager and its sources, with the clips the build makes into Sounds/.
#include "content/sound/SoundRig.h"

#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/DataFolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/presentation/SoundManager.h"

namespace content {

namespace {

struct Effect {
  const char* name;
  engine::Ref<engine::AudioSource> SoundManager::*field;
};

// The effects, each on an object of its name.
constexpr Effect kEffects[] = {
    {"Button", &SoundManager::Button},
    {"Finish", &SoundManager::Finish},
    {"Gold", &SoundManager::Gold},
    {"Hit", &SoundManager::Hit},
    {"Unlock", &SoundManager::Unlock},
    {"Upgrade", &SoundManager::Upgrade},
    {"Upspring", &SoundManager::Upspring},
    {"Perfect", &SoundManager::Perfect},
    {"CarDestroy", &SoundManager::CarDestroy},
    {"Bouncer", &SoundManager::Bouncer},
    {"GoldGet", &SoundManager::GoldGet},
    {"NewRecord", &SoundManager::NewRecord},
};

std::string AssetPath(const std::string& name) {
  return "Sounds/" + name;
}

// A source for the clip on a new object under `parent`; null (no object) without the clip.
engine::AudioSource* AddSource(engine::GameObject* parent, const std::string& name, bool loop) {
  std::shared_ptr<engine::AudioClip> clip = engine::Resources::Load<engine::AudioClip>(AssetPath(name));
  if (!clip) return nullptr;
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->SetClip(std::move(clip));
  source->SetLoop(loop);
  // The music plays when its object wakes; effects play when asked.
  source->SetPlayOnAwake(loop);
  return source;
}

}  // namespace

std::shared_ptr<engine::AudioClip> LoadSound(const std::string& name) {
  for (const engine::DataFolder& folder : engine::DataFolders::List())
    for (const char* ext : {".ogg", ".wav"})
      if (auto file = engine::DataFolders::FindIn(folder, "Sounds/" + name + ext))
        return engine::AudioClip::Load(file->string());
  engine::Log::Warn("sound not found: Sounds/" + name + ".ogg (or .wav); the game plays without it. Searched:\n" +
                    engine::DataFolders::Describe());
  return nullptr;
}

SoundManager* BuildSound(engine::Scene& scene) {
  engine::BuildScope scope;
  engine::GameObject* root = engine::GameObject::Create("SoundManager", scene);
  auto* manager = root->AddComponent<SoundManager>();
  if (engine::AudioSource* music = AddSource(root, "Bgm", true)) {
    // Silent until the loading screen has gone; it fades in from nothing.
    music->SetVolume(0.0f);
    music->gameObject().SetActive(false);
    manager->Bgm.Reset(music);
  }
  for (const Effect& effect : kEffects)
    if (engine::AudioSource* source = AddSource(root, effect.name, false)) (manager->*effect.field).Reset(source);
  return manager;
}

}  // namespace content

// Each clip is read once a run, the first time a scene asks for it.
LONGSHOT_CONTENT(Sounds) {
  std::vector<std::string> names{"Bgm"};
  for (const content::Effect& effect : content::kEffects) names.emplace_back(effect.name);
  for (const std::string& name : names)
    engine::Resources::RegisterAsset<engine::AudioClip>(content::AssetPath(name),
                                                        [name] { return content::LoadSound(name); });
}
