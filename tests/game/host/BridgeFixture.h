/*
 * Gives each bridge test the same start: runtime set up, platform state reset, profile emptied,
 * clock pinned, and only then a FakeHost handed to Platform. Tests script the fake through a plain
 * pointer, while Platform holds the ownership.
 */
#pragma once
#include <memory>

#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/host/Platform.h"
#include "support/RuntimeTest.h"
#include "tests/game/host/FakeHost.h"

// A fresh runtime, an empty in-memory profile, a pinned clock and a scripted host.
class BridgeTest : public RuntimeTest {
 protected:
  // 2026-03-10 12:00:00 UTC.
  static constexpr double kEpoch = 1773144000.0;

  void SetUp() override {
    RuntimeTest::SetUp();
    Platform::ResetState();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    engine::Clock::Pin(kEpoch);
    auto fake = std::make_unique<FakeHost>();
    host = fake.get();
    Platform::SetHost(std::move(fake));
  }
  void TearDown() override {
    Platform::ResetState();
    engine::PlayerPrefs::DeleteAll();
    engine::Clock::Reset();
    RuntimeTest::TearDown();
  }
  void RemoveHost() {
    // The fake belongs to Platform, so the pointer is cleared as its owner gives it up.
    Platform::SetHost(nullptr);
    host = nullptr;
  }

  FakeHost* host = nullptr;
};
