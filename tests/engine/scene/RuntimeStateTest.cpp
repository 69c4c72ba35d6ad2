// What a runtime owns besides its objects: the state store, the fields that forward to it, and
// the registries and engine values that moved into it (templates, scenes, assets, the random
// sequence, the wall clock's pin).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RuntimeState.h"

using namespace engine;

namespace {

std::vector<std::string>* destroyed = nullptr;

struct Counter {
  int value = 3;
};
struct Named {
  std::string name = "fresh";
  ~Named() {
    if (destroyed) destroyed->push_back("Named");
  }
};
// Reaches another state while the store is cleared.
struct Reacher {
  ~Reacher() {
    if (destroyed) destroyed->push_back("Reacher");
    RuntimeState<Named>().name = "made during teardown";
  }
};

struct Statics {
  int count = 7;
  std::string text = "a";
  std::shared_ptr<int> pointer;
  Event<int> changed;
};
struct Holder {
  static inline RuntimeField<&Statics::count> count;
  static inline RuntimeField<&Statics::text> text;
  static inline RuntimeField<&Statics::pointer> pointer;
  static inline RuntimeField<&Statics::changed> changed;
};

}  // namespace

TEST(RuntimeStateTest, EachRuntimeHasItsOwnObjectsMadeOnFirstUse) {
  Runtime outer;
  EXPECT_EQ(outer.States().Find<Counter>(), nullptr);
  RuntimeState<Counter>().value = 10;
  ASSERT_NE(outer.States().Find<Counter>(), nullptr);
  {
    Runtime inner;
    EXPECT_EQ(RuntimeState<Counter>().value, 3);  // a fresh default
    RuntimeState<Counter>().value = 20;
  }
  // The inner runtime's value went with it; the outer one's is untouched.
  EXPECT_EQ(RuntimeState<Counter>().value, 10);
}

TEST(RuntimeStateTest, StatesGoWithTheRuntimeLastMadeFirst) {
  std::vector<std::string> log;
  destroyed = &log;
  {
    Runtime runtime;
    RuntimeState<Reacher>();
    RuntimeState<Named>();
  }
  // Named (made last) first; the Named that Reacher brings back during teardown goes too.
  EXPECT_EQ(log, (std::vector<std::string>{"Named", "Reacher", "Named"}));
  destroyed = nullptr;
}

TEST(RuntimeStateTest, FieldsReadAndWriteTheCurrentRuntimesValue) {
  Runtime a;
  EXPECT_EQ(Holder::count, 7);
  Holder::count = 8;
  Holder::count += 2;
  ++Holder::count;
  EXPECT_EQ(Holder::count, 11);
  EXPECT_EQ(Holder::count + 1, 12);  // reads as the value in arithmetic
  Holder::text = "b";
  EXPECT_EQ(Holder::text, "b");
  EXPECT_EQ(Holder::text->size(), 1u);
  EXPECT_FALSE(Holder::pointer);
  Holder::pointer = std::make_shared<int>(5);
  EXPECT_EQ(*Holder::pointer.Get(), 5);
  int seen = 0;
  Holder::changed.Add([&](int v) { seen = v; });
  Holder::changed.Invoke(4);
  EXPECT_EQ(seen, 4);
  EXPECT_FALSE(Holder::changed.Empty());
  {
    Runtime b;
    EXPECT_EQ(Holder::count, 7);
    EXPECT_EQ(Holder::text, "a");
    EXPECT_TRUE(Holder::changed.Empty());  // a hook added in one runtime is not in another
    Holder::changed.Invoke(9);
  }
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(Holder::count, 11);
}

TEST(RuntimeStateTest, TemplatesScenesAndAssetsAreRegisteredPerRuntime) {
  Runtime a;
  Resources::RegisterTemplate("Test/Thing", [](GameObject* parent) { return GameObject::Create("Thing", parent); });
  SceneManager::Register("TestScene", 42, [](Scene&) {});
  Resources::RegisterAsset<int>("Test/Number", [] { return std::make_shared<int>(1); });
  *Resources::Load<int>("Test/Number") = 2;  // the world changes its copy
  {
    Runtime b;
    EXPECT_EQ(Resources::FindTemplate("Test/Thing"), nullptr);
    EXPECT_FALSE(SceneManager::IsRegistered(42));
    EXPECT_EQ(Resources::Load<int>("Test/Number"), nullptr);
    Resources::RegisterAsset<int>("Test/Number", [] { return std::make_shared<int>(1); });
    EXPECT_EQ(*Resources::Load<int>("Test/Number"), 1);  // made anew in this runtime
  }
  EXPECT_NE(Resources::FindTemplate("Test/Thing"), nullptr);
  EXPECT_TRUE(SceneManager::IsRegistered(42));
  EXPECT_EQ(*Resources::Load<int>("Test/Number"), 2);
}

TEST(RuntimeStateTest, EachRuntimeDrawsItsOwnRandomSequence) {
  std::vector<uint32_t> first;
  {
    Runtime a;
    for (int i = 0; i < 3; ++i) first.push_back(Random::NextUInt());
  }
  Runtime b;
  // A new runtime starts from the default seed, whatever was drawn before it.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Random::NextUInt(), first[static_cast<size_t>(i)]);
  Random::InitState(99);
  const uint32_t seeded = Random::NextUInt();
  {
    Runtime c;
    Random::InitState(99);
    EXPECT_EQ(Random::NextUInt(), seeded);
    Random::NextUInt();
  }
  // Draws in the inner runtime did not move this one's sequence.
  Runtime d;
  Random::InitState(99);
  EXPECT_EQ(Random::NextUInt(), seeded);
}

TEST(RuntimeStateTest, TheWallClocksPinBelongsToTheRuntime) {
  Runtime a;
  Clock::Pin(1'000'000.0);
  EXPECT_TRUE(Clock::IsPinned());
  {
    Runtime b;
    EXPECT_FALSE(Clock::IsPinned());
    Clock::Pin(5.0);
    Clock::Advance(10.0);
    EXPECT_DOUBLE_EQ(Clock::NowUnix(), 15.0);
  }
  EXPECT_DOUBLE_EQ(Clock::NowUnix(), 1'000'000.0);
}
