/*
 * Exercises calls made by method name: delayed and repeating invokes, their cancellation, and
 * messages sent to an object or broadcast below it. Named registers three names whose handlers
 * write to its own members; a test schedules or sends by name, steps whole frames through the
 * fixture and then reads what was recorded. Frames last 1/60 s, so the expected counts follow from
 * the delays.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
struct Named : Component {
  std::vector<std::string> calls;
  float lastSpeed = 0;
  Named() {
    // The frame number goes into the entry so that a test can check when the call ran, not just
    // that it ran.
    RegisterMessage("DelayGolfFly", [this] { calls.push_back("DelayGolfFly@" + std::to_string(Time::FrameCount())); });
    RegisterMessage("Other", [this] { calls.push_back("Other"); });
    RegisterMessage("OnAnimationSpeedChange", [this](const MessageArg& arg) { lastSpeed = MessageFloat(arg); });
  }
};
}  // namespace

class Invokes : public RuntimeTest {};

TEST_F(Invokes, NamedDelayedCallRunsOnceAfterItsScaledDelay) {
  auto* named = GameObject::Create("n")->AddComponent<Named>();
  named->Invoke("DelayGolfFly", 0.1f);
  EXPECT_TRUE(named->IsInvoking("DelayGolfFly"));
  Frames(5);  // 0.083 s
  EXPECT_TRUE(named->calls.empty());
  Frames(2);
  ASSERT_EQ(named->calls.size(), 1u);
  EXPECT_EQ(named->calls[0], "DelayGolfFly@6");  // the frame whose scaled time reaches 0.1 s
  EXPECT_FALSE(named->IsInvoking("DelayGolfFly"));
  Frames(30);
  EXPECT_EQ(named->calls.size(), 1u);
}

TEST_F(Invokes, CancelByNameLeavesTheOthers) {
  auto* named = GameObject::Create("n")->AddComponent<Named>();
  named->Invoke("DelayGolfFly", 0.1f);
  named->Invoke("Other", 0.1f);
  named->CancelInvoke("DelayGolfFly");
  Frames(10);
  EXPECT_EQ(named->calls, (std::vector<std::string>{"Other"}));
}

TEST_F(Invokes, DueCallsRunInDueOrder) {
  auto* named = GameObject::Create("n")->AddComponent<Named>();
  named->Invoke("DelayGolfFly", 0.05f);
  // Scheduled second but due first: 0.01 s is reached in the first frame, 0.05 s only after about
  // three.
  named->Invoke("Other", 0.01f);
  Frames(10);
  ASSERT_EQ(named->calls.size(), 2u);
  EXPECT_EQ(named->calls[0], "Other");
}

TEST_F(Invokes, RepeatingCallsKeepGoingUntilCancelled) {
  auto* named = GameObject::Create("n")->AddComponent<Named>();
  named->InvokeRepeating("Other", 0.0f, 0.1f);
  Frames(31);  // ~0.52 s: at 0, 0.1, ..., 0.5
  EXPECT_EQ(named->calls.size(), 6u);
  named->CancelInvoke();
  // A seventh call would fall due at 0.6 s, inside these 30 frames, so an unchanged count shows
  // that CancelInvoke without a name stopped the repetition.
  Frames(30);
  EXPECT_EQ(named->calls.size(), 6u);
}

TEST_F(Invokes, AnUnknownMethodIsLoggedNotCrashed) {
  LogCapture capture;
  auto* named = GameObject::Create("n")->AddComponent<Named>();
  named->Invoke("Missing", 0.0f);
  Frames(1);
  EXPECT_TRUE(capture.Contains("Missing"));
}

TEST_F(Invokes, CallsOfADestroyedComponentNeverRun) {
  auto* named = GameObject::Create("n")->AddComponent<Named>();
  named->Invoke("Other", 0.1f);
  Destroy(&named->gameObject());
  Frames(20);  // nothing to assert on the freed component: the run must simply not touch it
  SUCCEED();
}

TEST_F(Invokes, MessagesByNameReachEveryComponentThatHasTheMethod) {
  auto* object = GameObject::Create("n");
  auto* a = object->AddComponent<Named>();
  // Two components of one type on the same object: the message must not stop at the first that
  // handles it.
  auto* b = object->AddComponent<Named>();
  EXPECT_TRUE(object->SendMessage("OnAnimationSpeedChange", 0.2f));
  EXPECT_FLOAT_EQ(a->lastSpeed, 0.2f);
  EXPECT_FLOAT_EQ(b->lastSpeed, 0.2f);
  EXPECT_FALSE(object->SendMessage("NoSuchMethod"));
  auto* child = GameObject::Create("child", object);
  auto* c = child->AddComponent<Named>();
  // The int 3 has to come out of MessageFloat as 3.0, and c sits on the child, below the object
  // addressed.
  object->BroadcastMessage("OnAnimationSpeedChange", 3);
  EXPECT_FLOAT_EQ(c->lastSpeed, 3.0f);
}
