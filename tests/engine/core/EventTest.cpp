/*
 * Exercises an event's list of handlers: they run in the order added, and the id returned by Add
 * removes one of them again. The later tests change the list from inside a running handler, where
 * Invoke must neither lose its place, nor run a handler added during that call, nor go on after
 * Clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;

TEST(Event, RunsHandlersInTheOrderAdded) {
  Event<int> event;
  std::vector<std::string> calls;
  event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Event, EmptyUntilAHandlerIsAddedAndAfterItIsRemoved) {
  Event<> event;
  EXPECT_TRUE(event.Empty());
  int id = event.Add([] {});
  EXPECT_FALSE(event.Empty());
  event.Remove(id);
  EXPECT_TRUE(event.Empty());
}

TEST(Event, SetReplacesEveryHandler) {
  Event<> event;
  int first = 0, second = 0;
  event.Add([&] { ++first; });
  event.Set([&] { ++second; });
  event.Invoke();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(Event, HandlerMayRemoveItselfAndAddOthersWhileRunning) {
  Event<> event;
  std::vector<int> calls;
  int self = 0;
  // The id is known only once Add has returned, so the handler captures self by reference and
  // reads it when it runs.
  self = event.Add([&] {
    calls.push_back(1);
    event.Remove(self);
    event.Add([&] { calls.push_back(3); });
  });
  event.Add([&] { calls.push_back(2); });
  event.Invoke();  // the added handler waits for the next call
  event.Invoke();
  // The first call gives 1, 2 and the second 2, 3: the first handler is gone by then, and the one
  // it added stands last.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
}

TEST(Event, ClearDuringInvokeSkipsTheRest) {
  Event<> event;
  int later = 0;
  event.Add([&] { event.Clear(); });
  event.Add([&] { ++later; });
  event.Invoke();
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(event.Empty());
}
