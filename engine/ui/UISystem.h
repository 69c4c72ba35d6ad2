#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/RuntimeSystem.h"
#include "engine/ui/UIGeometry.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class UIRoot;
class UICollider;
class UIScrollView;

// The interface's frame work, one per runtime: routes the pointer to the top-most collider under
// it at the end of each frame's updates (press, release, click, drag, scroll views), answers hit tests, and builds the
// draw list the renderer side draws, merging consecutive widgets that share an image into one draw call.
class UISystem : public RuntimeSystem {
 public:
  UISystem();
  ~UISystem() override;

  // The system of the current runtime, added to it on first use.
  static UISystem& Get();
  // The system of the current runtime, or null when none was added.
  static UISystem* Find();

  // The current screen-type set gating registered buttons; all bits when no source is set.
  std::function<uint32_t()> typeSetSource;
  uint32_t CurrentTypeSet() const { return typeSetSource ? typeSetSource() : ~0u; }
  // Raised after every click handler that ran (the button sound).
  Event<GameObject*> onClickDelivered;
  // Raised when the screen size changes (layouts that follow the aspect ratio).
  Event<> onScreenResize;

  // Pointer travel (interface units) after which a press becomes a drag.
  float dragThreshold = 8.0f;
  // Off: the pointer is not routed (a host overlay that owns the input).
  bool routeInput = true;

  // A collider under a point, with the depths it was ordered by.
  struct Hit {
    UICollider* collider = nullptr;
    GameObject* object = nullptr;
    int panelDepth = 0;
    int depth = 0;
  };
  // Colliders under a point of the interface plane, top-most first.
  std::vector<Hit> RaycastAll(Vec2 planePoint) const;
  // The top-most collider under a point, or null.
  UICollider* Raycast(Vec2 planePoint) const;
  // True when a screen point (pixels, origin top left) is over an interface collider.
  bool IsOverUI(Vec2 screenPixels) const;
  // Screen pixels → interface plane of the first root (a plane of height 800 without a root).
  Vec2 ScreenToPlane(Vec2 pixels) const;
  // Centre of the visible part of the first active collider (else widget) named `name`, in
  // virtual coordinates (height 800, origin top left). "A/B" names an object B under an object
  // named A, any number of levels up ("A/B/C" likewise).
  std::optional<Vec2> FindClickPoint(std::string_view name) const;
  // The object the pointer went down on, while it is held.
  GameObject* Pressed() const { return pressed_.Get(); }
  // Forgets the current press: its release clicks nothing (the pointer stays down).
  void CancelPress();

  // Builds the draw list of all roots now and returns it.
  const UIDrawList& BuildDrawList();
  const UIDrawList& DrawList() const { return drawList_; }
  // Called every frame during rendering with the fresh draw list; headless runs set none and
  // build nothing.
  std::function<void(const UIDrawList&)> drawHook;
  struct Stats {
    int drawCalls = 0;
    int vertices = 0;
    int widgets = 0;
  };
  const Stats& LastStats() const { return stats_; }

  // Roots register themselves while enabled.
  void AddRoot(UIRoot* root);
  void RemoveRoot(UIRoot* root);
  const std::vector<UIRoot*>& Roots() const { return roots_; }
  UIRoot* FirstRoot() const;

  // Notices screen-size changes.
  void FrameStart() override;
  // Routes the pointer after the frame's updates, so game code that asks IsPointerOverUI about
  // this frame's tap sees the interface as it was when the tap came, not after its click ran.
  void LateFrame(float deltaTime, float unscaledDeltaTime) override;
  void Render() override;

 private:
  void RoutePointer();
  template <class Fn>
  void Walk(Fn&& fn) const;

  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
  std::vector<UIRoot*> roots_;
  Ref<GameObject> pressed_;
  Ref<UIScrollView> pressedScroll_;
  Vec2 pressPlane_{0.0f};
  Vec2 lastPlane_{0.0f};
  bool dragging_ = false;
  Vec2 lastScreen_{0.0f};
  UIDrawList drawList_;
  Stats stats_;
};

// Centre of the first active interface object of that name (or "A/B" path), in virtual 480 × 800
// coordinates (origin top left): where a scripted `click NAME` taps.
std::optional<glm::vec2> FindClickPoint(std::string_view name);
// True when the screen point (pixels, origin top left) is over an interface control.
bool IsPointerOverUI(glm::vec2 screenPixels);

}  // namespace engine::ui
