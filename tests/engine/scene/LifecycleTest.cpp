/*
 * Checks when components receive their lifecycle hooks and when objects really go away. Most tests
 * attach a Recorder, or a small local component, change activity, enabled state or lifetime, step
 * some frames and compare the recorded entries. Activation hooks are expected at once, Start and
 * the update hooks wait for a frame, and destruction waits for the end of the frame. Ref handles
 * are used to watch objects across that point, because raw pointers may no longer be followed
 * after it.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "RuntimeTest.h"
#include "engine/scene/Resources.h"

using namespace engine;
using Log = std::vector<std::string>;

// The log outlives the runtime: components still write to it while the runtime tears down.
class Lifecycle : public RuntimeTest {
 protected:
  Log log;
};

TEST_F(Lifecycle, HooksRunInTheDocumentedOrder) {
  auto* object = GameObject::Create("a");
  object->AddComponent<Recorder>(&log);
  // The object is active, so both hooks have already run when AddComponent returns, before any
  // frame.
  EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable"}));
  log.clear();
  // 0.02 s: exactly one fixed step, after Start and before Update.
  FrameOf(0.02f);
  EXPECT_EQ(log, (Log{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  log.clear();
  object->SetActive(false);
  // The object is already inactive, so destroying it adds no second OnDisable; only OnDestroy
  // follows, at the end of the next frame.
  Destroy(object);
  EXPECT_EQ(log, (Log{"r.OnDisable"}));
  Frames(1);
  EXPECT_EQ(log, (Log{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, EnabledStateFollowsTheHierarchy) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent);
  auto* recorder = child->AddComponent<Recorder>(&log, "c");
  log.clear();
  // The parent's switch gives the first OnDisable and its return the OnEnable. The child's own two
  // changes in between leave its effective state alone and log nothing, and of the two
  // SetEnabled(false) calls only the first is a change.
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  child->SetActive(false);  // already inactive in the hierarchy: nothing more happens
  child->SetActive(true);
  parent->SetActive(true);
  recorder->SetEnabled(false);
  recorder->SetEnabled(false);
  EXPECT_EQ(log, (Log{"c.OnDisable", "c.OnEnable", "c.OnDisable"}));
}

TEST_F(Lifecycle, ComponentOnAnInactiveObjectWaitsForActivationToAwake) {
  auto* object = GameObject::Create("a");
  object->SetActive(false);
  object->AddComponent<Recorder>(&log);
  Frames(2);
  EXPECT_TRUE(log.empty());
  object->SetActive(true);
  Frames(1);
  // The first frame after activation also logs update hooks, so only the first three entries are
  // compared.
  EXPECT_EQ(log.at(0), "r.Awake");
  EXPECT_EQ(log.at(1), "r.OnEnable");
  EXPECT_EQ(log.at(2), "r.Start");
}

TEST_F(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStarts) {
  struct Late : Component {
    Log* log;
    // Disabled in the constructor, so the component is already off when AddComponent comes to wake
    // it.
    explicit Late(Log* l) : log(l) { SetEnabled(false); }
    void Awake() override { log->push_back("Awake"); }
    void Start() override { log->push_back("Start"); }
  };
  auto* object = GameObject::Create("a");
  auto* late = object->AddComponent<Late>(&log);
  Frames(2);
  EXPECT_EQ(log, (Log{"Awake"}));
  // Awake has had its one run and is not repeated; enabling only releases the Start that was held
  // back.
  late->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(log, (Log{"Awake", "Start"}));
}

TEST_F(Lifecycle, TemplatesAwakeOnlyAfterTheWholeTreeIsWired) {
  // A component that reads a field set by the builder after AddComponent, as a prefab's fields are.
  struct Wired : Component {
    // Starts at -1 so that an Awake that never ran can be told from one that ran too early and saw
    // the default 0.
    int seenInAwake = -1;
    int value = 0;
    GameObject* sibling = nullptr;
    bool siblingKnown = false;
    void Awake() override {
      seenInAwake = value;
      siblingKnown = sibling != nullptr;
    }
  };
  Resources::RegisterTemplate("Tests/Wired", [](GameObject* parent) {
    auto* root = GameObject::Create("Wired", parent);
    auto* wired = root->AddComponent<Wired>();
    // Set after AddComponent has returned. If Awake ran inside that call, as it does for an active
    // object made directly, seenInAwake would be 0 instead of 42 and the sibling would still be
    // null.
    wired->value = 42;
    wired->sibling = GameObject::Create("Sibling", root);
    return root;
  });
  GameObject* made = Resources::Instantiate("Tests/Wired");
  ASSERT_NE(made, nullptr);
  auto* wired = made->GetComponent<Wired>();
  EXPECT_EQ(wired->seenInAwake, 42);
  EXPECT_TRUE(wired->siblingKnown);
  EXPECT_EQ(Resources::Instantiate("Tests/Missing"), nullptr);
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndEmptiesHandles) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent);
  auto* recorder = child->AddComponent<Recorder>(&log, "c");
  // After the frame in which the objects are destroyed, only these handles may be asked about
  // them; parent, child and recorder then point to freed objects.
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> recorderRef(recorder);
  Frames(1);
  Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  EXPECT_EQ(GameObject::Find("child"), child);
  Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.Get(), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_EQ(log.back(), "c.OnDestroy");
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
  auto* object = GameObject::Create("a");
  auto* recorder = object->AddComponent<Recorder>(&log);
  recorder->recordFrames = false;
  Destroy(recorder);
  Frames(1);
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_FALSE(object->IsDestroyed());
  EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
  auto* object = GameObject::Create("a");
  Ref<GameObject> ref(object);
  Destroy(object, 0.5f);
  // 20 frames are 0.33 s, short of the 0.5 s delay; the 15 below bring the total to 0.58 s.
  Frames(20);
  EXPECT_TRUE(ref);
  Frames(15);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, HandlerThatDestroysOthersDuringDestructionIsSafe) {
  struct Chain : Component {
    GameObject* other = nullptr;
    // Asks for another destruction while one is being carried out. The request must be honoured in
    // the same frame, so the pending destructions have to accept additions while they are worked
    // through.
    void OnDestroy() override { Destroy(other); }
  };
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  a->AddComponent<Chain>()->other = b;
  Ref<GameObject> refB(b);
  Destroy(a);
  Frames(1);
  EXPECT_FALSE(refB);
}

TEST_F(Lifecycle, FocusAndQuitReachEnabledComponents) {
  struct Hooks : Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* hooks = GameObject::Create("a")->AddComponent<Hooks>();
  runtime->GetInput().Feed({InputEvent::Kind::FocusLost, {}});
  runtime->GetInput().Feed({InputEvent::Kind::FocusGained, {}});
  runtime->GetInput().Feed({InputEvent::Kind::Quit, {}});
  // One frame delivers all three events, in the order they were fed.
  Frames(1);
  EXPECT_EQ(hooks->seen, (std::vector<std::string>{"blur", "focus", "quit"}));
}
