// The kicker's clips, authored as keyframe tables: each key is a whole-body pose (Euler degrees per
// bone, a hip offset from the rest pose) at a clip time. Every clip keys every bone, so a
// cross-fade always lands on a complete pose.
//
// Angles, for a bone hanging down or standing up in the rest pose (the world is left-handed):
//   x: legs and arms swing backwards for +, forwards for -; knees bend for + (shin back), elbows
//      bend for - (forearm up); the spine and head bend forwards for +; feet point the toes for +.
//   y: turns towards +x (the character's right) for +.
//   z: the left arm lifts sideways for -, the right for +; the spine leans left for +.
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>

#include "content/characters/Kicker.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using engine::AnimationClip;
using engine::AnimationWrapMode;
using engine::Vec3;

using Pose = std::map<std::string, Vec3>;

struct Key {
  float time;
  Vec3 hips;  // offset of the hips from their rest position
  Pose pose;
};

// The relaxed stance every pose starts from.
Pose Stance() {
  return {
      {"Hips", Vec3(0)},
      {"Spine", Vec3(4, 0, 0)},
      {"Chest", Vec3(2, 0, 0)},
      {"Neck", Vec3(0)},
      {"Head", Vec3(-4, 0, 0)},
      {"LeftShoulder", Vec3(0)},
      {"RightShoulder", Vec3(0)},
      {"LeftUpperArm", Vec3(2, 0, -7)},
      {"RightUpperArm", Vec3(2, 0, 7)},
      {"LeftLowerArm", Vec3(-15, 0, 0)},
      {"RightLowerArm", Vec3(-15, 0, 0)},
      {"LeftHand", Vec3(0)},
      {"RightHand", Vec3(0)},
      {"LeftUpperLeg", Vec3(-2, 0, -2)},
      {"RightUpperLeg", Vec3(-2, 0, 2)},
      {"LeftLowerLeg", Vec3(4, 0, 0)},
      {"RightLowerLeg", Vec3(4, 0, 0)},
      {"LeftFoot", Vec3(-2, 0, 0)},
      {"RightFoot", Vec3(-2, 0, 0)},
      {"LeftToes", Vec3(0)},
      {"RightToes", Vec3(0)},
  };
}

Pose With(Pose base, std::initializer_list<std::pair<const std::string, Vec3>> changes) {
  for (const auto& [bone, angles] : changes) base[bone] = angles;
  return base;
}

std::shared_ptr<AnimationClip> MakeClip(const std::string& name, AnimationWrapMode mode, const std::vector<Key>& keys) {
  auto clip = std::make_shared<AnimationClip>(name, mode);
  clip->SetLength(keys.back().time);
  const Vec3 hipsRest = KickerBones().front().localPosition;
  for (const engine::BoneDef& bone : KickerBones()) {
    std::vector<AnimationClip::EulerKey> rotation;
    rotation.reserve(keys.size());
    for (const Key& k : keys) {
      auto it = k.pose.find(bone.name);
      rotation.push_back({k.time, it == k.pose.end() ? Vec3(0) : it->second});
    }
    clip->SetRotationEuler(bone.name, rotation);
  }
  std::vector<engine::Vec3Key> hips;
  for (const Key& k : keys) hips.push_back({k.time, hipsRest + k.hips});
  clip->SetPositionKeys("Hips", hips);
  return clip;
}

constexpr float kStrike = 0.6f;

