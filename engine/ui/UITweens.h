#pragma once
#include "engine/ui/UITweener.h"

namespace engine::ui {

// Moves the object's local (or world) position from `from` to `to`.
class TweenPosition : public UITweener {
 public:
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  bool worldSpace = false;
  Vec3 Value() const;
  void SetValue(Vec3 v);

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

// Fades the object's panel (when it has one) or its widget from `from` to `to`.
class TweenAlpha : public UITweener {
 public:
  float from = 1.0f;
  float to = 1.0f;
  float Value() const;
  void SetValue(float a);

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

// Scales the object from `from` to `to`.
class TweenScale : public UITweener {
 public:
  Vec3 from{1.0f};
  Vec3 to{1.0f};

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

// Turns the object between two local Euler rotations (degrees).
class TweenRotation : public UITweener {
 public:
  Vec3 from{0.0f};
  Vec3 to{0.0f};

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

// Tints the widget from `from` to `to` (alpha included).
class TweenColor : public UITweener {
 public:
  Vec4 from{1.0f};
  Vec4 to{1.0f};

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace engine::ui
