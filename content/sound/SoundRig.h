#pragma once
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Scene;
}  // namespace engine

class SoundManager;

namespace content {

// The game scene's sound: the object "SoundManager" with one child per sound ("Bgm", the looping
// music, starting inactive and silent; "Button", "Finish", "Gold", "Hit", "Unlock", "Upgrade",
// "Upspring", "Perfect", "CarDestroy", "Bouncer", "GoldGet", "NewRecord"), each an AudioSource
// holding the clip "Sounds/<name>" and set in the manager's field of that name. A sound whose
// file is missing gets no source (it is not present) and one log line.
SoundManager* BuildSound(engine::Scene& scene);

// Reads "Sounds/<name>.ogg" or ".wav" from the first data folder that holds either (the sound tool
// writes whichever is smaller). Null, with one log line naming the folders searched, when none
// has it. The scene reads each clip once a run, through the resources "Sounds/<name>".
std::shared_ptr<engine::AudioClip> LoadSound(const std::string& name);

}  // namespace content