// The kick: two running steps, the plant beside the ball, the swing, the strike, the
// follow-through and the recovery. Root motion rides on the hips (about 1.3 m forward).
std::shared_ptr<AnimationClip> Kick() {
  const Pose s = Stance();
  std::vector<Key> keys = {
      {0.00f, Vec3(0, -0.02f, 0),
       With(s, {{"Spine", Vec3(8, 0, 0)},
                {"LeftLowerArm", Vec3(-25, 0, 0)},
                {"RightLowerArm", Vec3(-25, 0, 0)},
                {"LeftLowerLeg", Vec3(10, 0, 0)},
                {"RightLowerLeg", Vec3(10, 0, 0)},
                {"LeftUpperLeg", Vec3(-6, 0, -2)},
                {"RightUpperLeg", Vec3(-6, 0, 2)},
                {"LeftFoot", Vec3(-4, 0, 0)},
                {"RightFoot", Vec3(-4, 0, 0)}})},
      // First step: left foot forward, right arm forward.
      {0.10f, Vec3(0, 0.0f, 0.17f),
       With(s, {{"Hips", Vec3(0, 8, 0)},
                {"Spine", Vec3(14, 0, 0)},
                {"Chest", Vec3(4, -10, 0)},
                {"LeftUpperLeg", Vec3(-40, 0, -2)},
                {"LeftLowerLeg", Vec3(20, 0, 0)},
                {"LeftFoot", Vec3(-10, 0, 0)},
                {"RightUpperLeg", Vec3(25, 0, 2)},
                {"RightLowerLeg", Vec3(60, 0, 0)},
                {"RightFoot", Vec3(20, 0, 0)},
                {"LeftUpperArm", Vec3(35, 0, -8)},
                {"LeftLowerArm", Vec3(-55, 0, 0)},
                {"RightUpperArm", Vec3(-35, 0, 8)},
                {"RightLowerArm", Vec3(-70, 0, 0)}})},
      // Passing: the right knee drives through.
      {0.20f, Vec3(0, 0.03f, 0.36f),
       With(s, {{"Spine", Vec3(14, 0, 0)},
                {"LeftUpperLeg", Vec3(2, 0, -2)},
                {"LeftLowerLeg", Vec3(10, 0, 0)},
                {"RightUpperLeg", Vec3(-22, 0, 2)},
                {"RightLowerLeg", Vec3(80, 0, 0)},
                {"RightFoot", Vec3(10, 0, 0)},
                {"LeftUpperArm", Vec3(6, 0, -8)},
                {"LeftLowerArm", Vec3(-60, 0, 0)},
                {"RightUpperArm", Vec3(-6, 0, 8)},
                {"RightLowerArm", Vec3(-60, 0, 0)}})},
      // Second step: right foot forward, left arm forward.
      {0.30f, Vec3(0, 0.0f, 0.56f),
       With(s, {{"Hips", Vec3(0, -10, 0)},
                {"Spine", Vec3(12, 0, 0)},
                {"Chest", Vec3(4, 10, 0)},
                {"RightUpperLeg", Vec3(-40, 0, 2)},
                {"RightLowerLeg", Vec3(20, 0, 0)},
                {"RightFoot", Vec3(-10, 0, 0)},
                {"LeftUpperLeg", Vec3(30, 0, -2)},
                {"LeftLowerLeg", Vec3(65, 0, 0)},
                {"LeftFoot", Vec3(25, 0, 0)},
                {"LeftUpperArm", Vec3(-35, 0, -8)},
                {"LeftLowerArm", Vec3(-70, 0, 0)},
                {"RightUpperArm", Vec3(35, 0, 8)},
                {"RightLowerArm", Vec3(-55, 0, 0)}})},
      // The long last stride: the left leg reaches for the plant, the right leg draws back.
      {0.40f, Vec3(-0.02f, -0.01f, 0.78f),
       With(s, {{"Hips", Vec3(0, 12, -4)},
                {"Spine", Vec3(10, 0, 8)},
                {"Chest", Vec3(0, -10, 0)},
                {"LeftUpperLeg", Vec3(-45, 0, -2)},
                {"LeftLowerLeg", Vec3(15, 0, 0)},
                {"LeftFoot", Vec3(-15, 0, 0)},
                {"RightUpperLeg", Vec3(35, 0, 4)},
                {"RightLowerLeg", Vec3(70, 0, 0)},
                {"RightFoot", Vec3(25, 0, 0)},
                {"LeftUpperArm", Vec3(-10, 0, -45)},
                {"LeftLowerArm", Vec3(-30, 0, 0)},
                {"RightUpperArm", Vec3(40, 0, 20)},
                {"RightLowerArm", Vec3(-40, 0, 0)}})},
      // Plant: the left foot beside the ball, the kicking leg cocked, the left arm out wide.
      {0.50f, Vec3(-0.05f, -0.06f, 0.95f),
       With(s, {{"Hips", Vec3(0, 18, -6)},
                {"Spine", Vec3(6, 0, 12)},
                {"Chest", Vec3(-4, -14, 0)},
                {"Head", Vec3(8, 0, -6)},
                {"LeftUpperLeg", Vec3(-20, 0, 0)},
                {"LeftLowerLeg", Vec3(30, 0, 0)},
                {"LeftFoot", Vec3(-10, 0, 0)},
                {"RightUpperLeg", Vec3(45, 0, 8)},
                {"RightLowerLeg", Vec3(100, 0, 0)},
                {"RightFoot", Vec3(40, 0, 0)},
                {"LeftUpperArm", Vec3(-25, 0, -75)},
                {"LeftLowerArm", Vec3(-25, 0, 0)},
                {"RightUpperArm", Vec3(35, 0, 30)},
                {"RightLowerArm", Vec3(-30, 0, 0)}})},
      // Strike: the instep meets the ball, head down over it.
      {kStrike, Vec3(-0.05f, -0.08f, 1.0f),
       With(s, {{"Hips", Vec3(0, -8, -4)},
                {"Spine", Vec3(14, 0, 8)},
                {"Chest", Vec3(4, 10, 0)},
                {"Head", Vec3(16, 0, -4)},
                {"LeftUpperLeg", Vec3(-18, 0, 0)},
                {"LeftLowerLeg", Vec3(40, 0, 0)},
                {"LeftFoot", Vec3(-20, 0, 0)},
                {"RightUpperLeg", Vec3(-24, 0, 0)},
                {"RightLowerLeg", Vec3(6, 0, 0)},
                {"RightFoot", Vec3(55, 0, 0)},
                {"LeftUpperArm", Vec3(-10, 0, -70)},
                {"LeftLowerArm", Vec3(-30, 0, 0)},
                {"RightUpperArm", Vec3(25, 0, 25)},
                {"RightLowerArm", Vec3(-35, 0, 0)}})},
      // Follow-through: the leg swings high, the body leans back and rises on the left toes.
      {0.68f, Vec3(-0.03f, 0.0f, 1.06f),
       With(s, {{"Hips", Vec3(0, -18, 0)},
                {"Spine", Vec3(-6, 0, 4)},
                {"Chest", Vec3(-6, 16, 0)},
                {"Head", Vec3(5, 0, 0)},
                {"LeftUpperLeg", Vec3(-5, 0, 0)},
                {"LeftLowerLeg", Vec3(10, 0, 0)},
                {"LeftFoot", Vec3(25, 0, 0)},
                {"RightUpperLeg", Vec3(-80, 0, -5)},
                {"RightLowerLeg", Vec3(10, 0, 0)},
                {"RightFoot", Vec3(35, 0, 0)},
                {"LeftUpperArm", Vec3(-30, 0, -55)},
                {"LeftLowerArm", Vec3(-40, 0, 0)},
                {"RightUpperArm", Vec3(-20, 0, 35)},
                {"RightLowerArm", Vec3(-40, 0, 0)}})},
      {0.80f, Vec3(0, 0.03f, 1.16f),
       With(s, {{"Hips", Vec3(0, -12, 0)},
                {"Spine", Vec3(0, 0, 2)},
                {"Chest", Vec3(0, 10, 0)},
                {"LeftUpperLeg", Vec3(0, 0, -2)},
                {"LeftLowerLeg", Vec3(15, 0, 0)},
                {"LeftFoot", Vec3(20, 0, 0)},
                {"RightUpperLeg", Vec3(-60, 0, 0)},
                {"RightLowerLeg", Vec3(35, 0, 0)},
                {"RightFoot", Vec3(20, 0, 0)},
                {"LeftUpperArm", Vec3(-20, 0, -40)},
                {"LeftLowerArm", Vec3(-45, 0, 0)},
                {"RightUpperArm", Vec3(-10, 0, 25)},
                {"RightLowerArm", Vec3(-45, 0, 0)}})},
      // The kicking foot lands ahead.
      {0.95f, Vec3(0, -0.02f, 1.28f),
       With(s, {{"Hips", Vec3(0, -6, 0)},
                {"Spine", Vec3(8, 0, 0)},
                {"Chest", Vec3(2, 4, 0)},
                {"RightUpperLeg", Vec3(-25, 0, 2)},
                {"RightLowerLeg", Vec3(20, 0, 0)},
                {"RightFoot", Vec3(0, 0, 0)},
                {"LeftUpperLeg", Vec3(15, 0, -2)},
                {"LeftLowerLeg", Vec3(30, 0, 0)},
                {"LeftFoot", Vec3(10, 0, 0)},
                {"LeftUpperArm", Vec3(0, 0, -20)},
                {"LeftLowerArm", Vec3(-40, 0, 0)},
                {"RightUpperArm", Vec3(-5, 0, 15)},
                {"RightLowerArm", Vec3(-40, 0, 0)}})},
      // Recovered, watching the ball fly.
      {1.15f, Vec3(0, -0.01f, 1.34f),
       With(s, {{"Head", Vec3(-10, 0, 0)},
                {"RightUpperLeg", Vec3(-8, 0, 2)},
                {"RightLowerLeg", Vec3(10, 0, 0)},
                {"LeftUpperLeg", Vec3(5, 0, -2)},
                {"LeftLowerLeg", Vec3(12, 0, 0)},
                {"LeftUpperArm", Vec3(0, 0, -10)},
                {"LeftLowerArm", Vec3(-25, 0, 0)},
                {"RightUpperArm", Vec3(0, 0, 10)},
                {"RightLowerArm", Vec3(-25, 0, 0)}})},
      {1.40f, Vec3(0, 0, 1.34f), With(s, {{"Head", Vec3(-12, 0, 0)}, {"Spine", Vec3(2, 0, 0)}})},
  };
  auto clip = MakeClip("faqiu", AnimationWrapMode::Once, keys);
  // A Perfect wind-up slows as the leg draws back, holds the cocked leg in slow motion, and snaps
  // back to full speed for the swing; a Normal kick ignores the speeds.
  clip->AddEvent(0.36f, "OnAnimationSpeedChange", 0.5f);
  clip->AddEvent(0.42f, "OnAnimationSpeedChange", 0.2f);
  clip->AddEvent(0.52f, "OnAnimationSpeedChange", 1.0f);
  clip->AddEvent(kStrike, "OnSwingMethodCalled");
  return clip;
}

