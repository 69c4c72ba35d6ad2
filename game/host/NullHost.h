#pragma once
#include "game/host/HostLayer.h"

// No host at all (--host none): the bridge skips every call, so every query takes its default.
class NullHost : public HostLayer {
 public:
  std::string_view Name() const override { return "none"; }
  bool Present() const override { return false; }
  std::optional<engine::HostValue> Call(std::string_view, const std::vector<engine::HostArg>&) override {
    return std::nullopt;
  }
};
