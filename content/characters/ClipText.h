#pragma once
// The text form of a character's clips (assets/Data/KickerClips/*.txt): one clip a file, a
// whole-body pose at each key time. Lines, '#' starting a comment:
//   clip NAME                    the clip's name, first
//   wrap once|loop               how it plays past its end
//   event TIME FUNCTION [NUMBER] a named event at a clip time, with an optional number argument
//   key TIME                     a pose at this time (seconds, the first at 0, rising; the last is
//                                the clip's length)
//   offset X Y Z                 the hips' offset from their rest position, once in every key
//   BONE X Y Z                   Euler degrees of a bone; every key lists every bone once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"

namespace content {

struct ClipPose {
  float time = 0.0f;
  engine::Vec3 offset{0.0f};
  std::vector<engine::Vec3> degrees;  // by the bone's index in the skeleton
};

struct ClipEventText {
  float time = 0.0f;
  std::string function;
  std::optional<float> number;
  int line = 0;
};

struct ClipText {
  std::string name;
  engine::AnimationWrapMode wrap = engine::AnimationWrapMode::Once;
  std::vector<ClipEventText> events;
  std::vector<ClipPose> keys;
};

// Reads a clip for a skeleton with these bone names. Every fault is added to `errors` as
// "FILE:LINE: what is wrong", and then nothing is returned.
std::optional<ClipText> ParseClipText(std::string_view text, const std::string& file,
                                      const std::vector<std::string>& bones, std::vector<std::string>& errors);

// The clip: a rotation track per bone, the hips' position track (rest position + offset), the
// events; `hipsRest` is the hips' rest position, bone 0 of `bones` the hips.
std::shared_ptr<engine::AnimationClip> BuildClip(const ClipText& clip, const std::vector<std::string>& bones,
                                                 engine::Vec3 hipsRest);

}  // namespace content