std::shared_ptr<AnimationClip> Idle() {
  // Breathing with a slow weight shift from leg to leg and a look around.
  const Pose s = Stance();
  std::vector<Key> keys = {
      {0.0f, Vec3(0), s},
      {0.6f, Vec3(0.018f, -0.008f, 0),
       With(s, {{"Hips", Vec3(0, 0, 2)},
                {"Spine", Vec3(3, 0, -1.5f)},
                {"Chest", Vec3(-1, 0, 0)},
                {"Head", Vec3(-4, 8, 0)},
                {"LeftUpperLeg", Vec3(-5, 0, -3)},
                {"LeftLowerLeg", Vec3(10, 0, 0)},
                {"LeftFoot", Vec3(-3, 0, 0)},
                {"LeftShoulder", Vec3(0, 0, -3)},
                {"RightShoulder", Vec3(0, 0, 3)},
                {"LeftUpperArm", Vec3(-3, 0, -8)},
                {"RightUpperArm", Vec3(5, 0, 7)}})},
      {1.2f, Vec3(0, 0.004f, 0),
       With(s, {{"Chest", Vec3(-2, 0, 0)},
                {"Head", Vec3(-6, 0, 0)},
                {"LeftShoulder", Vec3(0, 0, -2)},
                {"RightShoulder", Vec3(0, 0, 2)}})},
      {1.8f, Vec3(-0.018f, -0.008f, 0),
       With(s, {{"Hips", Vec3(0, 0, -2)},
                {"Spine", Vec3(3, 0, 1.5f)},
                {"Chest", Vec3(-1, 0, 0)},
                {"Head", Vec3(-3, -8, 0)},
                {"RightUpperLeg", Vec3(-5, 0, 3)},
                {"RightLowerLeg", Vec3(10, 0, 0)},
                {"RightFoot", Vec3(-3, 0, 0)},
                {"LeftUpperArm", Vec3(5, 0, -7)},
                {"RightUpperArm", Vec3(-3, 0, 8)}})},
      {2.4f, Vec3(0), s},
  };
  auto clip = MakeClip("Idle", AnimationWrapMode::Loop, keys);
  clip->AddEvent(2.4f, "RandomNextIdel");
  return clip;
}

