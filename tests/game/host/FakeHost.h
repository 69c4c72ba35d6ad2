#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/host/HostLayer.h"

// A scripted host for the bridge's tests: records every call and answers from a table.
class FakeHost : public HostLayer {
 public:
  struct Record {
    std::string method;
    std::vector<engine::HostArg> args;
  };
  // Typed answers to every query (a splash that may end at once, no adverts), unless a test says
  // otherwise.
  FakeHost() {
    answers["internalGetTimeLeft"] = int64_t{-1};
    answers["internalShowInterstitialAdsReady"] = false;
    answers["internalIsVideoAdsReady"] = false;
    answers["getModel"] = std::string("Fake");
    answers["getPhoneMemory"] = int64_t{1024};
    answers["getAPILevel"] = int32_t{1};
    answers["isNotificationOn"] = true;
  }
  std::string_view Name() const override { return "fake"; }
  std::optional<engine::HostValue> Call(std::string_view method, const std::vector<engine::HostArg>& args) override {
    calls.push_back({std::string(method), args});
    if (auto it = answers.find(std::string(method)); it != answers.end()) return it->second;
    return engine::HostValue(std::monostate{});
  }
  void OnConnected(engine::HostTransport* t) override { transport = t; }
  float ReservedBottom() const override { return reservedBottom; }
  // Calls of one method, in order.
  std::vector<Record> CallsOf(const std::string& method) const {
    std::vector<Record> out;
    for (const Record& r : calls)
      if (r.method == method) out.push_back(r);
    return out;
  }
  // The analytics triples sent, in order.
  std::vector<std::vector<std::string>> Analytics() const {
    std::vector<std::vector<std::string>> out;
    for (const Record& r : CallsOf("analyticsLogEventMap")) {
      std::vector<std::string> triple;
      for (const auto& a : r.args) triple.push_back(std::get<std::string>(a));
      out.push_back(triple);
    }
    return out;
  }
  void Post(const std::string& method, const std::string& arg = {}) { transport->Post(method, arg); }

  std::map<std::string, engine::HostValue> answers;
  // Interface units the banner covers at the bottom.
  float reservedBottom = 0.0f;
  std::vector<Record> calls;
  engine::HostTransport* transport = nullptr;
};
