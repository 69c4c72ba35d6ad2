/*
 * Carries traffic both ways between the game and a host. Calls go straight to the connected
 * endpoint and return its answer, while callbacks from the host wait in a mutex-guarded queue
 * until Deliver hands them to the receiver on the calling thread.
 */
#include "engine/platform/HostTransport.h"

#include "engine/core/Log.h"

namespace engine {

// The cases follow the order of HostValue's alternatives, so reordering those means changing these
// numbers.
const char* HostValueTypeName(const HostValue& value) {
  switch (value.index()) {
    case 1: return "bool";
    case 2: return "int";
    case 3: return "long";
    case 4: return "string";
    default: return "void";
  }
}

std::string FormatHostArgs(const std::vector<HostArg>& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += ", ";
    std::visit(
        [&out](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Gives text such as (3, "ab", true); without this branch a bool would print as 1 or 0.
          if constexpr (std::is_same_v<T, bool>) {
            out += v ? "true" : "false";
          } else if constexpr (std::is_same_v<T, std::string>) {
            out += '"';
            out += v;
            out += '"';
          } else {
            out += std::to_string(v);
          }
        },
        args[i]);
  }
  out += ")";
  return out;
}

HostTransport::~HostTransport() {
  // The endpoint is called here, so it must outlive the transport or be disconnected first.
  if (endpoint_) endpoint_->OnConnected(nullptr);
}

void HostTransport::Connect(HostEndpoint* endpoint) {
  if (endpoint == endpoint_) return;
  if (endpoint_) endpoint_->OnConnected(nullptr);
  endpoint_ = endpoint;
  // A new endpoint may lack other methods, so warnings start afresh.
  reportedMissing_.clear();
  if (endpoint_) endpoint_->OnConnected(this);
}

std::optional<HostValue> HostTransport::CallRaw(std::string_view method, std::vector<HostArg> args) {
  if (!endpoint_) return std::nullopt;
  std::optional<HostValue> result = endpoint_->Call(method, args);
  // insert reports true only for a new name, so each missing method is logged once per connection.
  if (!result && reportedMissing_.insert(std::string(method)).second)
    Log::Warn("host has no method \"" + std::string(method) + "\" " + FormatHostArgs(args));
  return result;
}

void HostTransport::ReportTypeMismatch(std::string_view method, const HostValue& got, const char* wanted) {
  Log::Warn("host method \"" + std::string(method) + "\" answered " + HostValueTypeName(got) + ", expected " + wanted +
            "; using the default");
}

void HostTransport::Post(std::string method, std::string arg) {
  std::lock_guard lock(mutex_);
  queue_.push_back({std::move(method), std::move(arg)});
}

std::size_t HostTransport::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

int HostTransport::Deliver() {
  // Without a receiver the queue is kept for a later call.
  if (!receiver_) return 0;
  std::vector<Callback> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock lets callbacks run unlocked, so they may call Post; what they add
    // waits for the next Deliver.
    batch.swap(queue_);
  }
  // The receiver is copied: a callback may replace it while running.
  Receiver receiver = receiver_;
  for (const Callback& callback : batch) receiver(callback.method, callback.arg);
  return static_cast<int>(batch.size());
}

void HostTransport::ClearPending() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace engine