Pose Dip(const Pose& s, float bend) {
  return With(s, {{"Spine", Vec3(8, 0, 0)},
                  {"LeftUpperLeg", Vec3(-bend * 0.5f, 0, -2)},
                  {"RightUpperLeg", Vec3(-bend * 0.5f, 0, 2)},
                  {"LeftLowerLeg", Vec3(bend, 0, 0)},
                  {"RightLowerLeg", Vec3(bend, 0, 0)},
                  {"LeftFoot", Vec3(-bend * 0.5f, 0, 0)},
                  {"RightFoot", Vec3(-bend * 0.5f, 0, 0)},
                  {"LeftUpperArm", Vec3(-12, 0, -10)},
                  {"RightUpperArm", Vec3(-12, 0, 10)},
                  {"LeftLowerArm", Vec3(-55, 0, 0)},
                  {"RightLowerArm", Vec3(-55, 0, 0)}});
}

Pose Rise(const Pose& s, float side) {
  return With(s, {{"Hips", Vec3(0, 0, 3 * side)},
                  {"Spine", Vec3(2, 0, -2 * side)},
                  {"LeftFoot", Vec3(22, 0, 0)},
                  {"RightFoot", Vec3(22, 0, 0)},
                  {"LeftToes", Vec3(-22, 0, 0)},
                  {"RightToes", Vec3(-22, 0, 0)},
                  {"LeftUpperArm", Vec3(4, 0, -12)},
                  {"RightUpperArm", Vec3(4, 0, 12)},
                  {"LeftLowerArm", Vec3(-40, 0, 0)},
                  {"RightLowerArm", Vec3(-40, 0, 0)},
                  {"LeftShoulder", Vec3(0, 0, -4)},
                  {"RightShoulder", Vec3(0, 0, 4)}});
}

