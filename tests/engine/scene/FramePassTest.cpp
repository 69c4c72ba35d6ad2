// The frame loop's passes: which components each pass visits, in which order, when components
// are enabled, disabled, added and removed from inside the hooks of the pass.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/scene/RuntimeSystem.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

// Which hooks a class has, as the frame loop sees it.
struct NoHooks : Component {
  // Start is not one of the per-frame hooks, so overriding it sets no bit.
  void Start() override {}
};
// The override is protected and still has to be detected, as the loop calls the hook whatever
// access the subclass gives it.
struct UpdateOnly : Component {
 protected:
  void Update() override {}
};
// Declares nothing itself; the bit has to come from the base class's override.
struct InheritsUpdate : UpdateOnly {};
struct AllPublic : Component {
  void FixedUpdate() override {}
  void Update() override {}
  void LateUpdate() override {}
};
struct LateOnly : Component {
 private:
  void LateUpdate() override {}
};
struct HidesUpdate : Component {
  void Update(int) {}  // an overload hides the hook: counted as having it, to be safe
  using Component::Update;
};

// HooksOf works on the type alone, without an instance, and yields one bit for each per-frame
// hook. A missing bit would mean the hook is not called, while an extra one costs just an empty
// call.
TEST(FrameHooks, AClassIsVisitedOnlyInThePassesItOverrides) {
  struct Case {
    const char* name;
    uint8_t hooks;
    uint8_t expected;
  };
  const uint8_t all = Component::kFixedUpdate | Component::kUpdate | Component::kLateUpdate;
  const Case cases[] = {
      {"no hooks", Component::HooksOf<NoHooks>(), 0},
      {"protected Update", Component::HooksOf<UpdateOnly>(), Component::kUpdate},
      {"inherited Update", Component::HooksOf<InheritsUpdate>(), Component::kUpdate},
      {"all three public", Component::HooksOf<AllPublic>(), all},
      {"private LateUpdate", Component::HooksOf<LateOnly>(), Component::kLateUpdate},
      {"hidden by an overload", Component::HooksOf<HidesUpdate>(), Component::kUpdate},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.name;
}

// Logs its per-frame hooks as "<tag>.<Hook>" and runs an action from one of them, once.
struct Actor : Component {
  Actor(Log* l, std::string t) : log(l), tag(std::move(t)) {}
  // Points to the fixture's log, which a and b share, so entries from different actors interleave
  // in call order.
  Log* log;
  std::string tag;
  std::string actIn;  // "FixedUpdate", "Update" or "LateUpdate"
  std::function<void(Actor&)> action;

  // The hook is logged before the action runs, so whatever the action causes, such as an
  // OnDisable, appears after it.
  void Act(const char* hook) {
    log->push_back(tag + "." + hook);
    if (action && actIn == hook) {
      // The action is moved to a local and cleared before the call, so it runs once, and the
      // running function does not depend on the member while it changes the component.
      auto run = std::move(action);
      action = nullptr;
      run(*this);
    }
  }
  // There is no OnEnable override, so enabling leaves no entry of its own and shows only through
  // the hooks that follow.
  void Awake() override { log->push_back(tag + ".Awake"); }
  void Start() override { log->push_back(tag + ".Start"); }
  void OnDisable() override { log->push_back(tag + ".OnDisable"); }
  void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
  void FixedUpdate() override { Act("FixedUpdate"); }
  void Update() override { Act("Update"); }
  void LateUpdate() override { Act("LateUpdate"); }
};

class FramePasses : public RuntimeTest {
 protected:
  Log log;
  Actor* a = nullptr;
  Actor* b = nullptr;
  void SetUp() override {
    RuntimeTest::SetUp();
    // Creation order is the order of the passes: a comes before b in the expected logs.
    a = GameObject::Create("A")->AddComponent<Actor>(&log, "a");
    b = GameObject::Create("B")->AddComponent<Actor>(&log, "b");
    // Start runs in the first frame. Clearing the log afterwards leaves the cases with per-frame
    // hooks and the effects of their action.
    FrameOf(0.02f);  // both started
    log.clear();
  }
};

struct InHookCase {
  const char* name;
  const char* actor;  // "a" (made first) or "b"
  const char* hook;
  // self is the actor whose hook is running; first and second are a and b, whichever of them acts.
  // The log is passed along for components that the action adds.
  std::function<void(Actor& self, Actor& first, Actor& second, Log& out)> action;
  Log frame;      // the frame of the action (one fixed step)
  Log nextFrame;  // the frame after
};

TEST_F(FramePasses, ChangesMadeInsideAHookTakeEffectInCreationOrder) {
  const std::vector<InHookCase> cases = {
      {"disabling a later one skips it in the same pass",
       "a",
       "Update",
       [](Actor&, Actor&, Actor& second, Log&) { second.SetEnabled(false); },
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.OnDisable", "a.LateUpdate"},
       {"a.FixedUpdate", "a.Update", "a.LateUpdate"}},
      {"enabling a later one runs it in the same pass",
       "a",
       "FixedUpdate",
       [](Actor&, Actor&, Actor& second, Log&) {
         // The turn of b has not come yet in this pass, so it still gets its FixedUpdate, right
         // after its OnDisable.
         second.SetEnabled(false);
         second.SetEnabled(true);
       },
       {"a.FixedUpdate", "b.OnDisable", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"},
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
      {"enabling an earlier one waits for the next pass",
       "b",
       "Update",
       [](Actor&, Actor& first, Actor&, Log&) {
         // The turn of a is over in this Update pass, so it must not get a second Update; its next
         // call is LateUpdate in the same frame.
         first.SetEnabled(false);
         first.SetEnabled(true);
       },
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.OnDisable", "a.LateUpdate", "b.LateUpdate"},
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
      {"disabling itself in FixedUpdate skips its Update and LateUpdate",
       "a",
       "FixedUpdate",
       [](Actor& self, Actor&, Actor&, Log&) { self.SetEnabled(false); },
       {"a.FixedUpdate", "a.OnDisable", "b.FixedUpdate", "b.Update", "b.LateUpdate"},
       {"b.FixedUpdate", "b.Update", "b.LateUpdate"}},
      {"disabling and enabling itself keeps its place",
       "a",
       "Update",
       [](Actor& self, Actor&, Actor&, Log&) {
         // Going off and on must not move a behind b, which the order of the next frame shows.
         self.SetEnabled(false);
         self.SetEnabled(true);
       },
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "a.OnDisable", "b.Update", "a.LateUpdate", "b.LateUpdate"},
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
      {"deactivating its own object in Update",
       "a",
       "Update",
       [](Actor& self, Actor&, Actor&, Log&) { self.gameObject().SetActive(false); },
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "a.OnDisable", "b.Update", "b.LateUpdate"},
       {"b.FixedUpdate", "b.Update", "b.LateUpdate"}},
      {"destroying itself in Update still runs its LateUpdate",
       "a",
       "Update",
       [](Actor& self, Actor&, Actor&, Log&) { Destroy(&self); },
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
        "a.OnDestroy"},
       {"b.FixedUpdate", "b.Update", "b.LateUpdate"}},
      {"a component added in its own Update starts in the next frame",
       "a",
       "Update",
       [](Actor& self, Actor&, Actor&, Log& out) { self.gameObject().AddComponent<Actor>(&out, "c"); },
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "c.Awake", "b.Update", "a.LateUpdate", "b.LateUpdate"},
       {"c.Start", "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "c.Update",
        "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"a component added and removed in one hook never starts",
       "b",
       "LateUpdate",
       [](Actor& self, Actor&, Actor&, Log& out) { Destroy(self.gameObject().AddComponent<Actor>(&out, "c")); },
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "c.Awake",
        "c.OnDisable", "c.OnDestroy"},
       {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
      {"replaced by a new component from its own hook",
       "a",
       "FixedUpdate",
       [](Actor& self, Actor&, Actor&, Log& out) {
         // Destroy takes effect at the end of the frame, so self can still be used on the next
         // line and a keeps its Update and LateUpdate. The new d misses this FixedUpdate pass
         // because it has not started yet.
         Destroy(&self);
         self.gameObject().AddComponent<Actor>(&out, "d");
       },
       // Starts also run after each fixed step.
       {"a.FixedUpdate", "d.Awake", "b.FixedUpdate", "d.Start", "a.Update", "b.Update", "d.Update", "a.LateUpdate",
        "b.LateUpdate", "d.LateUpdate", "a.OnDisable", "a.OnDestroy"},
       {"b.FixedUpdate", "d.FixedUpdate", "b.Update", "d.Update", "b.LateUpdate", "d.LateUpdate"}},
  };
  for (const InHookCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so each gets a fresh runtime by hand. The framework's own
    // SetUp and TearDown pair up with the first and last of these calls, and SetUp also clears
    // what the teardown logged.
    TearDown();
    SetUp();
    Actor& self = std::string(c.actor) == "a" ? *a : *b;
    self.actIn = c.hook;
    // Capturing the loop's case by reference is fine because the action runs within the next
    // frame, before the loop moves on.
    self.action = [&c, this](Actor& me) { c.action(me, *a, *b, log); };
    FrameOf(0.02f);
    EXPECT_EQ(log, c.frame);
    log.clear();
    FrameOf(0.02f);
    EXPECT_EQ(log, c.nextFrame);
  }
}

// Random changes from inside the hooks; each visit checks the old, uncached rule of the frame
// loop: walking every component in creation order, a pass calls the ones that have started and
// are enabled and active in the hierarchy at the moment their turn comes.
enum Pass { kFixedPass, kUpdatePass, kLatePass, kPasses };

class Crowd;

struct Walker : Component {
  Walker(Crowd* c, size_t i) : crowd(c), index(i) {}
  Crowd* crowd;
  size_t index;
  // Kept by the walker itself, so the rule does not lean on the runtime's own record of what has
  // started.
  bool started = false;
  void Start() override { started = true; }
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
};

// Holds the walkers and checks the real passes against the rule. A walker's hook calls Visit,
// which tests the walkers passed over since the last visit and then makes one random change;
// EndPass tests those after the last visit.
class Crowd {
 public:
  explicit Crowd(uint32_t seed) : rng(seed) {}
  std::mt19937 rng;
  // Entries are not erased when a component is destroyed: the Ref then reads as null and the
  // positions stay equal to the walkers' indexes.
  std::vector<Ref<Walker>> walkers;  // creation order
  std::vector<Ref<GameObject>> objects;
  // Index of the last walker visited in each pass, -1 before the first.
  long last[kPasses] = {-1, -1, -1};
  int visits = 0, skips = 0;

  // Gives 0 to n - 1, so n must be at least 1. All choices come from the seeded generator, which
  // makes a failing seed repeatable.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  Walker* Add(GameObject* o) {
    // The size before the append is the position the walker is about to take, so index and
    // creation order agree.
    Walker* w = o->AddComponent<Walker>(this, walkers.size());
    walkers.emplace_back(w);
    return w;
  }
  void Build(int count) {
    for (int i = 0; i < count; ++i) {
      // Once objects exist, two in three new ones are given a random parent. If that parent was
      // destroyed, Get gives null and the object becomes a root.
      GameObject* parent = !objects.empty() && Pick(3) > 0
                               ? objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))].Get()
                               : nullptr;
      GameObject* o = GameObject::Create("o", parent);
      objects.emplace_back(o);
      // Counts down to zero inclusive, so an object gets one to three walkers: a draw of 2 adds
      // three.
      for (int k = Pick(3); k >= 0; --k) Add(o);
    }
  }
  // Climbs the parent chain on every call and reads each object's own flag, avoiding any stored
  // hierarchy state that could be wrong in the same way as the passes.
  static bool ActiveByRule(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->Parent())
      if (!t->gameObject().ActiveSelf()) return false;
    return true;
  }
  static bool Due(const Walker* w) { return w && w->started && w->Enabled() && ActiveByRule(w->gameObject()); }

  // The components passed over since the last visit of this pass were not due; this one is.
  void Visit(Pass pass, Walker& w) {
    // With the last visit at 4 and this one at 7, walkers 5 and 6 must not be due. Their state is
    // still what it was at their turn, since changes are made at the end of a visit and none has
    // happened since.
    for (size_t i = static_cast<size_t>(last[pass] + 1); i < w.index; ++i) {
      ASSERT_FALSE(Due(walkers[i].Get())) << "pass " << pass << " skipped component " << i;
      ++skips;
    }
    ASSERT_TRUE(Due(&w)) << "pass " << pass << " visited component " << w.index;
    // Strictly greater, so a second visit in the same pass fails as well as one out of order.
    ASSERT_GT(static_cast<long>(w.index), last[pass]) << "pass " << pass << " out of order";
    last[pass] = static_cast<long>(w.index);
    ++visits;
    // Comes last because it may disable this very walker, which would make the checks above fail.
    Change(w);
  }
  // The end of a pass: nothing due was left out after the last visit.
  void EndPass(Pass pass) {
    // The range includes walkers added during the pass; they have not started, so they are not
    // due.
    for (size_t i = static_cast<size_t>(last[pass] + 1); i < walkers.size(); ++i)
      ASSERT_FALSE(Due(walkers[i].Get())) << "pass " << pass << " left out component " << i;
    last[pass] = -1;
  }

  Walker* RandomWalker() { return walkers[static_cast<size_t>(Pick(static_cast<int>(walkers.size())))].Get(); }
  GameObject* RandomObject() { return objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))].Get(); }

  // Makes at most one change per visit, on this walker or a random one; a draw of 9 does nothing.
  // Destroyed entries come back as null and are skipped.
  void Change(Walker& self) {
    switch (Pick(10)) {
      case 0:
        if (Walker* w = RandomWalker()) w->SetEnabled(!w->Enabled());
        break;
      case 1:
        if (GameObject* o = RandomObject()) o->SetActive(!o->ActiveSelf());
        break;
      case 2:
        if (GameObject* o = RandomObject()) Add(o);
        break;
      case 3: Add(&self.gameObject()); break;
      case 4:
        // The second draw makes destruction rare, here one visit in 30, so the crowd does not die
        // out.
        if (Pick(3) == 0) Destroy(&self);
        break;
      case 5:
        if (Walker* w = RandomWalker(); w && Pick(3) == 0) Destroy(w);
        break;
      case 6:
        if (GameObject* o = RandomObject(); o && Pick(6) == 0) Destroy(o);
        break;
      case 7: self.SetEnabled(false); break;
      case 8:
        // The visiting walker's own object is left where it is. A null parent, drawn one time in
        // three or met as a destroyed object, makes the other one a root.
        if (GameObject* o = RandomObject(); o && o != &self.gameObject()) {
          GameObject* parent = Pick(3) == 0 ? nullptr : RandomObject();
          o->transform().SetParent(parent ? &parent->transform() : nullptr);
        }
        break;
      default: break;
    }
  }
};

