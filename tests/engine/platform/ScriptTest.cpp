#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/core/EventStream.h"
#include "engine/platform/Script.h"
#include "engine/platform/ScriptDriver.h"

using namespace engine;

TEST(ScriptParse, ReadsEveryCommand) {
  std::string error;
  auto script = Script::Parse(
      "# a comment\n"
      "wait 1.5\n"
      "frames 3   # trailing comment\n"
      "tap\n"
      "tap 100 200\n"
      "press 1 2\n"
      "release\n"
      "click collectButton\n"
      "back\n"
      "focus lost\n"
      "focus gained\n"
      "clock +3600\n"
      "until kick Perfect timeout 5\n"
      "until land\n"
      "screenshot out.png\n"
      "quit\n",
      "s.txt", &error);
  ASSERT_TRUE(script) << error;
  const auto& c = script->Commands();
  ASSERT_EQ(c.size(), 15u);
  EXPECT_EQ(c[0].frames, 90);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].frames, 3);
  EXPECT_FALSE(c[2].hasPosition);
  EXPECT_FLOAT_EQ(c[3].y, 200);
  EXPECT_EQ(c[6].text, "collectButton");
  EXPECT_EQ(c[8].kind, ScriptCommand::Kind::FocusLost);
  EXPECT_DOUBLE_EQ(c[10].seconds, 3600);
  EXPECT_EQ(c[11].value.value_or(""), "Perfect");
  EXPECT_DOUBLE_EQ(c[11].timeout, 5);
  EXPECT_FALSE(c[12].value.has_value());
  EXPECT_EQ(c[14].kind, ScriptCommand::Kind::Quit);
}

TEST(ScriptParse, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"wait 1\njump\n", "script s.txt:2: unknown command 'jump'"},
      {"wait abc\n", "script s.txt:1: bad number of seconds 'abc'"},
      {"wait -1\n", "script s.txt:1: bad number of seconds '-1'"},
      {"frames 1.5\n", "script s.txt:1: bad number of frames '1.5'"},
      {"tap 10\n", "script s.txt:1: tap takes X and Y"},
      {"focus maybe\n", "script s.txt:1: focus takes 'lost' or 'gained'"},
      {"clock 60\n", "script s.txt:1: clock takes +SECONDS"},
      {"until nothing\n", "script s.txt:1: unknown event kind 'nothing'"},
      {"until kick Perfect timeout\n", "script s.txt:1: expected 'timeout SECONDS'"},
      {"until land 3\n", "script s.txt:1: events of kind 'land' have no main field"},
      {"drag 1 2 3\n", "script s.txt:1: drag takes X1 Y1 X2 Y2 and optionally SECONDS"},
      {"drag 1 2 3 x\n", "script s.txt:1: bad coordinate 'x'"},
      {"drag 1 2 3 4 0\n", "script s.txt:1: bad number of seconds '0'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, "s.txt", &error));
    EXPECT_EQ(error, c.message);
  }
  std::string error;
  EXPECT_FALSE(Script::Load("/no/such/script.txt", &error));
  EXPECT_EQ(error, "script /no/such/script.txt: cannot open the file");
}

class Driver : public RuntimeTest {
 protected:
  std::unique_ptr<ScriptDriver> Make(const std::string& text, ScriptDriver::Hooks hooks = {}) {
    std::string error;
    auto script = Script::Parse(text, "t", &error);
    EXPECT_TRUE(script) << error;
    return std::make_unique<ScriptDriver>(std::move(*script), "t", *runtime, std::move(hooks));
  }
  // Runs until the driver finishes (bounded); returns the frames run.
  int Run(ScriptDriver& d, int limit = 100000) {
    int n = 0;
    while (n < limit) {
      d.BeforeFrame();
      if (d.Finished()) break;
      runtime->Frame(1.0f / 60.0f);
      ++n;
    }
    return n;
  }
};

TEST_F(Driver, WaitCountsFramesWhateverTheTimeScale) {
  Time::SetTimeScale(0);
  auto d = Make("wait 1\nframes 10\n");
  EXPECT_EQ(Run(*d), 70);
  EXPECT_EQ(d->ExitCode(), 0);
}