std::shared_ptr<AnimationClip> Idle2() {
  // Bouncing on the toes, loosening up, with the weight going from side to side.
  const Pose s = Stance();
  std::vector<Key> keys = {
      {0.0f, Vec3(0), s},
      {0.2f, Vec3(0, -0.05f, 0), Dip(s, 30)},
      {0.4f, Vec3(0.02f, 0.035f, 0), Rise(s, 1)},
      {0.6f, Vec3(0, -0.05f, 0), Dip(s, 30)},
      {0.8f, Vec3(-0.02f, 0.035f, 0), Rise(s, -1)},
      {1.0f, Vec3(0, -0.05f, 0), Dip(s, 30)},
      {1.2f, Vec3(0.02f, 0.035f, 0), Rise(s, 1)},
      {1.4f, Vec3(0, -0.05f, 0), Dip(s, 30)},
      {1.6f, Vec3(-0.02f, 0.035f, 0), Rise(s, -1)},
      {1.9f, Vec3(0), s},
  };
  auto clip = MakeClip("Idle2", AnimationWrapMode::Loop, keys);
  clip->AddEvent(1.9f, "RandomNextIdel");
  return clip;
}

Pose KneeUp(const Pose& s, bool right, float lift) {
  const std::string leg = right ? "Right" : "Left";
  Pose p = With(s, {{"Spine", Vec3(-3, 0, right ? 3.0f : -3.0f)},
                    {"Head", Vec3(14, 0, 0)},
                    {"LeftUpperArm", Vec3(-8, 0, -28)},
                    {"RightUpperArm", Vec3(-8, 0, 28)},
                    {"LeftLowerArm", Vec3(-45, 0, 0)},
                    {"RightLowerArm", Vec3(-45, 0, 0)}});
  p[leg + "UpperLeg"] = Vec3(-lift, 0, 0);
  p[leg + "LowerLeg"] = Vec3(lift * 0.95f, 0, 0);
  p[leg + "Foot"] = Vec3(5, 0, 0);
  return p;
}

