#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/scene/RuntimeSystem.h"

namespace engine {

// One argument of a host call: bool, 32-bit int, 64-bit long or text.
using HostArg = std::variant<bool, int32_t, int64_t, std::string>;
// The result of a host call: nothing (an action) or one typed value.
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string>;

// Name of the type a host value holds: "void", "bool", "int", "long" or "string".
const char* HostValueTypeName(const HostValue& value);
// A readable form of an argument list ("(true, 3, \"x\")"), for logs.
std::string FormatHostArgs(const std::vector<HostArg>& args);

class HostTransport;

// The host side of the transport: answers calls by method name. Runs on the game's thread.
class HostEndpoint {
 public:
  virtual ~HostEndpoint() = default;
  // Handles a call. nullopt means the host has no such method; monostate answers an action.
  virtual std::optional<HostValue> Call(std::string_view method, const std::vector<HostArg>& args) = 0;
  // Told when it is connected to (or disconnected from, with null) a transport it may post to.
  virtual void OnConnected(HostTransport* transport) {}
};

// The game's line to its host. The game calls host methods by name with ordered arguments and reads
// a typed result; the host calls the game back by method name with one text argument. Callbacks
// may be posted from any thread: they are queued and delivered on the frame loop (Deliver), never
// into game code from another thread.
class HostTransport {
 public:
  // Receives a delivered callback: method name and its text argument.
  using Receiver = std::function<void(std::string_view method, std::string_view arg)>;

  HostTransport() = default;
  ~HostTransport();
  HostTransport(const HostTransport&) = delete;
  HostTransport& operator=(const HostTransport&) = delete;

  // Connects a host (not owned; null disconnects). The previous one is told it is disconnected.
  void Connect(HostEndpoint* endpoint);
  bool Connected() const { return endpoint_ != nullptr; }
  HostEndpoint* Endpoint() const { return endpoint_; }

  // Calls a host method and returns its raw result; nullopt when no host is connected or the host
  // has no such method (logged once per method name).
  std::optional<HostValue> CallRaw(std::string_view method, std::vector<HostArg> args);

  // Calls an action; false when no host took it.
  template <class... Args>
  bool Call(std::string_view method, Args&&... args) {
    return CallRaw(method, MakeArgs(std::forward<Args>(args)...)).has_value();
  }
  // Calls a query and returns its result as R (bool, int32_t, int64_t or std::string), or
  // `fallback` when there is no host, no such method, or the host answered another type (logged).
  template <class R, class... Args>
  R Query(std::string_view method, R fallback, Args&&... args) {
    static_assert(std::is_same_v<R, bool> || std::is_same_v<R, int32_t> || std::is_same_v<R, int64_t> ||
                  std::is_same_v<R, std::string>);
    std::optional<HostValue> result = CallRaw(method, MakeArgs(std::forward<Args>(args)...));
    if (!result) return fallback;
    if (const R* value = std::get_if<R>(&*result)) return *value;
    if constexpr (std::is_same_v<R, int64_t>) {
      // An int answer to a long query widens without loss.
      if (const int32_t* narrow = std::get_if<int32_t>(&*result)) return *narrow;
    }
    ReportTypeMismatch(method, *result, HostValueTypeName(HostValue(fallback)));
    return fallback;
  }

  // Host side: queues a callback for the next delivery. Safe from any thread.
  void Post(std::string method, std::string arg = {});
  // Callbacks waiting for delivery.
  std::size_t Pending() const;

  // Who receives delivered callbacks. Without a receiver, callbacks stay queued.
  void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
  // Delivers every callback queued before this call, in the order posted, on the calling (game)
  // thread. Callbacks posted while delivering wait for the next delivery. Returns how many ran.
  int Deliver();
  // Drops every queued callback.
  void ClearPending();

 private:
  template <class... Args>
  static std::vector<HostArg> MakeArgs(Args&&... args) {
    std::vector<HostArg> out;
    out.reserve(sizeof...(Args));
    (out.push_back(ToArg(std::forward<Args>(args))), ...);
    return out;
  }
  static HostArg ToArg(bool v) { return HostArg(v); }
  static HostArg ToArg(int32_t v) { return HostArg(v); }
  static HostArg ToArg(int64_t v) { return HostArg(v); }
  static HostArg ToArg(std::string v) { return HostArg(std::move(v)); }
  static HostArg ToArg(std::string_view v) { return HostArg(std::string(v)); }
  static HostArg ToArg(const char* v) { return HostArg(std::string(v)); }
  void ReportTypeMismatch(std::string_view method, const HostValue& got, const char* wanted);

  struct Callback {
    std::string method;
    std::string arg;
  };
  HostEndpoint* endpoint_ = nullptr;
  Receiver receiver_;
  mutable std::mutex mutex_;
  std::vector<Callback> queue_;
  std::set<std::string, std::less<>> reportedMissing_;
};

// Delivers a transport's callbacks at the start of every frame, before any component's logic.
// Add it to the runtime once: runtime.AddSystem(std::make_unique<HostCallbackSystem>(transport)).
class HostCallbackSystem : public RuntimeSystem {
 public:
  explicit HostCallbackSystem(HostTransport& transport) : transport_(transport) {}
  void FrameStart() override { transport_.Deliver(); }

 private:
  HostTransport& transport_;
};

}  // namespace engine
