/*
 * Runs the interface for one runtime: it finds what lies under the pointer, delivers presses,
 * drags and clicks, and gathers widgets into a draw list. Hit tests, click point lookup and
 * drawing share Walk, so they agree on which objects are active and which panel each belongs to.
 * RoutePointer keeps the press state between frames, from pointer down until release.
 * BuildDrawList sorts the widgets, has each fill local geometry, moves that to world space and
 * hands it to the batcher.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

UISystem& UISystem::Get() {
  Runtime& runtime = Runtime::Current();
  if (UISystem* s = runtime.GetSystem<UISystem>()) return *s;
  return *runtime.AddSystem(std::make_unique<UISystem>());
}

UISystem* UISystem::Find() {
  Runtime* runtime = Runtime::CurrentOrNull();
  return runtime ? runtime->GetSystem<UISystem>() : nullptr;
}

void UISystem::AddRoot(UIRoot* root) {
  // A root listed twice would be walked twice, and its widgets drawn twice.
  if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
}

void UISystem::RemoveRoot(UIRoot* root) {
  std::erase(roots_, root);
}

UIRoot* UISystem::FirstRoot() const {
  for (UIRoot* r : roots_)
    if (r && !r->IsDestroyed() && r->IsActiveAndEnabled()) return r;
  return nullptr;
}

// Visits every active object under the roots, depth first in hierarchy order, with the panel its
// widgets draw in.
template <class Fn>
void UISystem::Walk(Fn&& fn) const {
  struct Frame {
    Transform* t;
    UIPanel* panel;
  };
  std::vector<Frame> stack;
  for (UIRoot* root : roots_) {
    if (!root || root->IsDestroyed() || !root->IsActiveAndEnabled()) continue;
    stack.push_back({&root->transform(), nullptr});
    while (!stack.empty()) {
      // Copied out before the pop, since the pushes below can reallocate the stack. The frames
      // hold raw transforms, so fn must not free objects during the walk.
      Frame f = stack.back();
      stack.pop_back();
      GameObject& o = f.t->gameObject();
      // Skipping here also drops the whole subtree, as its children are never pushed.
      if (!o.ActiveInHierarchy()) continue;
      UIPanel* panel = o.GetComponent<UIPanel>();
      // A disabled panel is passed over, and its widgets fall to the nearest enabled panel above,
      // or to none.
      if (!panel || !panel->Enabled()) panel = f.panel;
      fn(o, panel);
      const auto& children = f.t->Children();
      // Pushed in reverse so that the first child is popped, and visited, first.
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, panel});
    }
  }
}

Vec2 UISystem::ScreenToPlane(Vec2 pixels) const {
  if (UIRoot* root = FirstRoot()) return root->ScreenToPlane(pixels);
  const Vec2 s = UIRoot::ScreenPixels();
  const float k = 800.0f / s.y;
  return {(pixels.x - s.x * 0.5f) * k, (s.y * 0.5f - pixels.y) * k};
}

std::vector<UISystem::Hit> UISystem::RaycastAll(Vec2 p) const {
  struct Candidate {
    Hit hit;
    int order;
  };
  std::vector<Candidate> found;
  int order = 0;
  Walk([&](GameObject& o, UIPanel* panel) {
    ++order;
    UICollider* c = o.GetComponent<UICollider>();
    if (!c || !c->Enabled() || !c->Contains(p)) return;
    // A point outside the panel's visible area misses the collider even when the collider's own
    // shape contains it.
    if (panel && !panel->IsVisible(p)) return;
    found.push_back({{c, &o, panel ? panel->SortDepth() : 0, c->HitDepth()}, order});
  });
  // Panel depth decides before collider depth: a collider of depth 1 in a panel of depth 5 lies
  // above one of depth 50 in a panel of depth 2. Walk order is different for every candidate, so
  // it settles the remaining ties.
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.hit.panelDepth != b.hit.panelDepth) return a.hit.panelDepth > b.hit.panelDepth;
    if (a.hit.depth != b.hit.depth) return a.hit.depth > b.hit.depth;
    return a.order > b.order;  // drawn later, on top
  });
  std::vector<Hit> hits;
  hits.reserve(found.size());
  for (const Candidate& c : found) hits.push_back(c.hit);
  return hits;
}

UICollider* UISystem::Raycast(Vec2 p) const {
  std::vector<Hit> hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front().collider;
}

bool UISystem::IsOverUI(Vec2 screenPixels) const {
  return Raycast(ScreenToPlane(screenPixels)) != nullptr;
}

namespace {

// True when `o` answers `path`: "B" names the object itself, "A/B" an object B under an object
// named A (any number of levels up), "A/B/C" and so on.
bool MatchesPath(const GameObject& o, std::string_view path) {
  const auto slash = path.rfind('/');
  const std::string_view own = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (o.Name() != own) return false;
  if (slash == std::string_view::npos) return true;
  std::string_view rest = path.substr(0, slash);
  // Climbs from the parent, using up path names from the right and passing over ancestors that do
  // not match. For "A/C" on a C under B under A, rest is "A"; B is skipped, A matches, and the
  // emptied rest means success.
  for (const Transform* t = o.transform().Parent(); t && !rest.empty(); t = t->Parent()) {
    const auto cut = rest.rfind('/');
    const std::string_view ancestor = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
    if (t->gameObject().Name() == ancestor)
      rest = cut == std::string_view::npos ? std::string_view() : rest.substr(0, cut);
  }
  return rest.empty();
}

}  // namespace

std::optional<Vec2> UISystem::FindClickPoint(std::string_view name) const {
  std::optional<Vec2> withCollider, withWidget;
  Walk([&](GameObject& o, UIPanel* panel) {
    // Only a collider ends the search. A widget match is remembered and the search goes on, since
    // a collider found later takes precedence.
    if (withCollider || !MatchesPath(o, name)) return;
    Rect box;
    const Transform& t = o.transform();
    UICollider* c = o.GetComponent<UICollider>();
    UIWidget* w = o.GetComponent<UIWidget>();
    if (c && c->Enabled())
      box = c->LocalBox();
    else if (w && !withWidget)
      box = w->LocalRect();
    else
      return;
    const Vec3 a = t.TransformPoint({box.x0, box.y0, 0.0f});
    const Vec3 b = t.TransformPoint({box.x1, box.y1, 0.0f});
    // A rotation or negative scale can swap the two corners, so they are put in order again.
    Rect world{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    Rect clip;
    if (panel && panel->WorldClipRect(clip)) {
      const Rect visible = world.Intersect(clip);
      // A box entirely outside the clip keeps its full extent, so the point is then the centre of
      // the unclipped box.
      if (!visible.Empty()) world = visible;
    }
    const Vec2 centre = world.Center();
    const UIRoot* root = FirstRoot();
    // Without a root a 480 × 800 plane is assumed, whose centre (0, 0) maps to (240, 400).
    Vec2 v = root ? root->PlaneToVirtual(centre) : Vec2(centre.x + 240.0f, 400.0f - centre.y);
    if (c && c->Enabled())
      withCollider = v;
    else
      withWidget = v;
  });
  return withCollider ? withCollider : withWidget;
}

void UISystem::FrameStart() {
  const Vec2 screen = UIRoot::ScreenPixels();
  if (screen != lastScreen_) {
    // ScreenPixels never returns zero, so a zero lastScreen_ marks the first frame, which records
    // the size without raising the event.
    const bool first = lastScreen_ == Vec2(0.0f);
    lastScreen_ = screen;
    if (!first) onScreenResize.Invoke();
  }
}

void UISystem::LateFrame(float, float) {
  if (routeInput) RoutePointer();
}

void UISystem::CancelPress() {
  // The scroll view is left in pressedScroll_, so it still follows the pointer and still gets its
  // Press(false) on release.
  pressed_.Reset();
  dragging_ = false;
}

void UISystem::RoutePointer() {
  Input& input = Runtime::Current().GetInput();
  const Vec2 plane = ScreenToPlane(input.PointerPosition());
  if (input.GetPointerDown()) {
    UICollider* hit = Raycast(plane);
    // Held through a Ref and fetched again after callbacks, because a handler may destroy the
    // object or cancel the press.
    pressed_.Reset(hit ? &hit->gameObject() : nullptr);
    pressPlane_ = lastPlane_ = plane;
    dragging_ = false;
    pressedScroll_.Reset(hit ? hit->gameObject().GetComponentInParent<UIScrollView>() : nullptr);
    if (UIScrollView* scroll = pressedScroll_.Get()) scroll->Press(true);
    if (GameObject* o = pressed_.Get())
      if (auto* l = o->GetComponent<UIEventListener>()) l->OnPress(true);
  }
  GameObject* pressed = pressed_.Get();
  UIScrollView* scroll = pressedScroll_.Get();
  // The release frame is included so that the pointer's last movement still reaches the listener
  // and the scroll view.
  if ((pressed || scroll) && (input.GetPointer() || input.GetPointerUp())) {
    const Vec2 delta = plane - lastPlane_;
    // Travel is measured from the press point, but only this frame's delta is delivered. With a
    // threshold of 8, moves of 5 and then 4 start the drag on the second, which passes on 4; the
    // first 5 are not made up.
    if (!dragging_ && glm::length(plane - pressPlane_) > dragThreshold) {
      dragging_ = true;
      if (pressed)
        if (auto* l = pressed->GetComponent<UIEventListener>()) l->OnDragStart();
    }
    if (dragging_ && delta != Vec2(0.0f)) {
      if (pressed)
        if (auto* l = pressed->GetComponent<UIEventListener>()) l->OnDrag(delta);
      if (scroll) scroll->Drag(delta);
    }
    lastPlane_ = plane;
  }
  if (input.GetPointerUp()) {
    pressed = pressed_.Get();
    auto* listener = pressed ? pressed->GetComponent<UIEventListener>() : nullptr;
    if (listener) listener->OnPress(false);
    if (dragging_ && listener) listener->OnDragEnd();
    if (UIScrollView* s = pressedScroll_.Get()) s->Press(false);
    // A click is a release over the object it went down on, unless it turned into a scroll.
    const bool scrolled = dragging_ && pressedScroll_.Get();
    if (pressed && !scrolled && pressed->ActiveInHierarchy()) {
      UICollider* hit = Raycast(plane);
      if (hit && &hit->gameObject() == pressed) {
        // The listener's click handler may destroy the object; the button is then looked up only
        // if the Ref still resolves.
        Ref<GameObject> keep(pressed);
        if (auto* l = pressed->GetComponent<UIEventListener>()) l->OnClick();
        if (GameObject* still = keep.Get())
          if (auto* b = still->GetComponent<UIButton>()) b->OnClick();
      }
    }
    pressed_.Reset();
    pressedScroll_.Reset();
    dragging_ = false;
  }
}

// Buffers reused from frame to frame, so building the list allocates nothing once warm.
struct UISystem::Scratch {
  struct Entry {
    UIWidget* widget;
    UIPanel* panel;
    int panelDepth;
    int panelOrder;
    int order;
  };
  std::vector<Entry> entries;
  std::vector<UIPanel*> panelOrder;
  UIGeometry geometry;
  std::vector<UIVertex> world;
  std::vector<UITextRun> texts;
  UIBatcher batcher;
};

UISystem::UISystem() : scratch_(std::make_unique<Scratch>()) {}
// Defined here, where Scratch is a complete type, because unique_ptr needs that to delete it.
UISystem::~UISystem() = default;

const UIDrawList& UISystem::BuildDrawList() {
  using Entry = Scratch::Entry;
  std::vector<Entry>& entries = scratch_->entries;
  std::vector<UIPanel*>& panelOrder = scratch_->panelOrder;
  entries.clear();
  panelOrder.clear();
  int order = 0;
  Walk([&](GameObject& o, UIPanel* panel) {
    for (const auto& c : o.Components()) {
      auto* w = dynamic_cast<UIWidget*>(c.get());
      if (!w || !w->Enabled() || w->IsDestroyed()) continue;
      auto it = std::find(panelOrder.begin(), panelOrder.end(), panel);
      // The index is taken before push_back, which can invalidate the iterator; for a new panel it
      // equals the old size, which is the slot the panel then gets.
      int pi = static_cast<int>(it - panelOrder.begin());
      if (it == panelOrder.end()) panelOrder.push_back(panel);
      entries.push_back({w, panel, panel ? panel->SortDepth() : 0, pi, order++});
    }
  });
  // Sorting by panel before widget depth keeps each panel's widgets together, even when two panels
  // share a depth. The walk order is unique, so the unstable sort still gives the same result each
  // time.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
    if (a.panelOrder != b.panelOrder) return a.panelOrder < b.panelOrder;
    if (a.widget->depth != b.widget->depth) return a.widget->depth < b.widget->depth;
    return a.order < b.order;
  });

  UIBatcher& batcher = scratch_->batcher;
  batcher.Clear();
  UIGeometry& geometry = scratch_->geometry;
  std::vector<UIVertex>& world = scratch_->world;
  std::vector<UITextRun>& texts = scratch_->texts;
  UIPanel* clipPanel = nullptr;
  Rect clip;
  bool clipped = false;
  for (const Entry& e : entries) {
    geometry.Clear();
    geometry.Begin(e.widget->BatchKey());
    e.widget->Fill(geometry);
    if (geometry.Empty()) continue;
    // The clip is worked out once for a run of widgets in the same panel. Widgets without a panel
    // take this branch each time, which leaves them unclipped.
    if (e.panel != clipPanel || !clipPanel) {
      clipPanel = e.panel;
      clipped = e.panel && e.panel->WorldClipRect(clip);
    }
    const Mat4& m = e.widget->transform().LocalToWorldMatrix();
    // The length of the matrix's first column is the world scale along x. Text has a single size,
    // so this one factor serves both axes: at scale 0.5, size 24 becomes 12.
    const float scale = glm::length(Vec2(m[0]));
    for (size_t s = 0; s < geometry.segments.size(); ++s) {
      const auto& seg = geometry.segments[s];
      const bool last = s + 1 == geometry.segments.size();
      // A segment ends where the next begins. With 10 vertices and segments starting at 0 and 4,
      // the ranges are 0 to 4 and 4 to 10; text runs are split the same way.
      const size_t end = last ? geometry.vertices.size() : geometry.segments[s + 1].first;
      const size_t textEnd = last ? geometry.texts.size() : geometry.segments[s + 1].firstText;
      if (end <= seg.first && textEnd <= seg.firstText) continue;
      world.assign(geometry.vertices.begin() + static_cast<std::ptrdiff_t>(seg.first),
                   geometry.vertices.begin() + static_cast<std::ptrdiff_t>(end));
      for (UIVertex& v : world) v.position = Vec2(m * Vec4(v.position, 0.0f, 1.0f));
      texts.assign(geometry.texts.begin() + static_cast<std::ptrdiff_t>(seg.firstText),
                   geometry.texts.begin() + static_cast<std::ptrdiff_t>(textEnd));
      for (UITextRun& t : texts) {
        t.origin = Vec2(m * Vec4(t.origin, 0.0f, 1.0f));
        t.size *= scale;
        t.outlineWidth *= scale;
        t.shadowOffset *= scale;
      }
      batcher.Add(seg.key, world, e.panel, e.widget, clipped ? &clip : nullptr, &texts);
    }
  }
  batcher.Finish(drawList_);
  // Runs after Finish, so an owner's callback gets its completed draw call.
  for (UIDrawCall& call : drawList_.calls)
    if (call.owner && call.owner->onRender) call.owner->onRender(call);
  stats_.drawCalls = static_cast<int>(drawList_.calls.size());
  stats_.vertices = static_cast<int>(drawList_.vertices.size());
  // Counts every enabled widget that was gathered, including those whose Fill produced nothing.
  stats_.widgets = static_cast<int>(entries.size());
  return drawList_;
}

void UISystem::Render() {
  if (!drawHook) return;
  drawHook(BuildDrawList());
}

// Like IsPointerOverUI below, this asks Find, so a query adds no system; without one the answers
// are no point and false.
std::optional<glm::vec2> FindClickPoint(std::string_view name) {
  UISystem* system = UISystem::Find();
  return system ? system->FindClickPoint(name) : std::nullopt;
}

bool IsPointerOverUI(glm::vec2 screenPixels) {
  UISystem* system = UISystem::Find();
  return system && system->IsOverUI(screenPixels);
}

}  // namespace engine::ui