std::shared_ptr<AnimationClip> Idle3() {
  // Keepy-uppy: the right knee, the right knee again, then the left, eyes on the ball.
  const Pose s = Stance();
  const Pose watch = With(s, {{"Head", Vec3(12, 0, 0)}, {"Spine", Vec3(6, 0, 0)}});
  std::vector<Key> keys = {
      {0.0f, Vec3(0), s},
      {0.3f, Vec3(-0.03f, 0.01f, 0), KneeUp(s, true, 70)},
      {0.6f, Vec3(0, -0.01f, 0), watch},
      {0.9f, Vec3(-0.03f, 0.01f, 0), KneeUp(s, true, 78)},
      {1.2f, Vec3(0, -0.01f, 0), watch},
      {1.5f, Vec3(0.03f, 0.01f, 0), KneeUp(s, false, 72)},
      {1.85f, Vec3(0, -0.01f, 0), watch},
      {2.4f, Vec3(0), s},
  };
  auto clip = MakeClip("Idle3", AnimationWrapMode::Loop, keys);
  clip->AddEvent(2.4f, "RandomNextIdel");
  return clip;
}

std::shared_ptr<AnimationClip> Idle13() {
  // The clown's waddle: big hip rolls from side to side, flapping arms, a tilting head, a hop.
  const Pose s = Stance();
  auto lean = [&](float side) {
    return With(s, {{"Hips", Vec3(0, 10 * side, 7 * side)},
                    {"Spine", Vec3(2, 0, -9 * side)},
                    {"Head", Vec3(-4, 10 * side, 16 * side)},
                    {"LeftUpperArm", Vec3(-10, 0, side > 0 ? -75.0f : -20.0f)},
                    {"RightUpperArm", Vec3(-10, 0, side > 0 ? 20.0f : 75.0f)},
                    {"LeftLowerArm", Vec3(-20, 0, 0)},
                    {"RightLowerArm", Vec3(-20, 0, 0)},
                    {"LeftHand", Vec3(0, 0, side > 0 ? -30.0f : 0.0f)},
                    {"RightHand", Vec3(0, 0, side > 0 ? 0.0f : 30.0f)},
                    {"LeftUpperLeg", Vec3(-4, 0, -10 * side - 2)},
                    {"RightUpperLeg", Vec3(-4, 0, -10 * side + 2)},
                    {"LeftLowerLeg", Vec3(side > 0 ? 20.0f : 4.0f, 0, 0)},
                    {"RightLowerLeg", Vec3(side > 0 ? 4.0f : 20.0f, 0, 0)}});
  };
  const Pose hop = With(s, {{"LeftUpperArm", Vec3(-150, 0, -20)},
                            {"RightUpperArm", Vec3(-150, 0, 20)},
                            {"LeftLowerArm", Vec3(-10, 0, 0)},
                            {"RightLowerArm", Vec3(-10, 0, 0)},
                            {"LeftFoot", Vec3(25, 0, 0)},
                            {"RightFoot", Vec3(25, 0, 0)},
                            {"Head", Vec3(-10, 0, 0)}});
  std::vector<Key> keys = {
      {0.0f, Vec3(0), s},
      {0.4f, Vec3(0.05f, -0.02f, 0), lean(1)},
      {0.8f, Vec3(-0.05f, -0.02f, 0), lean(-1)},
      {1.2f, Vec3(0.05f, -0.02f, 0), lean(1)},
      {1.6f, Vec3(-0.05f, -0.02f, 0), lean(-1)},
      {1.85f, Vec3(0, -0.08f, 0), Dip(s, 40)},
      {2.05f, Vec3(0, 0.16f, 0), hop},
      {2.3f, Vec3(0, -0.06f, 0), Dip(s, 34)},
      {2.6f, Vec3(0), s},
  };
  auto clip = MakeClip("Idle13", AnimationWrapMode::Loop, keys);
  clip->AddEvent(2.6f, "RandomNextIdel");
  return clip;
}

