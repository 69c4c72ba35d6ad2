/*
 * Checks the text scripts that drive the game, first as parsed data and then as they play. The
 * parse tests compare command fields and complete error messages. The `Driver` tests hand a parsed
 * script to a `ScriptDriver` and alternate its `BeforeFrame` with a runtime frame, while small
 * components note what input, focus and clock time the game sees. Clock, time scale and event
 * stream are reached through static calls, so tests that pin the clock also reset it.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/core/Clock.h"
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
  // Sixteen lines give fifteen commands: the comment line yields none, and every index below
  // counts from the `wait`.
  ASSERT_EQ(c.size(), 15u);
  // Seconds become frames at 60 a second while parsing: 1.5 * 60 = 90.
  EXPECT_EQ(c[0].frames, 90);
  // Lines are counted from 1 and include the skipped comment, so error messages match what an
  // editor shows.
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].frames, 3);
  // A bare `tap` is valid and carries no position, unlike `tap 10`, which is refused below.
  EXPECT_FALSE(c[2].hasPosition);
  EXPECT_FLOAT_EQ(c[3].y, 200);
  EXPECT_EQ(c[6].text, "collectButton");
  EXPECT_EQ(c[8].kind, ScriptCommand::Kind::FocusLost);
  EXPECT_DOUBLE_EQ(c[10].seconds, 3600);
  EXPECT_EQ(c[11].value.value_or(""), "Perfect");
  EXPECT_DOUBLE_EQ(c[11].timeout, 5);
  // Without a main field the value stays unset, which is how "any event of this kind" differs from
  // a wanted value.
  EXPECT_FALSE(c[12].value.has_value());
  EXPECT_EQ(c[14].kind, ScriptCommand::Kind::Quit);
}

TEST(ScriptParse, ErrorsNameTheFileAndLine) {
  // The pairs pin down which check speaks first: 1e300 fits a double and fails as too long, while
  // 1e400 does not fit and fails as a bad number.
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
      // Numbers that do not fit a frame count are refused, not wrapped into a wait of nothing.
      {"wait 1e10\n", "script s.txt:1: wait '1e10' is longer than the longest wait, 35791394 seconds"},
      {"wait 1e300\n", "script s.txt:1: wait '1e300' is longer than the longest wait, 35791394 seconds"},
      {"wait 1e400\n", "script s.txt:1: bad number of seconds '1e400'"},
      {"frames 3e9\n", "script s.txt:1: frames '3e9' is more than 2147483647 frames"},
      {"until land timeout 1e300\n",
       "script s.txt:1: timeout '1e300' is longer than the longest wait, 35791394 seconds"},
      {"clock +1e300\n", "script s.txt:1: clock '+1e300' moves further than 253402300799 seconds"},
      {"tap 1e30 5\n", "script s.txt:1: bad X '1e30'"},
      {"wait nan\n", "script s.txt:1: bad number of seconds 'nan'"},
      {"drag 1 2 3\n", "script s.txt:1: drag takes X1 Y1 X2 Y2 and optionally SECONDS"},
      {"drag 1 2 3 x\n", "script s.txt:1: bad coordinate 'x'"},
      {"drag 1 2 3 4 0\n", "script s.txt:1: bad number of seconds '0'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, "s.txt", &error));
    // The whole message is compared, so a change of wording has to be made here as well.
    EXPECT_EQ(error, c.message);
  }
  std::string error;
  EXPECT_FALSE(Script::Load("/no/such/script.txt", &error));
  EXPECT_EQ(error, "script /no/such/script.txt: cannot open the file");
}

TEST(ScriptParse, TheLongestWaitsStillParse) {
  std::string error;
  auto script = Script::Parse("wait 35791394\nframes 2147483647\nuntil land timeout 35791394\n", "s.txt", &error);
  ASSERT_TRUE(script) << error;
  // 2147483647 / 60 is 35791394.1, so this is the last whole second that fits: 35791394 * 60 =
  // 2147483640, seven frames below the largest int.
  EXPECT_EQ(script->Commands()[0].frames, 35791394 * 60);
  EXPECT_EQ(script->Commands()[1].frames, 2147483647);
  EXPECT_DOUBLE_EQ(script->Commands()[2].timeout, 35791394);
}

// A bad line is quoted with at most 80 characters, cut on a character boundary, and bytes that
// would not print as themselves are shown as '?'.
TEST(ScriptParse, BadLinesAreQuotedShort) {
  std::string error;
  EXPECT_FALSE(Script::Parse(std::string(5000, 'x') + "\n", "s.txt", &error));
  EXPECT_EQ(error, "script s.txt:1: unknown command '" + std::string(80, 'x') + "...'");
  // The limit works on bytes: 79 ones and a two-byte character make 81 bytes. Cutting at 80 would
  // split that character, so it is dropped whole and 79 remain.
  EXPECT_FALSE(Script::Parse("wait " + std::string(79, '1') + "\xC3\xA9\n", "s.txt", &error));
  EXPECT_EQ(error, "script s.txt:1: bad number of seconds '" + std::string(79, '1') + "...'");
  // The control bytes 0x01 and 0x1b each become one '?', so a quoted line cannot send escape
  // sequences to a terminal. The printable rest stays.
  EXPECT_FALSE(Script::Parse(std::string("\x01\x1b[2Jboom\n"), "s.txt", &error));
  EXPECT_EQ(error, "script s.txt:1: unknown command '??[2Jboom'");
  // Valid multi-byte text is not masked; only the quotes are added.
  EXPECT_EQ(Script::Quote("caf\xC3\xA9"), "'caf\xC3\xA9'");
}

TEST(ScriptParse, AFolderIsNoScript) {
  std::string error;
  const std::string folder = ::testing::TempDir();
  EXPECT_FALSE(Script::Load(folder, &error));
  EXPECT_EQ(error, "script " + folder + ": is a folder, not a script file");
}

class Driver : public RuntimeTest {
 protected:
  // Builds a driver from script text that must parse, under the name "t" that later appears in
  // error messages. The driver works on the fixture's runtime, so that runtime has to stay while
  // the driver is in use.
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
      // Commands are fed before the frame so that the game sees them in it. The check for the end
      // sits between the two, so a script that finishes here adds no frame to the count.
      d.BeforeFrame();
      if (d.Finished()) break;
      runtime->Frame(1.0f / 60.0f);
      ++n;
    }
    return n;
  }
};

TEST_F(Driver, WaitCountsFramesWhateverTheTimeScale) {
  // With scaled time standing still, a wait measured in game time would run until the limit of
  // `Run`.
  Time::SetTimeScale(0);
  auto d = Make("wait 1\nframes 10\n");
  // One second is 60 frames, plus the 10 asked for.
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
  // The screen has twice the virtual size, so virtual x 100 is pixel x 200, while the virtual
  // position reads back as written.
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
      // The frame of the press is left out, so `ys[0]` is the first moved position and not the
      // starting point.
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
  // 0.05 s is 3 frames, so 400 units upwards go in steps of 133.3: about 566.7, 433.3 and 300.
  EXPECT_NEAR(watch->ys[0], 700 - 400.0f / 3, 0.5f);
  EXPECT_NEAR(watch->ys[2], 300, 0.5f);
  EXPECT_FLOAT_EQ(runtime->GetInput().PointerVirtualPosition().y, 300);
}

TEST_F(Driver, UntilWaitsForAMatchingEventOrTimesOut) {
  struct Emitter : Component {
    void Update() override {
      // Right kind but wrong main field: the script must wait on past frame 30.
      if (Time::FrameCount() == 30) EventStream::Emit("kick", {{"evaluation", "Normal"}});
      if (Time::FrameCount() == 40) EventStream::Emit("kick", {{"evaluation", "Perfect"}});
    }
  };
  GameObject::Create("e")->AddComponent<Emitter>();
  auto d = Make("until kick Perfect timeout 2\n");
  // The match is noticed before frame 41 would run, which leaves 40 frames counted, well inside
  // the 120 of the timeout.
  EXPECT_EQ(Run(*d), 40);
  EXPECT_EQ(d->ExitCode(), 0);

  // Nothing emits "land", so this one runs out after half a second and ends with the failure code
  // 3.
  auto late = Make("until land timeout 0.5\n");
  Run(*late);
  EXPECT_EQ(late->ExitCode(), 3);
  EXPECT_EQ(late->Error(), "script t:1: timed out waiting for land");
}

TEST_F(Driver, ClickFailsWhenNoObjectHasTheName) {
  // No hooks are given here, and a click then fails just as it does for an unknown name.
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

// "focus lost", "clock +7200", "focus gained": the game sees the focus go at the old time and come
// back two hours later, as written, though focus events reach it with the next frame.
TEST_F(Driver, AClockMoveWaitsForTheFocusEventsWrittenBeforeIt) {
  struct Watch : Component {
    std::vector<std::pair<std::string, int64_t>> seen;
    void OnApplicationFocus(bool hasFocus) override {
      seen.emplace_back(hasFocus ? "gained" : "lost", static_cast<int64_t>(Clock::NowUnix()));
    }
  };
  // Pinning keeps real time out of the recorded stamps, so only the `clock` command can move them.
  Clock::Pin(1800000000.0);
  auto* watch = GameObject::Create("w")->AddComponent<Watch>();
  auto d = Make("focus lost\nclock +7200\nfocus gained\nframes 2\n");
  Run(*d);
  Clock::Reset();
  EXPECT_EQ(watch->seen, (std::vector<std::pair<std::string, int64_t>>{{"lost", 1800000000}, {"gained", 1800007200}}));
}

TEST_F(Driver, QuitEndsTheRunEarly) {
  auto d = Make("frames 5\nquit\nframes 500\n");
  // The frames before `quit` run in full and the 500 after it do not; ending this way counts as
  // success.
  EXPECT_EQ(Run(*d), 5);
  EXPECT_EQ(d->ExitCode(), 0);
}

// Every command takes effect in the order written, whatever frame it lands in: input reaches the
// game with the frame after it is fed, and nothing written after it (a clock move, a screenshot,
// more input, the end of the script) comes before that frame.
TEST_F(Driver, InputReachesTheGameBeforeWhatIsWrittenAfterIt) {
  struct Watch : Component {
    // `AddComponent` builds the component without arguments, so the list is handed over
    // afterwards. It must be set before the first frame, since `Update` writes through it.
    std::vector<std::string>* seen = nullptr;
    void Update() override {
      auto& in = Runtime::Current().GetInput();
      // Seconds since the pinned start, so "up 60" means the release was seen after a 60 second
      // clock move.
      const std::string at = " " + std::to_string(static_cast<int64_t>(Clock::NowUnix()) - 1800000000);
      if (in.GetPointerDown()) seen->push_back("down" + at);
      if (in.GetPointerUp()) seen->push_back("up" + at);
      if (in.GetBackDown()) seen->push_back("back");
    }
    void OnApplicationFocus(bool hasFocus) override {
      seen->push_back((hasFocus ? "gained " : "lost ") +
                      std::to_string(static_cast<int64_t>(Clock::NowUnix()) - 1800000000));
    }
  };
  // In the first case the press is fed, a frame shows "down 0", and only then does the clock move,
  // so the release lands at 60. Two `back` commands need two frames, or they would merge into one
  // press.
  struct Case {
    const char* script;
    std::vector<std::string> seen;
  } cases[] = {
      {"press 10 10\nclock +60\nrelease\n", {"down 0", "up 60"}},
      {"back\nback\n", {"back", "back"}},
      {"back\nscreenshot s.png\n", {"back", "shot"}},
      {"focus lost\nquit\n", {"lost 0"}},
      {"focus lost\nclock +7200\nfocus gained\n", {"lost 0", "gained 7200"}},
      {"tap 5 5\n", {"down 0", "up 0"}},
      {"drag 10 10 30 30 0.05\nclock +60\ntap 5 5\n", {"down 0", "up 0", "down 60", "up 60"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Clock::Pin(1800000000.0);
    std::vector<std::string> seen;
    auto* watch = GameObject::Create("w")->AddComponent<Watch>();
    watch->seen = &seen;
    ScriptDriver::Hooks hooks;
    // Stands in for taking a picture: it only notes when it was called and reports success.
    hooks.screenshot = [&seen](const std::string&) {
      seen.push_back("shot");
      return true;
    };
    auto d = Make(c.script, hooks);
    Run(*d);
    EXPECT_EQ(d->ExitCode(), 0) << d->Error();
    EXPECT_EQ(seen, c.seen);
    // The watcher goes before the extra frame and before `seen` leaves scope, because it holds a
    // bare pointer to that list.
    DestroyImmediate(&watch->gameObject());
    Frames(1);  // a press left held goes up before the next case
  }
  Clock::Reset();
}

// An `until` sees what the command before it set off, even when that event came in the very frame
// the command's input landed in, before the `until` was reached; waits in between do not count as
// that command. Events from before that command are not seen, and an event one `until` matched is
// not the next one's.
TEST_F(Driver, UntilSeesTheEventsOfTheCommandBeforeIt) {
  struct Emitter : Component {
    void Update() override {
      auto& in = Runtime::Current().GetInput();
      // Emits in the same frame that receives the tap, before the driver has reached the `until`.
      if (in.GetPointerDown()) EventStream::Emit("kick", {{"evaluation", "Perfect"}});
      // A fixed early frame: `wait 0.5` takes 30 frames, so this event is long past when `focus
      // lost` is fed and must not satisfy the `until` after it.
      if (Time::FrameCount() == 3) EventStream::Emit("land", {});
      if (Time::FrameCount() == 4) {
        EventStream::Emit("sound", {{"name", "Hit"}});
        // A second, equal event in the same frame is what the second `until sound` may match; with
        // a single one it has to time out.
        if (twice) EventStream::Emit("sound", {{"name", "Hit"}});
      }
    }
    bool twice = false;
  };
  struct Case {
    const char* script;
    bool twice;
    int exitCode;
  } cases[] = {
      {"tap\nuntil kick Perfect timeout 0.2\n", false, 0},
      {"tap\nwait 1\nscreenshot s.png\nuntil kick timeout 0.2\n", false, 0},
      {"click button\nuntil kick timeout 0.2\n", false, 0},
      {"wait 0.5\nfocus lost\nuntil land timeout 0.5\n", false, 3},  // the landing came before
      {"until sound Hit timeout 1\nuntil sound Hit timeout 0.5\n", false, 3},
      {"until sound Hit timeout 1\nuntil sound Hit timeout 0.5\n", true, 0},
  };
  // No screenshot hook is set, and the case with a `screenshot` line still ends with code 0.
  ScriptDriver::Hooks hooks;
  // Finds a point for whatever name is asked, so `click button` always becomes a press.
  hooks.findClickPoint = [](const std::string&) { return std::optional<glm::vec2>(glm::vec2(240, 400)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The old runtime is destroyed before the new one is built, so the two never exist side by
    // side.
    runtime.reset();
    runtime = std::make_unique<Runtime>();  // the frame count starts again
    // The flag is set after creation but before any frame runs, in time for frame 4.
    GameObject::Create("e")->AddComponent<Emitter>()->twice = c.twice;
    auto d = Make(c.script, hooks);
    Run(*d);
    EXPECT_EQ(d->ExitCode(), c.exitCode) << d->Error();
  }
}
