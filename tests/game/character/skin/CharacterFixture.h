#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/characters/Kicker.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "game/character/PlayerAnimator.h"
#include "game/character/PlayerController.h"

// Records, with the frame and game time, the kick's events that reach the character.
class KickProbe : public engine::Component {
 public:
  struct Mark {
    std::string what;
    int64_t frame;
    double time;
  };
  std::vector<Mark> marks;

  KickProbe() {
    for (const char* name : {"OnSwingMethodCalled", "OnAnimationSpeedChange", "RandomNextIdel"})
      RegisterMessage(name, [this, name](const engine::MessageArg& arg) {
        std::string what = name;
        if (std::holds_alternative<float>(arg)) what += "(" + engine::MessageText(arg) + ")";
        Add(what);
      });
  }
  void Add(const std::string& what) {
    marks.push_back({what, engine::Time::FrameCount(), engine::Time::TimeSinceStart()});
  }
  const Mark* Find(const std::string& what) const {
    for (const Mark& m : marks)
      if (m.what == what) return &m;
    return nullptr;
  }
};

// The real kicker from the game's content, in a fresh runtime, with the skin of character 0.
class CharacterTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    content::RegisterAll();
    engine::PlayerPrefs::DeleteAll();
    root = content::BuildKicker();
    animator = root->GetComponent<PlayerAnimator>();
    controller = root->GetComponent<PlayerController>();
    animation = root->GetComponent<engine::Animation>();
    probe = root->AddComponent<KickProbe>();
    animator->OnSwingAnimationDone.Add([this]() { probe->Add("OnSwingAnimationDone"); });
    Frames(1);  // first frame: the skin is loaded and "Idle" starts
  }
  void TearDown() override {
    engine::PlayerPrefs::DeleteAll();
    RuntimeTest::TearDown();
  }

  // Runs frames of 1/60 s until the predicate holds; false when it does not within `seconds`.
  template <class Pred>
  bool RunUntil(Pred pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f) + 1; ++i) {
      if (pred()) return true;
      Frames(1);
    }
    return pred();
  }

  // The clip at full or rising weight (the one being played or faded in).
  std::string Current() const {
    std::string best;
    float weight = -1.0f;
    for (const char* name : {"faqiu", "Idle", "Idle2", "Idle3", "Idle13", "Idle10", "Idle11", "Idle12"}) {
      const engine::AnimationState* s = animation->GetState(name);
      if (s && s->Enabled() && s->Weight() > weight) {
        weight = s->Weight();
        best = name;
      }
    }
    return best;
  }

  engine::GameObject* root = nullptr;
  PlayerAnimator* animator = nullptr;
  PlayerController* controller = nullptr;
  engine::Animation* animation = nullptr;
  KickProbe* probe = nullptr;
};
