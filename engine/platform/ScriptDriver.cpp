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
    : script_(std::move(script)), name_(std::move(name)), runtime_(runtime), hooks_(std::move(hooks)) {
  // A script that starts with an `until` watches from the first frame.
  watched_ = NextUntil(0);
  listener_ = EventStream::OnEvent().Add([this](const nlohmann::json& e) {
    if (watched_ == kNone) return;
    const ScriptCommand& c = script_.Commands()[watched_];
    if (e.value("kind", "") != c.text) return;
    if (c.value) {
      const std::string field = Script::MainField(c.text);
      if (!e.contains(field) || FieldText(e[field]) != *c.value) return;
    }
    // This event is the watched one's; an `until` right after it watches from here on.
    lastMatched_ = watched_;
    watched_ = NextUntil(watched_ + 1);
  });
}

ScriptDriver::~ScriptDriver() {
  EventStream::OnEvent().Remove(listener_);
}

size_t ScriptDriver::NextUntil(size_t from) const {
  using K = ScriptCommand::Kind;
  const std::vector<ScriptCommand>& commands = script_.Commands();
  for (size_t i = from; i < commands.size(); ++i) {
    const K kind = commands[i].kind;
    if (kind == K::Until) return i;
    if (kind != K::Wait && kind != K::Frames && kind != K::Screenshot) return kNone;
  }
  return kNone;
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
    const size_t waiting = pc_ - 1;
    if (lastMatched_ == kNone || lastMatched_ < waiting) {
      if (Time::FrameCount() >= untilDeadline_) {
        const ScriptCommand& c = script_.Commands()[waiting];
        Fail(c, "timed out waiting for " + c.text + (c.value ? " " + *c.value : std::string()));
      }
      return;
    }
    untilActive_ = false;
  }
  while (pc_ < script_.Commands().size()) {
    const size_t index = pc_++;
    const ScriptCommand& c = script_.Commands()[index];
    using K = ScriptCommand::Kind;
    // What this command sets off is what an `until` after it waits for.
    if (c.kind != K::Wait && c.kind != K::Frames && c.kind != K::Screenshot && c.kind != K::Until)
      if (const size_t next = NextUntil(index + 1); next != kNone) watched_ = next;
    // Input reaches the game with the coming frame: each input command ends the turn, so whatever
    // is written after it happens after the game has seen it.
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
      case K::Press: FeedPointer(static_cast<int>(InputEvent::Kind::PointerDown), {c.x, c.y}); return;
      case K::Release: FeedPointer(static_cast<int>(InputEvent::Kind::PointerUp), lastPointer_); return;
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
      case K::Back: runtime_.GetInput().Feed({InputEvent::Kind::Back, {}}); return;
      case K::FocusLost: runtime_.GetInput().Feed({InputEvent::Kind::FocusLost, {}}); return;
      case K::FocusGained: runtime_.GetInput().Feed({InputEvent::Kind::FocusGained, {}}); return;
      case K::Clock:
        Clock::Advance(c.seconds);
        if (hooks_.clockMoved) hooks_.clockMoved(c.seconds);
        break;
      case K::Until:
        // Matched already, by an event of the command before it: go straight on.
        if (lastMatched_ != kNone && lastMatched_ >= index) break;
        watched_ = index;
        untilActive_ = true;
        untilDeadline_ = Time::FrameCount() + static_cast<long long>(std::ceil(c.timeout * 60.0));
        return;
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
