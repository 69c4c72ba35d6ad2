// The kicker's skeleton: a stylised footballer about 1.75 m tall.
#include <unordered_map>

#include "content/characters/Kicker.h"

namespace content {

using engine::BoneDef;
using engine::Vec3;

// Positions are relative to the parent bone. Parents must come before their children, because
// KickerRestMatrix looks each parent up as it goes, and the hips must stay first, because the
// clips put their position track on the first bone. Down a leg the heights add up to 0.93 - 0.05 -
// 0.41 - 0.4 = 0.07 at the foot and 0.02 at the toes.
const std::vector<BoneDef>& KickerBones() {
  static const std::vector<BoneDef> bones = [] {
    std::vector<BoneDef> b = {
        {"Hips", "", Vec3(0, 0.93f, 0)},       {"Spine", "Hips", Vec3(0, 0.12f, 0)},
        {"Chest", "Spine", Vec3(0, 0.17f, 0)}, {"Neck", "Chest", Vec3(0, 0.23f, 0)},
        {"Head", "Neck", Vec3(0, 0.08f, 0)},
    };
    // Left is -x: the world is left-handed with +x to the right of a character facing +z.
    for (int side = 0; side < 2; ++side) {
      const float s = side == 0 ? -1.0f : 1.0f;
      const std::string p = side == 0 ? "Left" : "Right";
      b.push_back({p + "Shoulder", "Chest", Vec3(0.07f * s, 0.17f, 0)});
      b.push_back({p + "UpperArm", p + "Shoulder", Vec3(0.13f * s, -0.01f, 0)});
      b.push_back({p + "LowerArm", p + "UpperArm", Vec3(0, -0.27f, 0)});
      b.push_back({p + "Hand", p + "LowerArm", Vec3(0, -0.25f, 0)});
    }
    for (int side = 0; side < 2; ++side) {
      const float s = side == 0 ? -1.0f : 1.0f;
      const std::string p = side == 0 ? "Left" : "Right";
      b.push_back({p + "UpperLeg", "Hips", Vec3(0.1f * s, -0.05f, 0)});
      b.push_back({p + "LowerLeg", p + "UpperLeg", Vec3(0, -0.41f, 0)});
      b.push_back({p + "Foot", p + "LowerLeg", Vec3(0, -0.4f, 0)});
      b.push_back({p + "Toes", p + "Foot", Vec3(0, -0.05f, 0.12f)});
    }
    return b;
  }();
  return bones;
}

// The matrices are worked out once, at the first call.
engine::Mat4 KickerRestMatrix(const std::string& bone) {
  static const std::unordered_map<std::string, engine::Mat4> rest = [] {
    std::unordered_map<std::string, engine::Mat4> out;
    for (const BoneDef& b : KickerBones()) {
      // `at` throws if a parent is listed after its child.
      const engine::Mat4 parent = b.parent.empty() ? engine::Mat4(1.0f) : out.at(b.parent);
      out[b.name] = parent * engine::math::TRS(b.localPosition, engine::math::Euler(b.localEulerDegrees), Vec3(1.0f));
    }
    return out;
  }();
  auto it = rest.find(bone);
  // An unknown bone name gives the identity, the same as the character's root, with no message.
  return it == rest.end() ? engine::Mat4(1.0f) : it->second;
}

}  // namespace content
