#include "engine/platform/ScriptDriver.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {
std::string FieldText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}
}  // namespace

ScriptDriver::ScriptDriver(Script script, std::string name, Runtime& runtime, Hooks hooks)
    : script_(std::move(script)), name_(std::move(name)), runtime_(runtime), hooks_(std::move(hooks)) {}

ScriptDriver::~ScriptDriver() {
  if (untilListener_) EventStream::OnEvent().Remove(untilListener_);
}

void ScriptDriver::Fail(const ScriptCommand& c, const std::string& what) {
  error_ = "script " + name_ + ":" + std::to_string(c.line) + ": " + what;
  Log::Error(error_);
  exitCode_ = 3;
  finished_ = true;
}

void ScriptDriver::FeedPointer(int kind, glm::vec2 virtualPos) {
  lastPointer_ = virtualPos;
  InputEvent e;
  e.kind = static_cast<InputEvent::Kind>(kind);
  e.position = runtime_.GetInput().VirtualToPixels(virtualPos);
  runtime_.GetInput().Feed(e);
}

void ScriptDriver::BeforeFrame() {
  if (finished_) return;
  if (pendingRelease_) {
    // The second half of a tap: released one frame after it went down.
    pendingRelease_ = false;
    FeedPointer(static_cast<int>(InputEvent::Kind::PointerUp), lastPointer_);
    return;
  }
  if (dragStep_ < dragFrames_) {
    // A drag moves the pointer a step each frame, then lets go the frame after the last step.
    ++dragStep_;
    const float f = static_cast<float>(dragStep_) / static_cast<float>(dragFrames_);
    FeedPointer(static_cast<int>(InputEvent::Kind::PointerMove), dragFrom_ + (dragTo_ - dragFrom_) * f);
    if (dragStep_ == dragFrames_) pendingRelease_ = true;
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (untilActive_) {
    if (!untilMatched_) {
      if (Time::FrameCount() >= untilDeadline_) {
        const ScriptCommand& c = script_.Commands()[pc_ - 1];
        Fail(c, "timed out waiting for " + c.text + (c.value ? " " + *c.value : std::string()));
      }
      return;
    }
    untilActive_ = false;
    EventStream::OnEvent().Remove(untilListener_);
    untilListener_ = 0;
  }
  // A back or focus event fed in this turn reaches the game with the coming frame; a clock move
  // written after it waits for that frame, so the game sees them in the order written.
  bool inputAwaitsFrame = false;
  while (pc_ < script_.Commands().size()) {
    const ScriptCommand& c = script_.Commands()[pc_++];
    using K = ScriptCommand::Kind;
    switch (c.kind) {
      case K::Wait:
      case K::Frames:
        if (c.frames > 0) {
          waitFrames_ = c.frames - 1;
          return;
        }
        break;
      case K::Tap:
        FeedPointer(static_cast<int>(InputEvent::Kind::PointerDown),
                    c.hasPosition ? glm::vec2(c.x, c.y) : glm::vec2(240, 400));
        pendingRelease_ = true;
        return;
      case K::Press: FeedPointer(static_cast<int>(InputEvent::Kind::PointerDown), {c.x, c.y}); break;
      case K::Release: FeedPointer(static_cast<int>(InputEvent::Kind::PointerUp), lastPointer_); break;
      case K::Drag:
        dragFrom_ = {c.x, c.y};
        dragTo_ = {c.x2, c.y2};
        dragStep_ = 0;
        dragFrames_ = c.frames;
        FeedPointer(static_cast<int>(InputEvent::Kind::PointerDown), dragFrom_);
        return;
      case K::Click: {
        std::optional<glm::vec2> point = hooks_.findClickPoint ? hooks_.findClickPoint(c.text) : std::nullopt;
        if (!point) {
          Fail(c, "no active interface object named " + Script::Quote(c.text));
          return;
        }
        FeedPointer(static_cast<int>(InputEvent::Kind::PointerDown), *point);
        pendingRelease_ = true;
        return;
      }
      case K::Back:
        runtime_.GetInput().Feed({InputEvent::Kind::Back, {}});
        inputAwaitsFrame = true;
        break;
      case K::FocusLost:
        runtime_.GetInput().Feed({InputEvent::Kind::FocusLost, {}});
        inputAwaitsFrame = true;
        break;
      case K::FocusGained:
        runtime_.GetInput().Feed({InputEvent::Kind::FocusGained, {}});
        inputAwaitsFrame = true;
        break;
      case K::Clock:
        if (inputAwaitsFrame) {
          --pc_;
          return;
        }
        Clock::Advance(c.seconds);
        if (hooks_.clockMoved) hooks_.clockMoved(c.seconds);
        break;
      case K::Until: {
        untilActive_ = true;
        untilMatched_ = false;
        untilDeadline_ = Time::FrameCount() + static_cast<long long>(std::ceil(c.timeout * 60.0));
        const std::string kind = c.text;
        const std::optional<std::string> value = c.value;
        const std::string field = Script::MainField(kind);
        untilListener_ = EventStream::OnEvent().Add([this, kind, value, field](const nlohmann::json& e) {
          if (untilMatched_ || e.value("kind", "") != kind) return;
          if (value && (!e.contains(field) || FieldText(e[field]) != *value)) return;
          untilMatched_ = true;
        });
        return;
      }
      case K::Screenshot:
        if (!hooks_.screenshot) {
          Log::Warn("script " + name_ + ":" + std::to_string(c.line) + ": screenshot needs a window; skipped");
        } else if (!hooks_.screenshot(c.text)) {
          Fail(c, "could not write screenshot " + Script::Quote(c.text));
          return;
        }
        break;
      case K::Quit: finished_ = true; return;
    }
  }
  finished_ = true;
}

}  // namespace engine
