/*
 * Tests the two directions of traffic between the game and its host. Calls and queries go out at
 * once to the connected `ScriptedEndpoint`, which records them and answers from a table, and the
 * caller gets a typed result or its fallback. Callbacks posted by the host are queued and reach
 * the receiver only on `Deliver`, which `HostCallbackSystem` performs at the start of a frame.
 */
#include "engine/platform/HostTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "engine/core/Log.h"
#include "support/RuntimeTest.h"

using engine::HostArg;
using engine::HostTransport;
using engine::HostValue;

namespace {

// A host that records every call and answers from a table of scripted results.
class ScriptedEndpoint : public engine::HostEndpoint {
 public:
  struct Record {
    std::string method;
    std::vector<HostArg> args;
  };
  std::optional<HostValue> Call(std::string_view method, const std::vector<HostArg>& args) override {
    // Recorded before the lookup, so calls to methods without an answer show up too.
    calls.push_back({std::string(method), args});
    auto it = answers.find(std::string(method));
    // No value means the host lacks the method. A method that exists but returns nothing answers
    // with `std::monostate` instead.
    if (it == answers.end()) return std::nullopt;
    return it->second;
  }
  void OnConnected(HostTransport* transport) override { connectedTo = transport; }

  std::map<std::string, HostValue> answers;
  std::vector<Record> calls;
  // Set on connecting and back to null on disconnecting, so it shows which transport the host was
  // last told of.
  HostTransport* connectedTo = nullptr;
};

class HostTransportTest : public ::testing::Test {
 protected:
  void SetUp() override { transport.Connect(&host); }
  // Declared before the transport, so it is destroyed after it and the connected pointer stays
  // valid to the end.
  ScriptedEndpoint host;
  HostTransport transport;
};

TEST_F(HostTransportTest, PassesMethodNameAndOrderedTypedArguments) {
  host.answers["setNotificationAlarm"] = std::monostate{};
  EXPECT_TRUE(transport.Call("setNotificationAlarm", true, int32_t{0}, int32_t{7}));
  host.answers["shareImage"] = std::monostate{};
  transport.Call("shareImage", std::string("/tmp/a.png"), "text", int32_t{3});
  host.answers["big"] = std::monostate{};
  // 2^40 does not fit 32 bits; the check below shows it arrives as a 64-bit argument, not cut
  // down.
  transport.Call("big", int64_t{1} << 40);

  ASSERT_EQ(host.calls.size(), 3u);
  EXPECT_EQ(host.calls[0].method, "setNotificationAlarm");
  EXPECT_EQ(host.calls[0].args, (std::vector<HostArg>{true, int32_t{0}, int32_t{7}}));
  // The literal "text" has to arrive as a string. A character pointer also converts to bool, which
  // the comparison of typed arguments would expose.
  EXPECT_EQ(host.calls[1].args, (std::vector<HostArg>{std::string("/tmp/a.png"), std::string("text"), int32_t{3}}));
  EXPECT_EQ(host.calls[2].args, (std::vector<HostArg>{int64_t{1} << 40}));
}

TEST_F(HostTransportTest, QueriesReturnTypedResults) {
  host.answers["b"] = true;
  host.answers["i"] = int32_t{20};
  host.answers["l"] = int64_t{-5};
  host.answers["s"] = std::string("Desktop");
  EXPECT_TRUE(transport.Query<bool>("b", false));
  EXPECT_EQ(transport.Query<int32_t>("i", 0), 20);
  EXPECT_EQ(transport.Query<int64_t>("l", 0), -5);
  EXPECT_EQ(transport.Query<std::string>("s", ""), "Desktop");
}

TEST_F(HostTransportTest, IntAnswerWidensForLongQuery) {
  host.answers["getPhoneMemory"] = int32_t{8000};
  // The answer is held as 32 bits and the query asks for 64. Widening loses nothing, so the
  // fallback of 400 is not used.
  EXPECT_EQ(transport.Query<int64_t>("getPhoneMemory", 400), 8000);
}

TEST_F(HostTransportTest, WrongTypeGivesFallbackAndIsLogged) {
  // The capture must exist before the query, or the message would be missed.
  engine::LogCapture log;
  host.answers["getAPILevel"] = std::string("twenty");
  EXPECT_EQ(transport.Query<int32_t>("getAPILevel", 20), 20);
  EXPECT_TRUE(log.Contains("\"getAPILevel\" answered string, expected int"));
  // "Returns nothing" is no answer to a query for a bool, so the fallback applies here too.
  host.answers["isReady"] = std::monostate{};
  EXPECT_FALSE(transport.Query<bool>("isReady", false));
}

TEST_F(HostTransportTest, UnknownMethodGivesFallbackLoggedOnce) {
  engine::LogCapture log;
  EXPECT_EQ(transport.Query<int64_t>("internalGetTimeLeft", -1), -1);
  EXPECT_EQ(transport.Query<int64_t>("internalGetTimeLeft", -1), -1);
  // Once means once per method: a different name still gets its own message after the first was
  // logged.
  EXPECT_FALSE(transport.Call("internalRating"));
  EXPECT_EQ(log.Count("host has no method \"internalGetTimeLeft\""), 1);
  EXPECT_EQ(log.Count("host has no method \"internalRating\""), 1);
}

TEST(HostTransportNoHost, EveryCallTakesItsDefaultAndReachesNothing) {
  // Never connected, so each request below has to end in its fallback, or in false for a plain
  // call.
  HostTransport transport;
  EXPECT_FALSE(transport.Connected());
  EXPECT_FALSE(transport.Call("internalShowVideoAds"));
  EXPECT_TRUE(transport.Query<bool>("isNotificationOn", true));
  EXPECT_EQ(transport.Query<std::string>("getModel", ""), "");
}

TEST_F(HostTransportTest, ConnectAndDisconnectTellTheHost) {
  EXPECT_EQ(host.connectedTo, &transport);
  ScriptedEndpoint other;
  transport.Connect(&other);
  // Connecting another host first tells the old one that it is no longer attached.
  EXPECT_EQ(host.connectedTo, nullptr);
  EXPECT_EQ(other.connectedTo, &transport);
  // Null disconnects. It also detaches `other`, a local that is gone before the fixture's
  // transport is.
  transport.Connect(nullptr);
  EXPECT_EQ(other.connectedTo, nullptr);
  EXPECT_FALSE(transport.Connected());
}

TEST_F(HostTransportTest, CallbacksWaitForDeliveryAndArriveInOrder) {
  std::vector<std::pair<std::string, std::string>> got;
  // The receiver gets views, so the text is copied into strings that can be kept after the call.
  transport.SetReceiver([&](std::string_view m, std::string_view a) { got.emplace_back(m, a); });
  transport.Post("VideoAdsReadyCallBack");
  transport.Post("VideoAdsClosedCallBack", "desktop");
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(transport.Pending(), 2u);
  // Returns how many callbacks were handed over, here both, in the order posted.
  EXPECT_EQ(transport.Deliver(), 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (std::pair<std::string, std::string>{"VideoAdsReadyCallBack", ""}));
  EXPECT_EQ(got[1], (std::pair<std::string, std::string>{"VideoAdsClosedCallBack", "desktop"}));
  EXPECT_EQ(transport.Deliver(), 0);
}

TEST_F(HostTransportTest, CallbackPostedDuringDeliveryWaitsForTheNext) {
  int delivered = 0;
  transport.SetReceiver([&](std::string_view m, std::string_view) {
    ++delivered;
    // Posting from inside the receiver must be possible. The new entry is left for the next round,
    // so a callback that posts again cannot keep one `Deliver` running forever.
    if (m == "first") transport.Post("second");
  });
  transport.Post("first");
  EXPECT_EQ(transport.Deliver(), 1);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(transport.Deliver(), 1);
  EXPECT_EQ(delivered, 2);
}

TEST_F(HostTransportTest, WithoutReceiverCallbacksStayQueued) {
  transport.Post("x", "1");
  // Without a receiver nothing is taken from the queue, so callbacks that arrive early are still
  // there once one is set.
  EXPECT_EQ(transport.Deliver(), 0);
  EXPECT_EQ(transport.Pending(), 1u);
  transport.ClearPending();
  EXPECT_EQ(transport.Pending(), 0u);
}

TEST_F(HostTransportTest, CallbacksPostedFromAnotherThreadRunOnTheDeliveringThread) {
  // Needs no lock: the receiver runs on the thread that calls `Deliver`, after the poster has
  // ended.
  std::vector<std::thread::id> threads;
  int count = 0;
  transport.SetReceiver([&](std::string_view, std::string_view) {
    threads.push_back(std::this_thread::get_id());
    ++count;
  });
  std::thread poster([&] {
    for (int i = 0; i < 1000; ++i) transport.Post("VideoAdsSkipCallBack", std::to_string(i));
  });
  // Joining first makes sure all 1000 posts are queued, so a single `Deliver` must return exactly
  // that number.
  poster.join();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(transport.Deliver(), 1000);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

class HostCallbackSystemTest : public RuntimeTest {};

TEST_F(HostCallbackSystemTest, DeliversAtFrameStartBeforeComponentsUpdate) {
  HostTransport transport;
  std::vector<std::string> order;
  transport.SetReceiver([&](std::string_view m, std::string_view) { order.emplace_back(m); });
  runtime->AddSystem(std::make_unique<engine::HostCallbackSystem>(transport));

  struct Probe : engine::Component {
    std::vector<std::string>* order = nullptr;
    void Update() override { order->push_back("Update"); }
  };
  auto* probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
  // Has to be set before the first frame, because `Update` writes through the pointer.
  probe->order = &order;
  Frames(1);
  // The first frame only gets the probe running. Its entries are dropped so that the comparison
  // covers exactly one frame.
  order.clear();
  transport.Post("VideoAdsReadyCallBack");
  Frames(1);
  // The callback stands before "Update", so components already see its effects in the frame that
  // delivers it.
  EXPECT_EQ(order, (std::vector<std::string>{"VideoAdsReadyCallBack", "Update"}));
}

}  // namespace
