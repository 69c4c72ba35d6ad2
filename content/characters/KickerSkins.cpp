// The eight skins of the kicker, each a skinned low-poly body on the shared skeleton plus its own
// extra skinned parts (hair, hats, mascot heads) as children with their own bone lists.
#include <functional>
#include <map>

#include "content/characters/Kicker.h"
#include "content/characters/SkinMesh.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RuntimeState.h"
#include "game/character/BoneSave.h"

namespace content {

namespace {

using engine::Color;
using engine::Mat4;
using engine::MeshBuilder;
using engine::Vec3;

// What tells one footballer from another.
struct Look {
  // The defaults make a complete red kit, so a skin sets only what differs.
  Color skin = Color::Hex(0xF2C7A5);
  Color shirt = Color::Hex(0xE84A4A);
  Color sleeve = Color::Hex(0xE84A4A);  // upper sleeves (and the forearms when longSleeves)
  Color trim = Color::Hex(0xF4F4F4);    // collar and sleeve cuffs
  Color shorts = Color::Hex(0xF4F4F4);
  Color socks = Color::Hex(0xE84A4A);
  Color boots = Color::Hex(0x1D2939);
  Color hands;         // gloves or paws; the skin colour when unset
  // Scales widths and depths, while the lengths of torso and limbs stay those of the skeleton.
  // Only the hands grow in all directions.
  float build = 1.0f;  // torso and limb thickness
  float footSize = 1.0f;
  bool longSleeves = false;
  bool longPants = false;
  bool bodyHead = true;  // a head on the body mesh (mascots wear a separate big head)
  // `hands` is ignored unless this is set too.
  bool hands_set = false;
  // 0 is a real shirt number, so "none" has to be negative.
  int number = -1;  // shirt number on the back (-1: none)
  Color numberColor = Color::Hex(0xF4F4F4);
};

// A shirt number in seven-segment strokes, on the back of the chest.
void AddNumber(SkinMesh& m, int number, Color color, float build) {
  //  segments: 0 top, 1 top right, 2 bottom right, 3 bottom, 4 bottom left, 5 top left, 6 middle
  static const int kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const std::string text = std::to_string(number);
  const float w = 0.065f, h = 0.11f, t = 0.016f, gap = 0.03f;
  // The back is at negative z. The depth follows `build` so the strokes keep to the surface of a
  // thicker torso: -0.126 at 1, about -0.152 at 1.22.
  const float z = -(0.12f * build + 0.006f);
  // Width of all digits with their gaps, used to centre the number. For "11" it is 2 * 0.065 +
  // 0.03 = 0.16, which puts the digit centres at -0.0475 and 0.0475.
  const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
  for (size_t i = 0; i < text.size(); ++i) {
    // Works for digits only. A minus sign would index outside the table, so AddBody calls this
    // just for numbers from 0 up.
    const int bits = kDigits[text[i] - '0'];
    // Seen from behind, +x is on the viewer's right, as for the character.
    const float cx = -total * 0.5f + w * 0.5f + static_cast<float>(i) * (w + gap);
    const float cy = 0.09f;
    const struct {
      Vec3 at, size;
    } seg[7] = {{{cx, cy + h / 2, z}, {w, t, 0.01f}},              // top
                {{cx + w / 2, cy + h / 4, z}, {t, h / 2, 0.01f}},  // top right
                {{cx + w / 2, cy - h / 4, z}, {t, h / 2, 0.01f}},  // bottom right
                {{cx, cy - h / 2, z}, {w, t, 0.01f}},              // bottom
                {{cx - w / 2, cy - h / 4, z}, {t, h / 2, 0.01f}},  // bottom left
                {{cx - w / 2, cy + h / 4, z}, {t, h / 2, 0.01f}},  // top left
                {{cx, cy, z}, {w, t, 0.01f}}};                     // middle
    // Bit k switches stroke k, so the order of `seg` must stay that of the bits.
    for (int k = 0; k < 7; ++k)
      if (bits & (1 << k)) m.Add(*MeshBuilder::Box(seg[k].size), "Chest", At(seg[k].at), color);
  }
}

// Parts of the body mesh.
void AddBody(SkinMesh& m, const Look& look) {
  // Every shape is placed in the space of the bone it is named for. Add ties a shape to one bone,
  // while AddLimb also names the neighbours it bends with, or an empty string where there is none.
  // `Look` changes colours and thickness but never the bones, so all skins fit the same clips.
  const float b = look.build;
  const Color hand = look.hands_set ? look.hands : look.skin;
  // Pelvis and torso: tapered, overlapping shapes blended at the waist and the ribs, so the body
  // bends in one piece and the shirt hangs over the shorts.
  const Vec3 flat(b, 1.0f, 0.68f * b);
  m.AddLimb(*MeshBuilder::Cylinder(0.15f, 0.158f, 0.2f, 10), "Hips", "", "", At(Vec3(0, -0.03f, 0), Vec3(0), flat),
            look.shorts);
  // Reaches from 0.045 to 0.295 above the hips, while the pelvis shape ends at 0.07. That overlap
  // of 0.025 keeps the waist closed when the spine bends.
  m.AddLimb(*MeshBuilder::Cylinder(0.162f, 0.152f, 0.25f, 10), "Spine", "Hips", "Chest",
            At(Vec3(0, 0.05f, 0), Vec3(0), flat), look.shirt, 0.08f);
  m.AddLimb(*MeshBuilder::Cylinder(0.158f, 0.19f, 0.2f, 10), "Chest", "Spine", "", At(Vec3(0, 0.07f, 0), Vec3(0), flat),
            look.shirt, 0.08f);
  // A sphere squashed to 0.42 of its height rounds off the flat top of the chest cylinder.
  m.Add(*MeshBuilder::Sphere(0.19f, 10, 6), "Chest", At(Vec3(0, 0.165f, 0), Vec3(0), Vec3(b, 0.42f, 0.68f * b)),
        look.shirt);
  // Collar and neck do not follow `build`, so they fit the same head on every skin.
  m.Add(*MeshBuilder::Cylinder(0.07f, 0.065f, 0.04f, 10), "Chest", At(Vec3(0, 0.235f, 0)), look.trim);  // collar
  m.AddLimb(*MeshBuilder::Cylinder(0.052f, 0.048f, 0.11f, 8), "Neck", "Chest", "Head", At(Vec3(0, 0.04f, 0)), look.skin,
            0.04f);
  // Both sides use the same shapes; `s` mirrors the sideways offset, and `p` picks the bones.
  for (int side = 0; side < 2; ++side) {
    const std::string p = side == 0 ? "Left" : "Right";
    const float s = side == 0 ? -1.0f : 1.0f;
    // Shoulder, sleeve and arm.
    m.Add(*MeshBuilder::Sphere(0.07f * b, 8, 6), p + "Shoulder", At(Vec3(0.12f * s, -0.015f, 0)), look.sleeve);
    // The sleeve is thicker than the arm below it, 0.058 against 0.048, so it lies outside where
    // the two overlap.
    m.AddLimb(*MeshBuilder::Capsule(0.058f * b, 0.19f, 8, 2), p + "UpperArm", p + "Shoulder", p + "LowerArm",
              At(Vec3(0, -0.07f, 0)), look.sleeve);
    // With long sleeves the cuff takes the sleeve's colour and no longer stands out as a band.
    m.Add(*MeshBuilder::Cylinder(0.061f * b, 0.061f * b, 0.025f, 8), p + "UpperArm", At(Vec3(0, -0.16f, 0)),
          look.longSleeves ? look.sleeve : look.trim);
    m.AddLimb(*MeshBuilder::Capsule(0.048f * b, 0.26f, 8, 2), p + "UpperArm", p + "Shoulder", p + "LowerArm",
              At(Vec3(0, -0.14f, 0)), look.longSleeves ? look.sleeve : look.skin);
    m.AddLimb(*MeshBuilder::Capsule(0.043f * b, 0.26f, 8, 2), p + "LowerArm", p + "UpperArm", p + "Hand",
              At(Vec3(0, -0.125f, 0)), look.longSleeves ? look.sleeve : look.skin);
    m.Add(*MeshBuilder::RoundedBox(Vec3(0.075f, 0.1f, 0.055f) * b, 0.022f), p + "Hand", At(Vec3(0, -0.05f, 0.005f)),
          hand);
    // Shorts leg, thigh, sock and boot.
    m.AddLimb(*MeshBuilder::Capsule(0.085f * b, 0.24f, 8, 2), p + "UpperLeg", "Hips", p + "LowerLeg",
              At(Vec3(0, -0.08f, 0)), look.shorts, 0.06f);
    // Long trousers add no shapes: the thigh and the lower leg take the colour of the shorts
    // instead of skin and socks.
    m.AddLimb(*MeshBuilder::Capsule(0.068f * b, 0.44f, 8, 2), p + "UpperLeg", "Hips", p + "LowerLeg",
              At(Vec3(0, -0.2f, 0)), look.longPants ? look.shorts : look.skin, 0.06f);
    m.AddLimb(*MeshBuilder::Capsule(0.058f * b, 0.4f, 8, 2), p + "LowerLeg", p + "UpperLeg", p + "Foot",
              At(Vec3(0, -0.19f, 0)), look.longPants ? look.shorts : look.socks, 0.06f);
    // The band at the top of the sock makes no sense on trousers, so it is left out there.
    if (!look.longPants)
      m.Add(*MeshBuilder::Cylinder(0.062f * b, 0.062f * b, 0.03f, 8), p + "LowerLeg", At(Vec3(0, -0.04f, 0)),
            look.trim);
    // Stretches the boot in length only and moves its centre forward with it, so it grows more at
    // the toe than at the heel. At 1 the foot box runs from -0.065 to 0.125, at 1.45 from about
    // -0.094 to 0.181.
    const float f = look.footSize;
    m.Add(*MeshBuilder::RoundedBox(Vec3(0.1f, 0.09f, 0.19f * f), 0.03f), p + "Foot", At(Vec3(0, -0.025f, 0.03f * f)),
          look.boots);
    // The front of the boot hangs on the toe bone and bends separately from the rest. The bone
    // itself does not move with `footSize`.
    m.Add(*MeshBuilder::RoundedBox(Vec3(0.095f, 0.06f, 0.09f * f), 0.025f), p + "Toes", At(Vec3(0, 0.01f, 0.035f * f)),
          look.boots);
  }
  if (look.number >= 0) AddNumber(m, look.number, look.numberColor, b);
  // The rest is the head and face only. Anything meant for every skin, mascots included, must go
  // above this line.
  if (!look.bodyHead) return;
  // Head with a face: eyes, brows, nose and ears.
  m.Add(*MeshBuilder::RoundedBox(Vec3(0.23f, 0.26f, 0.24f), 0.09f, 3), "Head", At(Vec3(0, 0.13f, 0.005f)), look.skin);
  // Mirrors eyes, brows and ears. The brows also turn by `8 * s`, so they tilt in opposite
  // directions.
  for (float s : {-1.0f, 1.0f}) {
    m.Add(*MeshBuilder::Sphere(0.018f, 6, 4), "Head", At(Vec3(0.05f * s, 0.14f, 0.11f)), Color::Hex(0x1D2939));
    m.Add(*MeshBuilder::Box(Vec3(0.045f, 0.012f, 0.01f)), "Head",
          At(Vec3(0.05f * s, 0.172f, 0.117f), Vec3(0, 0, 8 * s)), Color::Hex(0x3B2A20));
    m.Add(*MeshBuilder::Sphere(0.03f, 6, 4), "Head", At(Vec3(0.112f * s, 0.125f, 0.0f), Vec3(0), Vec3(0.5f, 1, 1)),
          look.skin);
  }
  // Slightly darker than the face, or a nose of the same colour would hardly show.
  m.Add(*MeshBuilder::RoundedBox(Vec3(0.03f, 0.05f, 0.03f), 0.01f), "Head", At(Vec3(0, 0.11f, 0.125f)),
        look.skin * Color::Gray(0.95f));
  m.Add(*MeshBuilder::Box(Vec3(0.055f, 0.01f, 0.01f)), "Head", At(Vec3(0, 0.06f, 0.116f)), Color::Hex(0xA0524A));
}

// A separate skinned part (hair, hat, mascot head): a child of the skin with its own bone list.
using PartBuilder = std::function<void(SkinMesh&)>;

// The material every skin of one runtime shares (materials are the world's, changed by it).
struct KickerMaterialStatics {
  // Empty until SkinMaterial is first called in this runtime.
  std::shared_ptr<engine::Material> material;
};

// One material can serve every skin because the colours are in the vertices of the meshes, not in
// the material.
std::shared_ptr<engine::Material> SkinMaterial() {
  // Must be a reference: the new material is stored through it, and a copy would make another
  // material at every call.
  std::shared_ptr<engine::Material>& material = engine::RuntimeState<KickerMaterialStatics>().material;
  if (!material) {
    material = engine::Material::Create("Lit/VertexColor");
    material->name = "Kicker";
  }
  return material;
}

// The two belong together: the bone names are those gathered by the SkinMesh that built the mesh,
// in its order. Reordering the list alone would tie vertices to the wrong bones.
struct BuiltPart {
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<std::string> bones;
};

// The braces evaluate from left to right, so the mesh is built before the bone names are read.
BuiltPart MakePart(const std::string& name, const std::function<void(SkinMesh&)>& build) {
  SkinMesh m(name);
  build(m);
  return {m.Build(), m.BoneNames()};
}

// Puts a built part on an object. The renderer gets its mesh and material here but no bone
// transforms; BoneSave keeps the names so that they can be matched to a skeleton later.
engine::GameObject* Attach(engine::GameObject* object, const BuiltPart& part) {
  auto* save = object->AddComponent<BoneSave>();
  save->list = part.bones;
  auto* renderer = object->AddComponent<engine::SkinnedMeshRenderer>();
  renderer->SetMesh(part.mesh);
  renderer->SetSharedMaterial(SkinMaterial());
  return object;
}

// ---- hair and headgear ----

void ShortHair(SkinMesh& m, Color hair) {
  // A flattened cap of hair, tilted back. Its half-width of 0.128 clears the head's 0.115, so it
  // shows at the sides too.
  m.Add(*MeshBuilder::Sphere(0.128f, 10, 6), "Head", At(Vec3(0, 0.18f, -0.008f), Vec3(-8, 0, 0), Vec3(1, 0.72f, 1.04f)),
        hair);
  // The fringe, tipped to follow the forehead.
  m.Add(*MeshBuilder::RoundedBox(Vec3(0.2f, 0.05f, 0.06f), 0.02f), "Head", At(Vec3(0, 0.225f, 0.09f), Vec3(-20, 0, 0)),
        hair);
}

// Builds on the short hair and adds the knot, the hanging tail and the tie, all moving stiffly
// with the head bone.
void Ponytail(SkinMesh& m, Color hair) {
  ShortHair(m, hair);
  m.Add(*MeshBuilder::Sphere(0.04f, 8, 5), "Head", At(Vec3(0, 0.19f, -0.13f)), hair);
  m.Add(*MeshBuilder::Capsule(0.04f, 0.26f, 8, 2), "Head", At(Vec3(0, 0.05f, -0.17f), Vec3(-10, 0, 0)), hair);
  m.Add(*MeshBuilder::Sphere(0.018f, 6, 4), "Head", At(Vec3(0, 0.2f, -0.1f)), Color::Hex(0xFF5FA2));  // hair tie
}

void Cap(SkinMesh& m, Color cap, Color hair) {
  // A bob of hair framing the face below the cap, a short ponytail out of the back, the crown of
  // the cap and its brim.
  m.Add(*MeshBuilder::Sphere(0.128f, 10, 6), "Head", At(Vec3(0, 0.14f, -0.025f), Vec3(0), Vec3(1.04f, 0.95f, 1.0f)),
        hair);
  for (float s : {-1.0f, 1.0f})
    m.Add(*MeshBuilder::Capsule(0.036f, 0.17f, 8, 2), "Head", At(Vec3(0.1f * s, 0.1f, 0.03f), Vec3(0, 0, 6 * s)), hair);
  m.Add(*MeshBuilder::Capsule(0.035f, 0.16f, 8, 2), "Head", At(Vec3(0, 0.12f, -0.16f), Vec3(-25, 0, 0)), hair);
  // Slightly wider than the hair beneath, 0.136 against about 0.133, so the hair does not show
  // through the crown. Its top is at 0.2 + 0.136 * 0.66, about 0.29, which is where the button
  // sits.
  m.Add(*MeshBuilder::Sphere(0.136f, 12, 6), "Head", At(Vec3(0, 0.2f, 0), Vec3(0), Vec3(1, 0.66f, 1)), cap);
  // The brim is the cap's colour darkened to 0.8, so the edge reads against the crown.
  m.Add(*MeshBuilder::Cylinder(0.115f, 0.115f, 0.014f, 12), "Head",
        At(Vec3(0, 0.2f, 0.15f), Vec3(12, 0, 0), Vec3(1, 1, 0.75f)), cap * Color::Gray(0.8f));
  m.Add(*MeshBuilder::Sphere(0.018f, 6, 4), "Head", At(Vec3(0, 0.29f, 0)), Color::White());
  m.Add(*MeshBuilder::Box(Vec3(0.06f, 0.04f, 0.01f)), "Head", At(Vec3(0, 0.23f, 0.128f), Vec3(-20, 0, 0)),
        Color::White());
}

// Sized to go over the ninja's hood: a radius of 0.126 against the hood's half-width of 0.118.
void Headband(SkinMesh& m) {
  const Color red = Color::Hex(0xD62828);
  m.Add(*MeshBuilder::Cylinder(0.126f, 0.126f, 0.045f, 12), "Head", At(Vec3(0, 0.19f, 0.0f), Vec3(-6, 0, 0)), red);
  // Two tails fluttering from the knot at the back.
  m.Add(*MeshBuilder::Box(Vec3(0.03f, 0.16f, 0.01f)), "Head", At(Vec3(-0.03f, 0.12f, -0.14f), Vec3(25, 0, 20)), red);
  // Length and angles differ a little from the first tail, so the pair does not look mirrored.
  m.Add(*MeshBuilder::Box(Vec3(0.03f, 0.14f, 0.01f)), "Head", At(Vec3(0.03f, 0.12f, -0.14f), Vec3(30, 0, -25)), red);
}

void NinjaHood(SkinMesh& m) {
  // The hood is part of the body head's look: a dark wrap with an eye slit of skin.
  const Color black = Color::Hex(0x23232B);
  m.Add(*MeshBuilder::RoundedBox(Vec3(0.236f, 0.265f, 0.244f), 0.09f, 3), "Head", At(Vec3(0, 0.13f, 0.0f)), black);
  // The slit's front is at 0.128, just ahead of the hood's at 0.122, and the eyes below reach
  // 0.147. Moving the hood forward means moving both.
  m.Add(*MeshBuilder::Box(Vec3(0.17f, 0.05f, 0.02f)), "Head", At(Vec3(0, 0.14f, 0.118f)), Color::Hex(0xE9B98F));
  for (float s : {-1.0f, 1.0f})
    m.Add(*MeshBuilder::Sphere(0.017f, 6, 4), "Head", At(Vec3(0.05f * s, 0.142f, 0.13f)), Color::Hex(0x111111));
}

void RainbowHair(SkinMesh& m) {
  // The loop below takes one colour per puff, so the list must have at least six.
  const Color colours[] = {Color::Hex(0xE84A4A), Color::Hex(0xFF8A1F), Color::Hex(0xFFC93C),
                           Color::Hex(0x38C95A), Color::Hex(0x3E9BFF), Color::Hex(0x8E5BE8)};
  // Big puffs around the sides and back of the head.
  for (int i = 0; i < 6; ++i) {
    // Angles run from -150 to 150 degrees in steps of 60, measured from straight ahead. For i = 1
    // the angle is -90, which gives x = -0.13, z = -0.02 and, with the odd puffs raised by 0.02, a
    // height of 0.19.
    const float a = engine::math::Deg2Rad * (-150.0f + 60.0f * static_cast<float>(i));
    const Vec3 at(std::sin(a) * 0.13f, 0.17f + 0.02f * static_cast<float>(i % 2), std::cos(a) * 0.11f - 0.02f);
    m.Add(*MeshBuilder::Icosphere(0.085f, 1), "Head", At(at), colours[i]);
  }
  // One more puff on the crown closes the gap in the middle of the ring.
  m.Add(*MeshBuilder::Icosphere(0.07f, 1), "Head", At(Vec3(0, 0.27f, -0.03f)), colours[2]);
}

// Stands in for the head that AddBody leaves out when `bodyHead` is false. Bear and tiger share
// the skull, muzzle, eyes and smile; `tiger` chooses the ears and adds the stripes.
void MascotHead(SkinMesh& m, Color fur, Color muzzle, Color inner, bool tiger) {
  const Color dark = Color::Hex(0x1D2939);
  // The half-height is 0.23 * 0.92, about 0.21, so with its centre at 0.2 the head rests on the
  // head bone's origin.
  m.Add(*MeshBuilder::Icosphere(0.23f, 2), "Head", At(Vec3(0, 0.2f, 0), Vec3(0), Vec3(1, 0.92f, 0.95f)), fur);
  m.Add(*MeshBuilder::Icosphere(0.11f, 1), "Head", At(Vec3(0, 0.12f, 0.18f), Vec3(0), Vec3(1.1f, 0.75f, 0.7f)), muzzle);
  // The muzzle ends at 0.18 + 0.11 * 0.7 = 0.257, so a nose centred at 0.26 stands out by about
  // half.
  m.Add(*MeshBuilder::Sphere(0.035f, 8, 5), "Head", At(Vec3(0, 0.165f, 0.26f), Vec3(0), Vec3(1.3f, 0.8f, 1)), dark);
  for (float s : {-1.0f, 1.0f}) {
    m.Add(*MeshBuilder::Sphere(0.034f, 8, 5), "Head", At(Vec3(0.085f * s, 0.26f, 0.19f)), Color::White());
    // The pupil's centre is almost at the front of the white, 0.222 against 0.224, so it bulges
    // out of the eye instead of vanishing inside it.
    m.Add(*MeshBuilder::Sphere(0.019f, 6, 4), "Head", At(Vec3(0.085f * s, 0.26f, 0.222f)), dark);
    if (tiger) {
      // Pointed ears and forehead stripes.
      m.Add(*MeshBuilder::Cone(0.065f, 0.11f, 8), "Head", At(Vec3(0.15f * s, 0.39f, -0.02f), Vec3(0, 0, -25 * s)), fur);
      // The inner ear is smaller and set 0.03 further forward, so it shows against the fur behind
      // it.
      m.Add(*MeshBuilder::Cone(0.035f, 0.07f, 8), "Head", At(Vec3(0.15f * s, 0.385f, 0.01f), Vec3(0, 0, -25 * s)),
            inner);
      m.Add(*MeshBuilder::Box(Vec3(0.03f, 0.1f, 0.02f)), "Head",
            At(Vec3(0.06f * s, 0.36f, 0.16f), Vec3(-35, 0, 20 * s)), dark);
      m.Add(*MeshBuilder::Box(Vec3(0.12f, 0.025f, 0.02f)), "Head",
            At(Vec3(0.2f * s, 0.2f, 0.08f), Vec3(0, 60 * s, -15 * s)), dark);
    } else {
      // Round bear ears.
      m.Add(*MeshBuilder::Sphere(0.075f, 10, 6), "Head", At(Vec3(0.16f * s, 0.37f, -0.02f), Vec3(0), Vec3(1, 1, 0.6f)),
            fur);
      m.Add(*MeshBuilder::Sphere(0.045f, 8, 5), "Head", At(Vec3(0.16f * s, 0.37f, 0.015f), Vec3(0), Vec3(1, 1, 0.4f)),
            inner);
    }
  }
  // The middle stripe has no mirror image, so it is added once, outside the loop over the sides.
  if (tiger)
    m.Add(*MeshBuilder::Box(Vec3(0.03f, 0.12f, 0.02f)), "Head", At(Vec3(0, 0.38f, 0.17f), Vec3(-40, 0, 0)), dark);
  m.Add(*MeshBuilder::Box(Vec3(0.07f, 0.012f, 0.01f)), "Head", At(Vec3(0, 0.09f, 0.255f)), dark);  // smile
}

// The radii of the bands are fixed and do not follow `build`. The forearm's 0.043 * 1.15 is about
// 0.0495, just under its band's 0.05, so a thicker tiger needs larger bands.
void TigerStripes(SkinMesh& m) {
  const Color dark = Color::Hex(0x1D2939);
  for (const char* side : {"Left", "Right"}) {
    const std::string p = side;
    for (float y : {-0.12f, -0.2f})
      m.Add(*MeshBuilder::Cylinder(0.05f, 0.05f, 0.02f, 8), p + "LowerArm", At(Vec3(0, y, 0)), dark);
    for (float y : {-0.1f, -0.2f, -0.3f})
      m.Add(*MeshBuilder::Cylinder(0.061f, 0.061f, 0.025f, 8), p + "LowerLeg", At(Vec3(0, y, 0)), dark);
  }
  // The tail, curling up behind.
  const Color orange = Color::Hex(0xF28C28);
  // The skeleton has no tail bones: all three pieces hang on the hips and swing stiffly with them.
  m.Add(*MeshBuilder::Capsule(0.03f, 0.22f, 6, 2), "Hips", At(Vec3(0, -0.02f, -0.17f), Vec3(-60, 0, 0)), orange);
  m.Add(*MeshBuilder::Capsule(0.028f, 0.2f, 6, 2), "Hips", At(Vec3(0, 0.1f, -0.3f), Vec3(-15, 0, 0)), orange);
  m.Add(*MeshBuilder::Sphere(0.033f, 6, 4), "Hips", At(Vec3(0, 0.2f, -0.32f)), dark);
}

// A slanted cord and the whistle at its lower end. Both are tied to the chest, so they follow the
// torso without swinging.
void Whistle(SkinMesh& m) {
  m.Add(*MeshBuilder::Box(Vec3(0.012f, 0.12f, 0.006f)), "Chest", At(Vec3(-0.04f, 0.17f, 0.108f), Vec3(0, 0, 20)),
        Color::Hex(0xF4F4F4));
  m.Add(*MeshBuilder::RoundedBox(Vec3(0.03f, 0.02f, 0.02f), 0.008f), "Chest", At(Vec3(-0.02f, 0.12f, 0.12f)),
        Color::Hex(0xC0C6CE));
}

// The recipe for one skin. SkinMeshes builds the body from `look`, lets `bodyExtras` add to that
// same mesh, and then builds each entry of `parts` as a mesh of its own.
struct SkinDef {
  Look look;
  // May be left empty; it is tested before it is called.
  std::function<void(SkinMesh&)> bodyExtras;                                  // added to the body mesh
  // The first of each pair names the child object and also ends the mesh's name, as in
  // "footBallplayer_01_Hair".
  std::vector<std::pair<std::string, std::function<void(SkinMesh&)>>> parts;  // separate skinned parts
};

// The keys are the model names that callers ask for, so their spelling must not change. A new skin
// needs only a new entry here; each one starts from the default Look.
const std::map<std::string, SkinDef>& SkinDefs() {
  static const std::map<std::string, SkinDef> defs = [] {
    std::map<std::string, SkinDef> d;
    {  // The striker in a red kit.
      SkinDef s;
      s.look.number = 9;
      d["footBallplayer_01"] = s;
      // Set on the entry in the map, because `s` has already been copied there.
      d["footBallplayer_01"].parts = {{"Hair", [](SkinMesh& m) { ShortHair(m, Color::Hex(0x5A3A22)); }}};
    }
    {  // The girl in a blue kit with a ponytail.
      SkinDef s;
      s.look.skin = Color::Hex(0xF6D2B8);
      s.look.shirt = s.look.sleeve = s.look.socks = Color::Hex(0x2F6FE0);
      s.look.boots = Color::Hex(0xF4F4F4);
      s.look.build = 0.88f;
      s.look.number = 7;
      s.parts = {{"Hair", [](SkinMesh& m) { Ponytail(m, Color::Hex(0xE8B64C)); }}};
      d["footballplayer_nv02"] = s;
    }
    {  // The bear mascot with a big head, in a yellow jersey.
      SkinDef s;
      const Color fur = Color::Hex(0x8B5A2B);
      s.look.skin = fur;
      s.look.shirt = s.look.sleeve = Color::Hex(0xFFC93C);
      s.look.trim = Color::Hex(0x38C95A);
      s.look.shorts = Color::Hex(0x38C95A);
      // Socks in the colour of the fur make the lower legs look bare.
      s.look.socks = fur;
      s.look.boots = Color::Hex(0x5C3A1A);
      s.look.build = 1.22f;
      s.look.number = 1;
      s.look.numberColor = Color::Hex(0x38C95A);
      s.look.footSize = 1.15f;
      // Must go with a part that brings a head, or the character has none.
      s.look.bodyHead = false;
      // `fur` is captured by value because the function is kept in the map and runs long after
      // this block has ended.
      s.parts = {{"MascotHead",
                  [fur](SkinMesh& m) { MascotHead(m, fur, Color::Hex(0xD9B38C), Color::Hex(0xD9A37A), false); }}};
      d["footBallplayer_jiXiangwu03"] = s;
    }
    {  // The ninja in black with a red headband.
      SkinDef s;
      const Color black = Color::Hex(0x23232B);
      // The same colour as the eye slit in NinjaHood; change the two together.
      s.look.skin = Color::Hex(0xE9B98F);
      s.look.shirt = s.look.sleeve = s.look.shorts = s.look.socks = black;
      s.look.trim = Color::Hex(0x3A3A46);
      s.look.boots = Color::Hex(0x4A4A56);
      s.look.hands = black;
      // Without this the black gloves would be ignored and the hands drawn in the skin colour.
      s.look.hands_set = true;
      s.look.longSleeves = s.look.longPants = true;
      // The hood and sash become part of the body mesh, while the headband is a separate child.
      s.bodyExtras = [](SkinMesh& m) {
        NinjaHood(m);
        // Flattened to the same 0.68 as the torso, and wider than the pelvis at 0.175 against
        // 0.158, so the sash lies around it.
        m.Add(*MeshBuilder::Cylinder(0.175f, 0.175f, 0.05f, 12), "Hips",
              At(Vec3(0, 0.06f, 0), Vec3(0), Vec3(1, 1, 0.68f)),
              Color::Hex(0xD62828));  // sash
      };
      s.parts = {{"Headband", [](SkinMesh& m) { Headband(m); }}};
      d["footBallplayer_renzhe"] = s;
    }
    {  // The referee in black.
      // No number is set, so the back of the shirt stays plain.
      SkinDef s;
      const Color black = Color::Hex(0x1E1E24);
      s.look.skin = Color::Hex(0x8D5A3B);
      s.look.shirt = s.look.sleeve = s.look.shorts = black;
      s.look.trim = Color::Hex(0xF4F4F4);
      s.look.socks = black;
      s.look.boots = Color::Hex(0x111111);
      s.look.build = 1.05f;
      s.bodyExtras = [](SkinMesh& m) { Whistle(m); };
      s.parts = {{"Hair", [](SkinMesh& m) { ShortHair(m, Color::Hex(0x16110E)); }}};
      d["BlackMenFootbal_Mesh"] = s;
    }
    {  // The clown: rainbow hair, a red nose, baggy colours and big shoes.
      SkinDef s;
      s.look.skin = Color::Hex(0xFBF3EC);
      s.look.shirt = Color::Hex(0xFFC93C);
      s.look.sleeve = Color::Hex(0x8E5BE8);
      s.look.trim = Color::Hex(0xE84A4A);
      s.look.shorts = Color::Hex(0x38C95A);
      s.look.socks = Color::Hex(0xE84A4A);
      s.look.boots = Color::Hex(0xE84A4A);
      s.look.footSize = 1.45f;
      s.look.build = 1.08f;
      // Drawn as a 0, since only negative numbers are skipped.
      s.look.number = 0;
      s.look.numberColor = Color::Hex(0xE84A4A);
      s.look.longSleeves = true;
      s.look.longPants = true;  // baggy green trousers
      s.bodyExtras = [](SkinMesh& m) {
        // Goes over the body's own small nose, with its centre 0.01 further forward.
        m.Add(*MeshBuilder::Icosphere(0.04f, 1), "Head", At(Vec3(0, 0.115f, 0.135f)), Color::Hex(0xE8231F));  // nose
        // A wider mouth laid just in front of the one AddBody draws, at 0.118 against 0.116.
        m.Add(*MeshBuilder::Box(Vec3(0.09f, 0.02f, 0.01f)), "Head", At(Vec3(0, 0.06f, 0.118f)), Color::Hex(0xE8231F));
        // `s2` is -1 and then 1, which puts the buttons at heights 0 and 0.12.
        for (float s2 : {-1.0f, 1.0f})  // big buttons
          m.Add(*MeshBuilder::Sphere(0.025f, 6, 4), "Chest", At(Vec3(0, 0.06f + 0.06f * s2, 0.108f)),
                Color::Hex(0x3E9BFF));
      };
      s.parts = {{"Hair", [](SkinMesh& m) { RainbowHair(m); }}};
      d["footBallplayer_xiaochou"] = s;
    }
    {  // The girl in a green kit with a cap.
      SkinDef s;
      s.look.skin = Color::Hex(0xD9A47E);
      s.look.shirt = s.look.sleeve = s.look.socks = Color::Hex(0x2FA84F);
      s.look.trim = Color::Hex(0xF4F4F4);
      s.look.boots = Color::Hex(0xFF8A1F);
      s.look.build = 0.9f;
      s.look.number = 11;
      s.parts = {{"Cap", [](SkinMesh& m) { Cap(m, Color::Hex(0x2FA84F), Color::Hex(0x3B2418)); }}};
      d["footBallplayer_nv03_Mesh"] = s;
    }
    {  // The tiger mascot.
      SkinDef s;
      const Color orange = Color::Hex(0xF28C28);
      s.look.skin = orange;
      s.look.shirt = s.look.sleeve = Color::Hex(0xF4F4F4);
      s.look.trim = Color::Hex(0xE84A4A);
      s.look.shorts = Color::Hex(0xE84A4A);
      s.look.socks = orange;
      s.look.boots = Color::Hex(0xF4F4F4);
      s.look.hands = Color::Hex(0xF4F4F4);
      s.look.hands_set = true;
      s.look.build = 1.15f;
      s.look.number = 8;
      s.look.numberColor = Color::Hex(0xE84A4A);
      s.look.bodyHead = false;
      // Arm and leg bands and the tail go into the body mesh, as they hang on limb and hip bones;
      // the head is a separate part.
      s.bodyExtras = [](SkinMesh& m) { TigerStripes(m); };
      s.parts = {{"MascotHead",
                  [orange](SkinMesh& m) { MascotHead(m, orange, Color::Hex(0xFBF3EC), Color::Hex(0xFFD9B3), true); }}};
      d["footBallplayer_jiXiangwu02"] = s;
    }
    return d;
  }();
  return defs;
}

// The finished meshes of one skin, ready to be put on any number of objects.
struct BuiltSkin {
  BuiltPart body;
  std::vector<std::pair<std::string, BuiltPart>> parts;
};

// Meshes are made once per skin and shared by every instance.
const BuiltSkin* SkinMeshes(const std::string& modelName) {
  // The cache lives as long as the program, unlike the material, which belongs to a runtime. Map
  // entries keep their address when others are added and none is removed here, so the returned
  // pointer stays valid.
  static std::map<std::string, BuiltSkin> cache;
  if (auto it = cache.find(modelName); it != cache.end()) return &it->second;
  const auto& defs = SkinDefs();
  auto def = defs.find(modelName);
  // Unknown names are not cached; each request looks them up again and gets nullptr.
  if (def == defs.end()) return nullptr;
  BuiltSkin skin;
  // Capturing by reference is fine here because MakePart calls the function before it returns. The
  // extras come after the body, so they add to a finished figure.
  skin.body = MakePart(modelName, [&](SkinMesh& m) {
    AddBody(m, def->second.look);
    if (def->second.bodyExtras) def->second.bodyExtras(m);
  });
  for (const auto& [name, build] : def->second.parts)
    skin.parts.push_back({name, MakePart(modelName + "_" + name, build)});
  return &cache.emplace(modelName, std::move(skin)).first->second;
}

}  // namespace

// Makes new objects on each call but shares the meshes and the material, so editing either on one
// character changes every other one that uses it.
engine::GameObject* BuildKickerSkin(const std::string& modelName, engine::GameObject* parent) {
  const BuiltSkin* skin = SkinMeshes(modelName);
  // Checked before any object is created, so an unknown name leaves nothing behind under `parent`.
  if (!skin) {
    engine::Log::Warn("Kicker: no skin of model name " + modelName);
    return nullptr;
  }
  engine::GameObject* root = Attach(engine::GameObject::Create(modelName, parent), skin->body);
  // The parts hang under the body's object, so removing or hiding that root takes hair, hat or
  // mascot head along.
  for (const auto& [name, part] : skin->parts) Attach(engine::GameObject::Create(name, root), part);
  return root;
}

}  // namespace content
