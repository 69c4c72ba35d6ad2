/*
 * Steps the Animation component through clips built in code and checks the events it sends, the
 * pose it gives a bone and the play state it reports. The fixture supplies an actor with a bone,
 * an event recorder and an Animation; a test adds clips, starts one with Play or CrossFade, then
 * moves time with Advance or with whole frames. Clips mostly slide the bone along x, so one float
 * shows which clip is applied and with what weight. The two Skeleton tests use a bare Runtime and
 * build bone hierarchies from lists instead.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Records the animation events the object receives, with the clip time they arrived at.
class EventLog : public Component {
 public:
  // An entry is the bare event name, or the name with its argument in brackets, such as
  // "Speed(0.2)".
  std::vector<std::string> calls;
  // Called after the event is recorded, with the bare name, so a test can act while the component
  // is still sending events. Left empty, it is skipped.
  std::function<void(const std::string&)> onCall;

  // The handler keeps its own copy of the name because it outlives this call. It also holds
  // `this`, so it must not be called once the component is gone.
  void Listen(const std::string& name) {
    RegisterMessage(name, [this, name](const MessageArg& arg) {
      std::string text = name;
      if (!std::holds_alternative<std::monostate>(arg)) text += "(" + MessageText(arg) + ")";
      calls.push_back(text);
      if (onCall) onCall(name);
    });
  }
};

// The clip starts with no keys or events, so its length is set by hand.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, AnimationWrapMode mode) {
  auto clip = std::make_shared<AnimationClip>(name, mode);
  clip->SetLength(length);
  return clip;
}

// A clip that moves bone "B" along x from `from` to `to` over its length, linearly.
std::shared_ptr<AnimationClip> Slide(const std::string& name, float length, float from, float to,
                                     AnimationWrapMode mode = AnimationWrapMode::Once) {
  auto clip = Clip(name, length, mode);
  // Linear keys make positions easy to predict: x = from + (to - from) * t / length, so a slide
  // from 0 to 2 over one second is at 0.5 when t is 0.25.
  clip->SetPositionKeys("B", {{0.0f, Vec3(from, 0, 0)}, {length, Vec3(to, 0, 0)}}, Interpolation::Linear);
  return clip;
}

class AnimationTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    object = GameObject::Create("Actor");
    // The inner call puts Root under the actor and the outer one puts B under Root, so the bone's
    // path from the actor is "Root/B".
    bone = GameObject::Create("B", GameObject::Create("Root", object));
    log = object->AddComponent<EventLog>();
    // Events with other names have no receiver here and get reported in the log. A test that uses
    // a new event name must add it to this list.
    for (const char* name : {"A", "B", "C", "Start", "End", "Speed"}) log->Listen(name);
    anim = object->AddComponent<Animation>();
    // Switched off before the first frame, so Start plays nothing and each test chooses its own
    // clip.
    anim->playAutomatically = false;
    Frames(1);  // Awake and Start
  }

  float BoneX() const { return bone->transform().LocalPosition().x; }

  // These plain pointers do not notice when the object is destroyed; the test that destroys it
  // watches a Ref instead.
  GameObject* object = nullptr;
  GameObject* bone = nullptr;
  EventLog* log = nullptr;
  Animation* anim = nullptr;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(AnimationTest, EventsFireOnceInTimeOrderEvenWhenAFrameSkipsThem) {
  auto clip = Clip("c", 1.0f, AnimationWrapMode::Once);
  // B is added before the earlier A, so the expected order A, B, C cannot come from the order of
  // adding alone.
  clip->AddEvent(0.5f, "B");
  clip->AddEvent(0.2f, "A");
  clip->AddEvent(0.5f, "C");  // same time as B: after it, in the order added
  anim->AddClip(clip);
  anim->Play("c");
  anim->Advance(0.1f);
  EXPECT_TRUE(log->calls.empty());
  anim->Advance(0.6f);  // skips over all three at once
  EXPECT_EQ(log->calls, (Calls{"A", "B", "C"}));
  // Moves from 0.7 to 0.8, where no event lies, so the count stays at three.
  anim->Advance(0.1f);
  EXPECT_EQ(log->calls.size(), 3u);
}

TEST_F(AnimationTest, EventsAtTheStartAndTheEndOfAClipPlayedOnce) {
  auto clip = Clip("c", 1.0f, AnimationWrapMode::Once);
  clip->AddEvent(0.0f, "Start");
  clip->AddEvent(1.0f, "End");
  anim->AddClip(clip);
  anim->Play("c");
  anim->Advance(0.5f);
  EXPECT_EQ(log->calls, (Calls{"Start"}));
  EXPECT_TRUE(anim->IsPlaying("c"));
  // Time lands exactly on the clip's length: the event there is still sent, and the clip stops in
  // the same step.
  anim->Advance(0.5f);
  EXPECT_EQ(log->calls, (Calls{"Start", "End"}));
  EXPECT_FALSE(anim->IsPlaying("c"));
  anim->Advance(1.0f);
  EXPECT_EQ(log->calls.size(), 2u);
}

TEST_F(AnimationTest, LoopingClipFiresEachEventOncePerPass) {
  auto clip = Clip("c", 1.0f, AnimationWrapMode::Loop);
  clip->AddEvent(0.0f, "Start");
  clip->AddEvent(0.5f, "A");
  clip->AddEvent(1.0f, "End");
  anim->AddClip(clip);
  anim->Play("c");
  // 0 → 0.9: Start, A. 0.9 → 1.0 (exactly the end): End, and the next pass's Start.
  anim->Advance(0.9f);
  EXPECT_EQ(log->calls, (Calls{"Start", "A"}));
  anim->Advance(0.1f);
  EXPECT_EQ(log->calls, (Calls{"Start", "A", "End", "Start"}));
  // One long frame over two and a half passes fires every pass in order.
  log->calls.clear();
  // Total time goes from 1.0 to 3.6: A at 1.5, End and Start at 2.0, A at 2.5, End and Start at
  // 3.0, A at 3.5. The Start at 1.0 went out in the step before and is not repeated.
  anim->Advance(2.6f);
  EXPECT_EQ(log->calls, (Calls{"A", "End", "Start", "A", "End", "Start", "A"}));
  // Time is the position within the pass, while NormalizedTime also counts finished passes: 3.6 in
  // total is 0.6 into the fourth pass.
  EXPECT_NEAR(anim->GetState("c")->Time(), 0.6f, 1e-4f);
  EXPECT_NEAR(anim->GetState("c")->NormalizedTime(), 3.6f, 1e-4f);
}

TEST_F(AnimationTest, PingPongFiresEventsInBothDirections) {
  auto clip = Clip("c", 1.0f, AnimationWrapMode::PingPong);
  clip->AddEvent(0.2f, "A");
  clip->AddEvent(0.8f, "B");
  anim->AddClip(clip);
  anim->Play("c");
  // Total time 1.5 passes 0.2 and 0.8 going forwards, turns at 1.0 and passes 0.8 again on the way
  // back, hence the second B.
  anim->Advance(1.5f);  // forwards to 1, back to 0.5
  EXPECT_EQ(log->calls, (Calls{"A", "B", "B"}));
  anim->Advance(0.4f);  // back to 0.1
  EXPECT_EQ(log->calls, (Calls{"A", "B", "B", "A"}));
}

TEST_F(AnimationTest, EventArgumentsReachTheHandler) {
  auto clip = Clip("c", 1.0f, AnimationWrapMode::Once);
  // The extra value travels with the event as its message argument, which EventLog turns into
  // text.
  clip->AddEvent(0.1f, "Speed", 0.2f);
  anim->AddClip(clip);
  anim->Play("c");
  anim->Advance(0.2f);
  EXPECT_EQ(log->calls, (Calls{"Speed(0.2)"}));
}

TEST_F(AnimationTest, EventWithoutReceiverIsReported) {
  auto clip = Clip("c", 1.0f, AnimationWrapMode::Once);
  clip->AddEvent(0.1f, "Nobody");
  anim->AddClip(clip);
  anim->Play("c");
  LogCapture capture;
  anim->Advance(0.2f);
  EXPECT_EQ(capture.Count("Nobody"), 1);
}

TEST_F(AnimationTest, SpeedChangesWhilePlayingIncludingAFreezeFrame) {
  auto clip = Slide("c", 1.0f, 0.0f, 1.0f);
  clip->AddEvent(0.5f, "A");
  anim->AddClip(clip);
  anim->Play("c");
  anim->Advance(0.5f);
  EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);
  EXPECT_EQ(log->calls.size(), 1u);
  // The new speed scales only the time still to come: 0.1 s at 0.01 adds 0.001, giving 0.501, and
  // 0.1 s at 2 then adds 0.2, giving 0.701.
  anim->GetState("c")->speed = 0.01f;
  anim->Advance(0.1f);
  EXPECT_NEAR(BoneX(), 0.501f, 1e-5f);
  anim->GetState("c")->speed = 2.0f;
  anim->Advance(0.1f);
  EXPECT_NEAR(BoneX(), 0.701f, 1e-5f);
  EXPECT_EQ(log->calls.size(), 1u);  // the event at 0.5 stays fired
}

TEST_F(AnimationTest, NegativeSpeedPlaysBackwardsAndFiresPassedEvents) {
  auto clip = Slide("c", 1.0f, 0.0f, 1.0f, AnimationWrapMode::ClampForever);
  clip->AddEvent(0.3f, "A");
  clip->AddEvent(0.6f, "B");
  anim->AddClip(clip);
  anim->Play("c");
  anim->Advance(0.8f);
  // The forward run has already sent A and B; clearing them leaves just what the backward run
  // sends.
  log->calls.clear();
  anim->GetState("c")->speed = -1.0f;
  // Runs from 0.8 down to 0.2, meeting 0.6 before 0.3, so B comes before A.
  anim->Advance(0.6f);
  EXPECT_NEAR(BoneX(), 0.2f, 1e-5f);
  EXPECT_EQ(log->calls, (Calls{"B", "A"}));
}

TEST_F(AnimationTest, PlayAppliesTheKeyedPoseAndStopsOtherClips) {
  anim->AddClip(Slide("a", 1.0f, 0.0f, 2.0f));
  // This clip holds the bone at 10 throughout, so any remaining share of "a" would pull the
  // position away from 10.
  anim->AddClip(Slide("b", 1.0f, 10.0f, 10.0f));
  anim->Play("a");
  anim->Advance(0.25f);
  EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);
  anim->Play("b");
  EXPECT_FALSE(anim->IsPlaying("a"));
  EXPECT_TRUE(anim->IsPlaying("b"));
  anim->Advance(0.1f);
  EXPECT_NEAR(BoneX(), 10.0f, 1e-5f);
}

TEST_F(AnimationTest, PlayKeepsTheTimeOfAClipAlreadyPlaying) {
  anim->AddClip(Slide("a", 1.0f, 0.0f, 1.0f));
  anim->Play("a");
  anim->Advance(0.4f);
  // Playing a clip that is already playing does not rewind it.
  anim->Play("a");
  EXPECT_NEAR(anim->GetState("a")->Time(), 0.4f, 1e-6f);
}

TEST_F(AnimationTest, UnknownClipNamesAreRejectedWithAWarning) {
  anim->AddClip(Slide("a", 1.0f, 0.0f, 1.0f));
  LogCapture capture;
  EXPECT_FALSE(anim->Play("nope"));
  EXPECT_FALSE(anim->CrossFade("nope", 0.2f));
  // One warning for each refused call, with the name in quotes.
  EXPECT_EQ(capture.Count("\"nope\""), 2);
  EXPECT_FALSE(anim->IsPlaying("nope"));
}

TEST_F(AnimationTest, CrossFadeBlendsWeightsAndStopsTheOldClip) {
  anim->AddClip(Slide("a", 1.0f, 0.0f, 0.0f, AnimationWrapMode::Loop));
  anim->AddClip(Slide("b", 1.0f, 10.0f, 10.0f, AnimationWrapMode::Loop));
  anim->Play("a");
  anim->Advance(0.1f);
  ASSERT_TRUE(anim->CrossFade("b", 0.4f));
  // A quarter of the 0.4 s fade has passed, so the weights are 0.25 and 0.75, and the bone is at
  // 0.75 * 0 + 0.25 * 10 = 2.5.
  anim->Advance(0.1f);
  EXPECT_NEAR(anim->GetState("b")->Weight(), 0.25f, 1e-5f);
  EXPECT_NEAR(anim->GetState("a")->Weight(), 0.75f, 1e-5f);
  EXPECT_NEAR(BoneX(), 2.5f, 1e-4f);
  EXPECT_TRUE(anim->IsPlaying("a"));  // still playing while it fades out
  anim->Advance(0.3f);
  EXPECT_NEAR(BoneX(), 10.0f, 1e-4f);
  // The fade is complete after the previous step. The old clip is checked one small step later, so
  // the test does not depend on whether it stops in the very step that ends the fade.
  anim->Advance(0.01f);
  EXPECT_FALSE(anim->IsPlaying("a"));
  EXPECT_NEAR(anim->GetState("b")->Weight(), 1.0f, 1e-6f);
}

TEST_F(AnimationTest, CrossFadeStartsAStoppedClipFromTheBeginning) {
  anim->AddClip(Slide("a", 1.0f, 0.0f, 0.0f, AnimationWrapMode::Loop));
  anim->AddClip(Slide("b", 1.0f, 0.0f, 1.0f, AnimationWrapMode::Loop));
  anim->Play("b");
  anim->Advance(0.7f);
  // Stops "b" at 0.7. The fade that follows has to start it again from 0, not resume from there.
  anim->Play("a");
  anim->CrossFade("b", 0.1f);
  EXPECT_EQ(anim->GetState("b")->Time(), 0.0f);
}

TEST_F(AnimationTest, AFadingOutClipFiresNoMoreEvents) {
  auto a = Clip("a", 1.0f, AnimationWrapMode::Loop);
  a->AddEvent(0.95f, "A");
  anim->AddClip(a);
  anim->AddClip(Clip("b", 1.0f, AnimationWrapMode::Loop));
  anim->Play("a");
  anim->Advance(0.9f);
  // The fade lasts 0.3 s and the next step covers 0.1 s, so "a" is still fading when it reaches
  // its event.
  anim->CrossFade("b", 0.3f);
  anim->Advance(0.1f);  // "a" passes 0.95 while fading out
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(AnimationTest, EventHandlersMayChangeClipsWhileEventsAreSent) {
  auto a = Clip("a", 1.0f, AnimationWrapMode::Loop);
  a->AddEvent(1.0f, "End");
  auto b = Clip("b", 1.0f, AnimationWrapMode::Loop);
  b->AddEvent(0.0f, "Start");
  anim->AddClip(a);
  anim->AddClip(b);
  log->onCall = [&](const std::string& name) {
    if (name == "End") anim->CrossFade("b", 0.1f);
  };
  anim->Play("a");
  // The End handler starts "b" in the middle of this step. The Start event of "b" at time 0 waits
  // for the next Advance, so just End is recorded here.
  anim->Advance(1.0f);
  EXPECT_EQ(log->calls, (Calls{"End"}));
  anim->Advance(0.05f);
  EXPECT_EQ(log->calls, (Calls{"End", "Start"}));  // "b" fired its start event once
  EXPECT_TRUE(anim->IsPlaying("b"));
}

TEST_F(AnimationTest, HandlerThatDestroysTheObjectLetsTheFrameFinish) {
  auto a = Clip("a", 1.0f, AnimationWrapMode::Once);
  a->AddEvent(0.1f, "A");
  a->AddEvent(0.2f, "B");
  anim->AddClip(a);
  // Tests false once the object is gone, which the plain pointer cannot show.
  Ref<GameObject> handle(object);
  log->onCall = [&](const std::string&) { Destroy(object); };
  anim->Play("a");
  // One frame is 1/60 s, well short of the first event at 0.1, so nothing is destroyed yet.
  Frames(1);
  anim->Play("a");
  FrameOf(0.5f);  // both events are sent in the frame; the object goes at its end
  EXPECT_FALSE(handle);
}

TEST_F(AnimationTest, OnceClipLeavesTheBonesAtItsLastPose) {
  anim->AddClip(Slide("a", 0.5f, 0.0f, 3.0f));
  anim->Play("a");
  // Overshoots the 0.5 s clip by far; the pose at its end must still be applied before the clip
  // stops.
  anim->Advance(2.0f);
  EXPECT_FALSE(anim->IsPlaying("a"));
  EXPECT_NEAR(BoneX(), 3.0f, 1e-5f);
  // A stopped clip no longer drives the bone, and the bone is not put back to its earlier pose
  // either.
  anim->Advance(0.1f);
  EXPECT_NEAR(BoneX(), 3.0f, 1e-5f);
}

TEST_F(AnimationTest, ClampForeverKeepsPlayingTheLastFrame) {
  anim->AddClip(Slide("a", 0.5f, 0.0f, 3.0f, AnimationWrapMode::ClampForever));
  anim->Play("a");
  anim->Advance(2.0f);
  // Unlike a clip played once, this one counts as playing after its end and holds the last pose.
  EXPECT_TRUE(anim->IsPlaying("a"));
  EXPECT_NEAR(BoneX(), 3.0f, 1e-5f);
}

TEST_F(AnimationTest, MissingBonesAreReportedOnceAndTheRestAnimates) {
  auto clip = Slide("a", 1.0f, 0.0f, 1.0f);
  clip->SetPositionKeys("Ghost", {{0.0f, Vec3(0)}, {1.0f, Vec3(1)}}, Interpolation::Linear);
  anim->AddClip(clip);
  LogCapture capture;
  anim->Play("a");
  anim->Advance(0.5f);
  // A second step, so a warning repeated on each Advance would be counted twice.
  anim->Advance(0.1f);
  EXPECT_EQ(capture.Count("Ghost"), 1);
  EXPECT_NEAR(BoneX(), 0.6f, 1e-5f);
}

TEST_F(AnimationTest, BareNamesResolveUnderTheBoneRootAndPathsFromTheObject) {
  // An object named "B" outside the bone root must not be animated.
  GameObject* decoy = GameObject::Create("B", object);
  // Placed ahead of Root, so a search by name through the whole actor could meet the decoy before
  // the real bone.
  decoy->transform().SetAsFirstSibling();
  auto clip = Slide("a", 1.0f, 0.0f, 1.0f);
  // The path starts at the actor although the bone root is Root. The bare "B" and "Root/B" must
  // both end at the same bone.
  clip->SetScaleKeys("Root/B", {{0.0f, Vec3(2.0f)}, {1.0f, Vec3(2.0f)}}, Interpolation::Linear);
  anim->AddClip(clip);
  anim->SetBoneRoot(&object->transform().Find("Root")->gameObject().transform());
  anim->Play("a");
  anim->Advance(0.5f);
  EXPECT_EQ(decoy->transform().LocalPosition(), Vec3(0.0f));
  EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);
  EXPECT_EQ(bone->transform().LocalScale(), Vec3(2.0f));
}

TEST_F(AnimationTest, RotationTracksTakeTheShortWayRound) {
  auto clip = Clip("r", 1.0f, AnimationWrapMode::Once);
  clip->SetRotationEuler("B", {{0.0f, Vec3(0, 170, 0)}, {1.0f, Vec3(0, -170, 0)}}, Interpolation::Linear);
  anim->AddClip(clip);
  anim->Play("r");
  anim->Advance(0.5f);
  // Half-way between 170 and 190 degrees is 180, not 0.
  const Vec3 forward = bone->transform().LocalRotation() * Vec3(0, 0, 1);
  // A half turn about y points forward at -z. Going the long way would pass through 0 degrees and
  // give +1 instead.
  EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
}

TEST_F(AnimationTest, HermiteRotationPassesThroughItsKeys) {
  auto clip = Clip("r", 2.0f, AnimationWrapMode::Once);
  clip->SetRotationEuler("B", {{0.0f, Vec3(0)}, {1.0f, Vec3(60, 0, 0)}, {2.0f, Vec3(0)}}, Interpolation::Hermite);
  anim->AddClip(clip);
  anim->Play("r");
  anim->Advance(1.0f);
  EXPECT_NEAR(math::Angle(bone->transform().LocalRotation() * Vec3(0, 0, 1), Vec3(0, 0, 1)), 60.0f, 0.01f);
  // Between the keys at 60 and 0 degrees the exact angle depends on the curve, so only its bounds
  // are checked.
  anim->Advance(0.5f);
  const float mid = math::Angle(bone->transform().LocalRotation() * Vec3(0, 0, 1), Vec3(0, 0, 1));
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 60.0f);
}

// A culling mode and a visibility answer, with whether the bone should then follow the clip.
struct CullingCase {
  AnimationCullingType type;
  bool visible;
  bool bonesMove;
};

class AnimationCulling : public AnimationTest, public ::testing::WithParamInterface<CullingCase> {
 protected:
  void TearDown() override {
    // The query is static and so outlasts the test, while its lambda refers to a local of the test
    // body. It has to be cleared before anything else can call it.
    Animation::SetVisibilityQuery(nullptr);
    AnimationTest::TearDown();
  }
};

TEST_P(AnimationCulling, HiddenObjectsKeepTimeAndEventsButNotPoses) {
  const CullingCase& c = GetParam();
  Animation::SetVisibilityQuery([&](const GameObject&) { return c.visible; });
  anim->cullingType = c.type;
  auto clip = Slide("a", 1.0f, 0.0f, 1.0f);
  clip->AddEvent(0.2f, "A");
  anim->AddClip(clip);
  anim->Play("a");
  anim->Advance(0.5f);
  // Time and events are expected to be the same in all the cases; just the pose depends on
  // culling, with a culled bone staying at its initial 0.
  EXPECT_EQ(log->calls.size(), 1u);
  EXPECT_NEAR(anim->GetState("a")->Time(), 0.5f, 1e-6f);
  EXPECT_NEAR(BoneX(), c.bonesMove ? 0.5f : 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Types, AnimationCulling,
                         ::testing::Values(CullingCase{AnimationCullingType::AlwaysAnimate, false, true},
                                           CullingCase{AnimationCullingType::BasedOnRenderers, false, false},
                                           CullingCase{AnimationCullingType::BasedOnRenderers, true, true}));

TEST_F(AnimationTest, FramesAdvanceByScaledTimeAndPlayTheDefaultClip) {
  // A fresh object whose playAutomatically is left alone, unlike the fixture's, so Start plays its
  // default clip.
  GameObject* other = GameObject::Create("Other");
  GameObject* b = GameObject::Create("B", other);
  auto* a = other->AddComponent<Animation>();
  a->AddClip(Slide("walk", 1.0f, 0.0f, 1.0f));
  a->defaultClip = "walk";
  Frames(1);  // Start plays it, and the frame's Update advances it
  EXPECT_TRUE(a->IsPlaying("walk"));
  const float before = b->transform().LocalPosition().x;
  EXPECT_NEAR(before, 1.0f / 60.0f, 1e-5f);
  Time::SetTimeScale(0.5f);
  FrameOf(0.2f);
  // A 0.2 s frame at half time scale moves the clip by 0.1 s, which is 0.1 along x.
  EXPECT_NEAR(b->transform().LocalPosition().x - before, 0.1f, 1e-5f);
}

TEST(Skeleton, BuildsTheHierarchyAndFindsBonesByName) {
  Runtime runtime;
  GameObject* holder = GameObject::Create("Holder");
  // Each entry gives a name, a parent name and a position relative to that parent; an empty parent
  // name marks the root.
  GameObject* root = Skeleton::Build(holder, {{"Hips", "", Vec3(0, 1, 0)},
                                              {"Spine", "Hips", Vec3(0, 0.2f, 0)},
                                              {"LeftUpLeg", "Hips", Vec3(-0.1f, 0, 0)},
                                              {"Head", "Spine", Vec3(0, 0.5f, 0)}});
  ASSERT_NE(root, nullptr);
  auto bones = Skeleton::CollectBones(root->transform());
  EXPECT_EQ(bones.size(), 4u);
  // Heights add up along the chain from Hips through Spine to Head: 1 + 0.2 + 0.5 = 1.7.
  EXPECT_NEAR(bones.at("Head")->Position().y, 1.7f, 1e-5f);
  EXPECT_EQ(bones.at("LeftUpLeg")->Parent(), &root->transform());
}

TEST(Skeleton, RejectsBadDescriptionsAndBuildsNothing) {
  Runtime runtime;
  GameObject* holder = GameObject::Create("Holder");
  struct Bad {
    std::vector<BoneDef> bones;
    const char* message;
  };
  const std::vector<Bad> cases = {
      {{}, "no bones"},
      {{{"Hips", ""}, {"Hips", "Hips"}}, "used twice"},
      {{{"Hips", ""}, {"Arm", "Chest"}}, "\"Chest\""},
      {{{"Hips", "World"}}, "must be the root"},
      {{{"Hips", ""}, {"", "Hips"}}, "has no name"},
  };
  for (const Bad& bad : cases) {
    // A new capture for each list, so a message from an earlier one cannot satisfy the check.
    LogCapture capture;
    EXPECT_EQ(Skeleton::Build(holder, bad.bones), nullptr) << bad.message;
    EXPECT_TRUE(capture.Contains(bad.message)) << bad.message;
  }
  // Some lists begin with a valid root and fail later, so this also shows that no partly built
  // hierarchy is left under the holder.
  EXPECT_EQ(holder->transform().ChildCount(), 0);
}

TEST_F(AnimationTest, ClipsChangedWhilePlayingStaySafe) {
  auto clip = Clip("c", 1.0f, AnimationWrapMode::Loop);
  clip->AddEvent(0.1f, "A");
  clip->AddEvent(0.2f, "B");
  anim->AddClip(clip);
  // A handler adding events mid-dispatch: this frame's events are already chosen.
  log->onCall = [&](const std::string& name) {
    // The new events at 0.05 lie inside the step from 0 to 0.3 being sent, yet no C may appear in
    // it.
    if (name == "A")
      for (int i = 0; i < 50; ++i) clip->AddEvent(0.05f, "C");
  };
  anim->Play("c");
  anim->Advance(0.3f);
  EXPECT_EQ(log->calls, (Calls{"A", "B"}));
  // A bone channel added later animates after Rebind.
  clip->SetPositionKeys("B", {{0.0f, Vec3(4, 0, 0)}, {1.0f, Vec3(4, 0, 0)}}, Interpolation::Linear);
  // The clip was already in use when the channel was added, so its bone has to be looked up again.
  anim->Rebind();
  log->onCall = nullptr;
  anim->Advance(0.1f);
  EXPECT_NEAR(BoneX(), 4.0f, 1e-5f);
}