std::shared_ptr<AnimationClip> Idle10() {
  // Celebration: crouch, jump with both fists punching the sky, land, one more punch.
  const Pose s = Stance();
  const Pose crouch = With(Dip(s, 60), {{"LeftUpperArm", Vec3(35, 0, -10)},
                                        {"RightUpperArm", Vec3(35, 0, 10)},
                                        {"LeftLowerArm", Vec3(-30, 0, 0)},
                                        {"RightLowerArm", Vec3(-30, 0, 0)},
                                        {"Spine", Vec3(18, 0, 0)}});
  const Pose up = With(s, {{"LeftUpperArm", Vec3(-165, 0, -18)},
                           {"RightUpperArm", Vec3(-165, 0, 18)},
                           {"LeftLowerArm", Vec3(-10, 0, 0)},
                           {"RightLowerArm", Vec3(-10, 0, 0)},
                           {"Spine", Vec3(-8, 0, 0)},
                           {"Chest", Vec3(-6, 0, 0)},
                           {"Head", Vec3(-18, 0, 0)},
                           {"LeftFoot", Vec3(35, 0, 0)},
                           {"RightFoot", Vec3(35, 0, 0)}});
  const Pose tuck = With(up, {{"LeftUpperLeg", Vec3(-35, 0, -4)},
                              {"RightUpperLeg", Vec3(-20, 0, 4)},
                              {"LeftLowerLeg", Vec3(60, 0, 0)},
                              {"RightLowerLeg", Vec3(45, 0, 0)}});
  const Pose land = With(Dip(s, 45), {{"LeftUpperArm", Vec3(-120, 0, -30)}, {"RightUpperArm", Vec3(-120, 0, 30)}});
  const Pose punch = With(s, {{"RightUpperArm", Vec3(-170, 0, 10)},
                              {"RightLowerArm", Vec3(-5, 0, 0)},
                              {"LeftUpperArm", Vec3(-30, 0, -20)},
                              {"LeftLowerArm", Vec3(-110, 0, 0)},
                              {"Chest", Vec3(-4, 8, 0)},
                              {"Head", Vec3(-15, 0, 0)}});
  std::vector<Key> keys = {
      {0.0f, Vec3(0), s},
      {0.25f, Vec3(0, -0.14f, 0), crouch},
      {0.45f, Vec3(0, 0.22f, 0), up},
      {0.62f, Vec3(0, 0.3f, 0), tuck},
      {0.85f, Vec3(0, -0.1f, 0), land},
      {1.1f, Vec3(0, 0.02f, 0), punch},
      {1.35f, Vec3(0, 0, 0), With(punch, {{"RightUpperArm", Vec3(-150, 0, 10)}})},
      {1.7f, Vec3(0), s},
  };
  auto clip = MakeClip("Idle10", AnimationWrapMode::Loop, keys);
  clip->AddEvent(1.7f, "RandomNextIdel");
  return clip;
}

