#include "game/shared/UICurve.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RuntimeState.h"

namespace {
// The current runtime's curve holder.
struct UICurveStatics {
  engine::Ref<UICurve> holder;
};
}  // namespace

UICurve* UICurve::GetCurve() {
  engine::Ref<UICurve>& holder = engine::RuntimeState<UICurveStatics>().holder;
  if (UICurve* kept = holder.Get()) return kept;
  engine::GameObject* object = engine::Resources::Instantiate("UICurve");
  if (!object) {
    engine::Log::Error("not found file :UICurve");
    return nullptr;
  }
  // The holder outlives scene changes, as a loaded resource would.
  object->DontDestroyOnLoad();
  holder.Reset(object->GetComponent<UICurve>());
  return holder.Get();
}