void Walker::FixedUpdate() {
  crowd->Visit(kFixedPass, *this);
}
void Walker::Update() {
  crowd->Visit(kUpdatePass, *this);
}
void Walker::LateUpdate() {
  crowd->Visit(kLatePass, *this);
}

// Ends the passes: FixedStep follows the FixedUpdate pass, LateFrame the LateUpdate pass, and
// the frame's routines the Update pass (from the second frame: a routine first resumes in the frame
// after it starts).
struct PassEnds : RuntimeSystem {
  explicit PassEnds(Crowd* c) : crowd(c) {}
  Crowd* crowd;
  // The first frame has no routine to end its Update pass, so the index is reset here, or the
  // second frame's first visit would look out of order.
  void FrameStart() override { crowd->last[kUpdatePass] = -1; }
  void FixedStep(float) override { crowd->EndPass(kFixedPass); }
  void LateFrame(float, float) override { crowd->EndPass(kLatePass); }
};

struct UpdateEnd : Component {
  Crowd* crowd = nullptr;
  void Start() override {
    // The crowd is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while the lambda object is gone once this statement ends and captures would dangle at the
    // first resume.
    StartCoroutine([](Crowd* c) -> Coroutine {
      for (;;) {
        co_await WaitForNextFrame();
        c->EndPass(kUpdatePass);
      }
    }(crowd));
  }
};

