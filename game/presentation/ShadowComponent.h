#pragma once
#include <vector>

#include "engine/scene/Runtime.h"
#include "game/presentation/ProjectedShadow.h"
#include "game/shared/SceneSingleton.h"

// What the character's and the ball's shadow components share: a scene singleton that owns a
// ProjectedShadow, makes it when created, provides its shadow interface `I` while it lives,
// switches component, camera and projector together and follows the casters after every other
// update. `SkipEmpty`: empty entries of a caster list are left out.
template <class T, class I, bool SkipEmpty>
class ShadowComponent : public SceneSingleton<T>, public I {
 public:
  ProjectedShadow shadow;

  void EnableRealTimeShadow() override {
    if (!this->Enabled()) this->SetEnabled(true);
    shadow.SetEnabled(true);
  }
  void DisableRealTimeShadow() override {
    if (this->Enabled()) this->SetEnabled(false);
    shadow.SetEnabled(false);
  }
  void Reset(const std::vector<engine::GameObject*>& targetRenderObjList) override {
    shadow.Reset(targetRenderObjList, SkipEmpty);
    if (!this->Enabled()) this->SetEnabled(true);
  }

 protected:
  void Awake() override {
    SceneSingleton<T>::Awake();
    shadow.Create(this->gameObject());
    provision_.Provide(this);
  }
  void OnDestroy() override {
    provision_.Withdraw();
    SceneSingleton<T>::OnDestroy();
  }
  void LateUpdate() override { shadow.Follow(); }

 private:
  engine::Provision<I> provision_;
};
