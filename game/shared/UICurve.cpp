#include "game/shared/UICurve.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

namespace {
engine::Ref<UICurve> holder;
}

UICurve* UICurve::GetCurve() {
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
