/*
 * Tests sequences: timelines that hold tweens, waits, callbacks and other sequences and drive them
 * from one clock. Each test builds a timeline, steps frames with Seconds and compares the recorded
 * notes and the target's transform. Building has to be finished before the first frame, since a
 * started sequence takes no more additions. By default a sequence plays at once and is dead when
 * it completes, so tests that restart it, reverse it or look at it afterwards turn auto-kill off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

class SequenceTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    object = GameObject::Create("Target");
  }
  Transform& tr() { return object->transform(); }
  // Rounds to the nearest whole frame. Without the added half, a product just below a whole number
  // would be cut down and lose a frame.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  std::function<void()> Note(const std::string& name) {
    // The name is copied into the closure, but the events are reached through the fixture, so a
    // note must not run after the test has ended.
    return [this, name] { events.push_back(name); };
  }

  GameObject* object = nullptr;
  std::vector<std::string> events;
};

TEST_F(SequenceTest, CallbacksRunOnceInOrder) {
  Sequence s = Sequence::Create();
  s.AppendCallback(Note("start"))
      .Append(Tween::LocalMoveX(tr(), 5.0f, 0.5f).OnComplete(Note("moved")))
      .AppendCallback(Note("middle"))
      .AppendInterval(1.0f)
      .AppendCallback(Note("end"));
  s.OnComplete(Note("complete"));
  // Callbacks take no time, so only the move and the interval count: 0.5 + 1.0.
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Seconds(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  Seconds(3.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "moved", "middle", "end", "complete"}));
  EXPECT_EQ(tr().LocalPosition().x, 5.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OneLongFrameStillRunsEveryCallbackInOrder) {
  Sequence s = Sequence::Create();
  // Callbacks run by time, not by the order they were added. The one inserted at 0.3 s also moves
  // the end of the timeline, so the interval runs from there to 0.5 s and c comes after b.
  s.InsertCallback(0.3f, Note("b")).InsertCallback(0.1f, Note("a")).AppendInterval(0.2f).AppendCallback(Note("c"));
  s.SetUpdate(true);  // a long unscaled frame is not cut to the longest simulated frame
  FrameOf(2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SequenceTest, ReusableSequenceRestartsFromItsStart) {
  // A paused, kept sequence: a backdrop on, slide in with OutBack, wait, slide out with InBack, off.
  tr().SetLocalPosition(Vec3(0, -600, 0));
  int shown = 0, hidden = 0;
  Sequence s = Sequence::Create();
  s.AppendCallback([&] { ++shown; })
      .Append(Tween::LocalMoveY(tr(), 0.0f, 0.5f).SetEase(Ease::OutBack))
      .AppendInterval(1.0f)
      .Append(Tween::LocalMoveY(tr(), -600.0f, 0.5f).SetEase(Ease::InBack))
      .AppendCallback([&] { ++hidden; });
  // Paused before any frame has run, so not even the callback at time 0 has fired by the check
  // below.
  s.SetAutoKill(false).Pause();
  Seconds(1.0f);
  EXPECT_EQ(shown, 0);

  s.Restart();
  // The slide in ends at 0.5 s and the wait lasts until 1.5 s, so at 0.75 s the target rests
  // exactly at 0. The next 1.5 s pass the end at 2.0 s.
  Seconds(0.75f);
  EXPECT_EQ(tr().LocalPosition().y, 0.0f);
  Seconds(1.5f);
  EXPECT_EQ(tr().LocalPosition().y, -600.0f);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(s.IsComplete());

  // A stray value that Restart has to ignore: it goes back to the captured -600 and does not take
  // 123 as a new start.
  tr().SetLocalPosition(Vec3(0, 123, 0));
  s.Restart();  // values go back to the start they were first played from
  EXPECT_EQ(tr().LocalPosition().y, -600.0f);
  Seconds(0.3f);
  s.Restart();  // and again mid-way
  EXPECT_EQ(tr().LocalPosition().y, -600.0f);
  Seconds(2.5f);
  // Three rounds began, but the second was cut off at 0.3 s, before its closing callback, so
  // hidden is one behind.
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(hidden, 2);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, TweensCaptureTheirStartWhenTheSequenceReachesThem) {
  Sequence s = Sequence::Create();
  s.AppendInterval(0.2f).Append(Tween::LocalMoveX(tr(), 10.0f, 0.2f).SetEase(Ease::Linear));
  Seconds(0.1f);
  tr().SetLocalPosition(Vec3(6, 0, 0));  // during the wait
  Seconds(0.2f);
  // The move starts at 0.2 s from the 6 set during the wait, and at 0.3 s it is halfway to 10,
  // which is 8. A start captured when the tween was made would give 5.
  EXPECT_NEAR(tr().LocalPosition().x, 8.0f, 0.1f);
  Seconds(0.2f);
  EXPECT_EQ(tr().LocalPosition().x, 10.0f);
}

TEST_F(SequenceTest, JoinAndInsertPlaceTweensInParallel) {
  GameObject* other = GameObject::Create("Other");
  Sequence s = Sequence::Create();
  // Join starts its tween together with the one just appended, and Insert uses an absolute time.
  // The move covers 0.2 to 0.6 s, the scale 0.2 to 0.4 s and the other object's move 0 to 0.1 s,
  // so the latest end, 0.6 s, is the duration.
  s.AppendInterval(0.2f)
      .Append(Tween::LocalMoveX(tr(), 4.0f, 0.4f).SetEase(Ease::Linear))
      .Join(Tween::Scale(tr(), 2.0f, 0.2f).SetEase(Ease::Linear))
      .Insert(0.0f, Tween::LocalMoveY(other->transform(), 1.0f, 0.1f));
  EXPECT_FLOAT_EQ(s.Duration(), 0.6f);
  Seconds(0.1f);
  EXPECT_EQ(other->transform().LocalPosition().y, 1.0f);
  EXPECT_EQ(tr().LocalScale(), Vec3(1.0f));
  Seconds(0.2f);  // 0.3 s: both the move and the scale are a quarter and a half in
  EXPECT_NEAR(tr().LocalPosition().x, 1.0f, 0.05f);
  EXPECT_NEAR(tr().LocalScale().x, 1.5f, 0.05f);
  Seconds(0.4f);
  EXPECT_EQ(tr().LocalPosition().x, 4.0f);
  EXPECT_EQ(tr().LocalScale(), Vec3(2.0f));
}

TEST_F(SequenceTest, ChildDelayCountsAsPartOfItsPlace) {
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(tr(), 1.0f, 0.2f).SetDelay(0.3f)).AppendCallback(Note("after"));
  // The delay is part of the child's slot, 0.3 + 0.2, so the callback behind it waits for both. At
  // 0.25 s the move has not begun.
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  Seconds(0.25f);
  EXPECT_EQ(tr().LocalPosition().x, 0.0f);
  Seconds(0.35f);
  EXPECT_EQ(tr().LocalPosition().x, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"after"}));
}

TEST_F(SequenceTest, NestedSequencesPlayInside) {
  Sequence inner = Sequence::Create();
  inner.AppendCallback(Note("inner start")).AppendInterval(0.2f).AppendCallback(Note("inner end"));
  Sequence outer = Sequence::Create();
  // Once appended, the inner sequence is advanced by the outer one alone; if it also kept running
  // by itself, its notes would come early or twice.
  outer.AppendCallback(Note("outer start")).Append(inner).AppendCallback(Note("outer end"));
  Seconds(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(SequenceTest, LoopedSequenceRunsItsCallbacksEachRound) {
  Sequence s = Sequence::Create();
  s.AppendCallback(Note("a")).AppendInterval(0.2f).AppendCallback(Note("b"));
  // Three rounds of 0.2 s fit in the second played below. At each seam the b that ends a round
  // must come before the a that opens the next.
  s.SetLoops(3);
  Seconds(1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
}

TEST_F(SequenceTest, PlayedBackwardsItUndoesItsTweensAndRunsCallbacksInReverse) {
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(tr(), 2.0f, 0.2f)).AppendCallback(Note("between")).Append(Tween::Scale(tr(), 3.0f, 0.2f));
  // Without this the sequence would be dead on reaching its end, with nothing left to play
  // backwards.
  s.SetAutoKill(false);
  Seconds(0.6f);
  ASSERT_TRUE(s.IsComplete());
  s.PlayBackwards();
  Seconds(0.6f);
  EXPECT_EQ(tr().LocalPosition().x, 0.0f);
  EXPECT_EQ(tr().LocalScale(), Vec3(1.0f));
  // The callback lies at 0.2 s, between the tweens, and is crossed once in each direction.
  EXPECT_EQ(events, (std::vector<std::string>{"between", "between"}));
}

TEST_F(SequenceTest, CompleteJumpsToTheEndWithEveryCallback) {
  Sequence s = Sequence::Create();
  s.AppendCallback(Note("a")).Append(Tween::LocalMoveX(tr(), 2.0f, 1.0f)).AppendCallback(Note("b"));
  s.OnComplete(Note("done"));
  Frames();
  // The opening callback already ran in the frame above, so Complete must run only what is still
  // ahead: b, then the completion handler.
  s.Complete();
  EXPECT_EQ(tr().LocalPosition().x, 2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DeadTargetIsSkippedAndTheRestGoesOn) {
  GameObject* doomed = GameObject::Create("Doomed");
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(doomed->transform(), 3.0f, 0.2f))
      .Append(Tween::LocalMoveX(tr(), 3.0f, 0.2f))
      .AppendCallback(Note("end"));
  Seconds(0.1f);
  // Half of the first move has played. Losing its target must neither end the sequence nor keep
  // the second move and the callback from their turn.
  DestroyImmediate(doomed);
  Seconds(0.5f);
  EXPECT_EQ(tr().LocalPosition().x, 3.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"end"}));
}

// A screen that builds a celebration sequence calling back into itself.
class Celebration : public Component {
 public:
  // The counter lives in the test, so it can still be read after the component has been freed.
  void Show(int* count) {
    // Passing the component ties the sequence's life to it. The callback below holds a raw pointer
    // to the component, so without that link it would run on freed memory at 0.2 s.
    Sequence s = Sequence::Create(this);
    s.AppendInterval(0.2f).AppendCallback([this, count] {
      ++shown;
      ++*count;
    });
  }
  int shown = 0;
};

TEST_F(SequenceTest, SequenceLinkedToItsComponentDiesWithIt) {
  int count = 0;
  auto* screen = object->AddComponent<Celebration>();
  screen->Show(&count);
  Seconds(0.1f);
  Destroy(object);  // freed at the end of this frame; the callback must never reach it
  Seconds(0.5f);
  EXPECT_EQ(count, 0);
  // The sequence has to be gone from the system, not merely silent.
  EXPECT_EQ(TweenSystem::Of(*runtime).ActiveCount(), 0);
}

TEST_F(SequenceTest, KillingTheSequenceStopsItsTweens) {
  TweenHandle move = Tween::LocalMoveX(tr(), 3.0f, 1.0f);
  Sequence s = Sequence::Create();
  // The tween was created on its own and now belongs to the sequence; the handle still refers to
  // it, so its end can be checked after the kill.
  s.Append(move);
  Seconds(0.2f);
  s.Kill();
  const float x = tr().LocalPosition().x;
  Seconds(1.0f);
  EXPECT_EQ(tr().LocalPosition().x, x);
  EXPECT_FALSE(move.IsActive());
}

TEST_F(SequenceTest, CallbackMayRestartItsOwnSequence) {
  int rounds = 0;
  Sequence s = Sequence::Create();
  s.AppendInterval(0.1f).AppendCallback([&] {
    // Restarts the sequence while it is being advanced. Rounds 1 and 2 restart it and round 3 lets
    // it finish, which takes about 0.3 s of the second played below.
    if (++rounds < 3) s.Restart();
  });
  s.SetAutoKill(false);
  Seconds(1.0f);
  EXPECT_EQ(rounds, 3);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, RefusedAdditionsAreReported) {
  LogCapture log;
  TweenHandle taken = Tween::LocalMoveX(tr(), 1.0f, 0.1f);
  Sequence a = Sequence::Create();
  a.Append(taken);
  Sequence b = Sequence::Create();
  b.Append(taken);
  EXPECT_TRUE(log.Contains("already in a sequence"));
  // A sequence inside itself would have no finite length and would advance itself without end.
  b.Append(b);
  EXPECT_TRUE(log.Contains("cannot hold itself"));
  b.Append(TweenHandle());
  EXPECT_TRUE(log.Contains("empty"));
  // An endless tween has no end, so nothing could be placed after it.
  TweenHandle forever = Tween::LocalMoveY(tr(), 1.0f, 0.1f).SetLoops(-1);
  b.Append(forever);
  EXPECT_TRUE(log.Contains("loops for ever"));

  // One frame starts the sequence, and from then on its timeline is fixed.
  Frames();
  a.AppendCallback([] {});
  EXPECT_TRUE(log.Contains("already started"));
  taken.Pause();  // a tween in a sequence is driven by it alone
  EXPECT_TRUE(log.Contains("driven by its sequence"));
  // Each refused addition must leave b as it was, so it is still empty.
  EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
}

}  // namespace
