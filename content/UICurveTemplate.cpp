// The template "UICurve": the game's authored easing and sweep curves.
#include "content/ContentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/shared/UICurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

LONGSHOT_CONTENT(UICurveTemplate) {
  engine::Resources::RegisterTemplate("UICurve", [](engine::GameObject* parent) {
    auto* object = engine::GameObject::Create("UICurve", parent);
    auto* curves = object->AddComponent<UICurve>();
    // A pop with a little overshoot: 0 → 1.1 → 1.
    curves->scalePopup = AnimationCurve(
        {Keyframe(0.0f, 0.0f, 0.0f, 3.0f), Keyframe(0.6f, 1.1f, 0.0f, 0.0f), Keyframe(1.0f, 1.0f, 0.0f, 0.0f)});
    // An ease-out-back rise 0 → 1: fast start, a small overshoot, settling on 1.
    curves->uppperMenu = AnimationCurve(
        {Keyframe(0.0f, 0.0f, 4.0f, 4.0f), Keyframe(0.65f, 1.08f, 0.0f, 0.0f), Keyframe(1.0f, 1.0f, 0.0f, 0.0f)});
    // The sweep: full left, through the middle, full right and back. The arrow dwells at the ends
    // and crosses the middle briskly (slope 4 per cycle), so the Perfect window is about 80 ms.
    curves->swingCurve = AnimationCurve({Keyframe(0.0f, -1.0f, 0.0f, 0.0f), Keyframe(0.25f, 0.0f, 4.0f, 4.0f),
                                         Keyframe(0.5f, 1.0f, 0.0f, 0.0f), Keyframe(0.75f, 0.0f, -4.0f, -4.0f),
                                         Keyframe(1.0f, -1.0f, 0.0f, 0.0f)});
    return object;
  });
}