TEST_F(Driver, TapGoesDownForOneFrameAtTheVirtualPoint) {
  struct Watch : Component {
    std::vector<std::string> seen;
    void Update() override {
      auto& in = Runtime::Current().GetInput();
      if (in.GetPointerDown()) seen.push_back("down");
      if (in.GetPointerUp()) seen.push_back("up");
    }
  };
  auto* watch = GameObject::Create("w")->AddComponent<Watch>();
  runtime->GetInput().SetScreenSize({960, 1600});
  auto d = Make("tap 100 200\nframes 2\n");
  Run(*d);
  EXPECT_EQ(watch->seen, (std::vector<std::string>{"down", "up"}));
  EXPECT_FLOAT_EQ(runtime->GetInput().PointerPosition().x, 200);
  EXPECT_FLOAT_EQ(runtime->GetInput().PointerVirtualPosition().y, 200);
}

TEST_F(Driver, DragPressesMovesInStepsAndReleasesAtTheEnd) {
  struct Watch : Component {
    std::vector<std::string> seen;
    std::vector<float> ys;
    void Update() override {
      auto& in = Runtime::Current().GetInput();
      if (in.GetPointerDown()) seen.push_back("down");
      if (in.GetPointer() && !in.GetPointerDown()) ys.push_back(in.PointerVirtualPosition().y);
      if (in.GetPointerUp()) seen.push_back("up");
    }
  };
  auto* watch = GameObject::Create("w")->AddComponent<Watch>();
  runtime->GetInput().SetScreenSize({480, 800});
  auto d = Make("drag 240 700 240 300 0.05\nframes 3\n");
  Run(*d);
  EXPECT_EQ(watch->seen, (std::vector<std::string>{"down", "up"}));
  // Three steps of a third of the way each, held while it moves.
  ASSERT_GE(watch->ys.size(), 3u);
  EXPECT_NEAR(watch->ys[0], 700 - 400.0f / 3, 0.5f);
  EXPECT_NEAR(watch->ys[2], 300, 0.5f);
  EXPECT_FLOAT_EQ(runtime->GetInput().PointerVirtualPosition().y, 300);
}

TEST_F(Driver, UntilWaitsForAMatchingEventOrTimesOut) {
  struct Emitter : Component {
    void Update() override {
      if (Time::FrameCount() == 30) EventStream::Emit("kick", {{"evaluation", "Normal"}});
      if (Time::FrameCount() == 40) EventStream::Emit("kick", {{"evaluation", "Perfect"}});
    }
  };
  GameObject::Create("e")->AddComponent<Emitter>();
  auto d = Make("until kick Perfect timeout 2\n");
  EXPECT_EQ(Run(*d), 40);
  EXPECT_EQ(d->ExitCode(), 0);

  auto late = Make("until land timeout 0.5\n");
  Run(*late);
  EXPECT_EQ(late->ExitCode(), 3);
  EXPECT_EQ(late->Error(), "script t:1: timed out waiting for land");
}

TEST_F(Driver, ClickFailsWhenNoObjectHasTheName) {
  auto d = Make("click collectButton\n");
  Run(*d);
  EXPECT_EQ(d->ExitCode(), 3);
  EXPECT_EQ(d->Error(), "script t:1: no active interface object named 'collectButton'");

  ScriptDriver::Hooks hooks;
  hooks.findClickPoint = [](const std::string& name) -> std::optional<glm::vec2> {
    if (name == "collectButton") return glm::vec2(240, 600);
    return std::nullopt;
  };
  auto ok = Make("click collectButton\nframes 1\n", hooks);
  Run(*ok);
  EXPECT_EQ(ok->ExitCode(), 0);
  EXPECT_FLOAT_EQ(runtime->GetInput().PointerVirtualPosition().y, 600);
}

TEST_F(Driver, QuitEndsTheRunEarly) {
  auto d = Make("frames 5\nquit\nframes 500\n");
  EXPECT_EQ(Run(*d), 5);
  EXPECT_EQ(d->ExitCode(), 0);
}
