// The kicker's clips, read at start-up from assets/Data/KickerClips/<name>.txt (the format is in
// ClipText.h): each key a whole-body pose at a clip time. Every key lists every bone, so a
// cross-fade always lands on a complete pose.
#include <string>
#include <vector>

#include "content/characters/ClipText.h"
#include "content/characters/Kicker.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace content {

namespace {

using engine::AnimationClip;

// The kick first: the template finds it there.
constexpr const char* kClipNames[] = {"faqiu", "Idle", "Idle2", "Idle3", "Idle13", "Idle10", "Idle11", "Idle12"};
constexpr const char* kStrikeEvent = "OnSwingMethodCalled";

std::vector<std::string> BoneNames() {
  std::vector<std::string> names;
  for (const engine::BoneDef& bone : KickerBones()) names.push_back(bone.name);
  return names;
}

// A clip that stands at the rest pose, for one whose file is missing or broken, so the character
// still has every clip it plays (the error is in the log).
std::shared_ptr<AnimationClip> RestClip(const std::string& name, const std::vector<std::string>& bones) {
  ClipText rest;
  rest.name = name;
  rest.wrap = name == kClipNames[0] ? engine::AnimationWrapMode::Once : engine::AnimationWrapMode::Loop;
  rest.keys = {{0.0f, engine::Vec3(0.0f), std::vector<engine::Vec3>(bones.size(), engine::Vec3(0.0f))},
               {1.0f, engine::Vec3(0.0f), std::vector<engine::Vec3>(bones.size(), engine::Vec3(0.0f))}};
  return BuildClip(rest, bones, KickerBones().front().localPosition);
}

std::shared_ptr<AnimationClip> LoadClip(const std::string& name, const std::vector<std::string>& bones) {
  const std::string path = KickerClipPath(name);
  const std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error("kicker clips: " + path + ".txt is missing; " + name + " stands still");
    return RestClip(name, bones);
  }
  std::vector<std::string> errors;
  std::optional<ClipText> clip = ParseClipText(*text, path + ".txt", bones, errors);
  if (clip && clip->name != name)
    errors.push_back(path + ".txt:1: holds clip '" + clip->name + "', not '" + name + "'");
  if (!clip || !errors.empty()) {
    for (const std::string& error : errors) engine::Log::Error("kicker clips: " + error);
    return RestClip(name, bones);
  }
  return BuildClip(*clip, bones, KickerBones().front().localPosition);
}

}  // namespace

std::string KickerClipPath(const std::string& name) {
  return "Data/KickerClips/" + name;
}

const std::vector<std::string>& KickerClipNames() {
  static const std::vector<std::string> names(std::begin(kClipNames), std::end(kClipNames));
  return names;
}

float KickerStrikeTime() {
  for (const engine::AnimationEvent& e : KickerClips().front()->Events())
    if (e.functionName == kStrikeEvent) return e.time;
  return 0.0f;
}

const std::vector<std::shared_ptr<const AnimationClip>>& KickerClips() {
  static const std::vector<std::shared_ptr<const AnimationClip>> clips = [] {
    const std::vector<std::string> bones = BoneNames();
    std::vector<std::shared_ptr<const AnimationClip>> loaded;
    for (const std::string& name : KickerClipNames()) loaded.push_back(LoadClip(name, bones));
    return loaded;
  }();
  return clips;
}

}  // namespace content