class FramePassRule : public RuntimeTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FramePassRule, VisitsWhatTheUncachedRuleWouldThroughRandomChanges) {
  Crowd crowd(GetParam());
  runtime->AddSystem(std::make_unique<PassEnds>(&crowd));
  // This object is not in the crowd's list, so no random change can disable or destroy it and stop
  // the checks. The pointer is set before the first frame, when Start reads it.
  GameObject::Create("update end")->AddComponent<UpdateEnd>()->crowd = &crowd;
  crowd.Build(30);
  for (int frame = 0; frame < 200; ++frame) {
    // Re-enable some between frames, so the crowd keeps moving.
    for (int k = 0; k < 4; ++k) {
      if (Walker* w = crowd.RandomWalker()) w->SetEnabled(true);
      if (GameObject* o = crowd.RandomObject()) o->SetActive(true);
    }
    if (frame % 20 == 0) crowd.Build(5);
    // A frame of 0.05 covers two or three steps of 0.02, one of 1/60 none or one. Each step is a
    // FixedUpdate pass of its own, ended by FixedStep.
    FrameOf(frame % 3 == 0 ? 0.05f : 1.0f / 60.0f);  // none, one or several fixed steps
    // A failed ASSERT in Visit or EndPass returns from that function alone, so the test has to
    // stop itself.
    if (HasFatalFailure()) return;
  }
  // Guards against a run that passes because almost nothing was visited or skipped.
  EXPECT_GT(crowd.visits, 2000);
  EXPECT_GT(crowd.skips, 500);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FramePassRule, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