std::shared_ptr<AnimationClip> Idle11() {
  // Celebration: fist pumps with the right arm and a knee lift on each.
  const Pose s = Stance();
  auto pumpUp = [&](float knee) {
    return With(s, {{"RightUpperArm", Vec3(-168, 0, 12)},
                    {"RightLowerArm", Vec3(-8, 0, 0)},
                    {"LeftUpperArm", Vec3(5, 0, -15)},
                    {"LeftLowerArm", Vec3(-60, 0, 0)},
                    {"LeftUpperLeg", Vec3(-knee, 0, -2)},
                    {"LeftLowerLeg", Vec3(knee * 1.1f, 0, 0)},
                    {"Spine", Vec3(-6, 0, 2)},
                    {"Head", Vec3(-16, 0, 0)}});
  };
  const Pose pumpDown = With(s, {{"RightUpperArm", Vec3(-70, 0, 20)},
                                 {"RightLowerArm", Vec3(-110, 0, 0)},
                                 {"LeftUpperArm", Vec3(10, 0, -12)},
                                 {"LeftLowerArm", Vec3(-50, 0, 0)},
                                 {"Spine", Vec3(14, 0, 0)},
                                 {"Head", Vec3(4, 0, 0)},
                                 {"LeftUpperLeg", Vec3(-12, 0, -2)},
                                 {"RightUpperLeg", Vec3(-12, 0, 2)},
                                 {"LeftLowerLeg", Vec3(24, 0, 0)},
                                 {"RightLowerLeg", Vec3(24, 0, 0)},
                                 {"LeftFoot", Vec3(-12, 0, 0)},
                                 {"RightFoot", Vec3(-12, 0, 0)}});
  std::vector<Key> keys = {
      {0.0f, Vec3(0), s},
      {0.3f, Vec3(0, 0.04f, 0), pumpUp(50)},
      {0.55f, Vec3(0, -0.05f, 0), pumpDown},
      {0.8f, Vec3(0, 0.04f, 0), pumpUp(55)},
      {1.05f, Vec3(0, -0.05f, 0), pumpDown},
      {1.35f, Vec3(0, 0.12f, 0), With(pumpUp(65), {{"LeftUpperArm", Vec3(-150, 0, -20)}})},
      {1.8f, Vec3(0), s},
  };
  auto clip = MakeClip("Idle11", AnimationWrapMode::Loop, keys);
  clip->AddEvent(1.8f, "RandomNextIdel");
  return clip;
}

std::shared_ptr<AnimationClip> Idle12() {
  // Showcase: hands on hips, turning one way and the other to show off the kit, chest out.
  const Pose s = Stance();
  auto proud = [&](float turn) {
    return With(s, {{"Hips", Vec3(0, turn, 0)},
                    {"Spine", Vec3(-3, 0, 0)},
                    {"Chest", Vec3(-6, turn * 0.2f, 0)},
                    {"Head", Vec3(-8, -turn * 0.7f, 0)},
                    // Elbows out, forearms folded in so the fists rest on the hips.
                    {"LeftUpperArm", Vec3(12, 0, -50)},
                    {"RightUpperArm", Vec3(12, 0, 50)},
                    {"LeftLowerArm", Vec3(0, 0, 100)},
                    {"RightLowerArm", Vec3(0, 0, -100)},
                    {"LeftUpperLeg", Vec3(-2, 0, -6)},
                    {"RightUpperLeg", Vec3(-2, 0, 6)}});
  };
  std::vector<Key> keys = {
      {0.0f, Vec3(0), s},
      {0.5f, Vec3(0, 0.01f, 0), proud(0)},
      {1.1f, Vec3(0, 0.01f, 0), proud(40)},
      {1.7f, Vec3(0, 0.01f, 0), proud(-40)},
      {2.3f, Vec3(0, 0.01f, 0), proud(0)},
      {2.8f, Vec3(0), s},
  };
  auto clip = MakeClip("Idle12", AnimationWrapMode::Loop, keys);
  clip->AddEvent(2.8f, "RandomNextIdel");
  return clip;
}

}  // namespace

float KickerStrikeTime() {
  return kStrike;
}

const std::vector<std::shared_ptr<const AnimationClip>>& KickerClips() {
  static const std::vector<std::shared_ptr<const AnimationClip>> clips = {Kick(),   Idle(),   Idle2(),  Idle3(),
                                                                          Idle13(), Idle10(), Idle11(), Idle12()};
  return clips;
}

}  // namespace content
