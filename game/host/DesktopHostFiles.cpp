// The desktop host's files and the desktop's opener: analytics appended to analytics.jsonl, the
// daily reminder kept in notification.json and shown when due, the rating page and shared images.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/host/DesktopHost.h"
#include "game/host/DesktopHostCalls.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawnp so that notify-send
// inherits the game's environment, which it needs to find the desktop session.
extern char** environ;

namespace {

using desktop_host::Arg;
using desktop_host::BadArguments;
using engine::HostArg;
using engine::HostValue;

// Percent-encodes a file path for a file:// address (keeps letters, digits, "/-._~").
std::string EncodePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned: a negative char would be undefined for std::isalnum and would
  // index outside hex. In UTF-8 an accented e is the two bytes C3 A9 and becomes "%C3%A9"; a space
  // becomes "%20".
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool OpenWithSdl(const std::string& address) {
  // SDL_OpenURL returns 0 when the request was passed on, which does not prove that a page or
  // viewer really appeared.
  if (SDL_OpenURL(address.c_str()) != 0) {
    engine::Log::Warn("desktop host: could not open " + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

// An empty optional means the method name is not one of these. A known method with unusable
// arguments still counts as handled: it reports them through BadArguments and returns the same
// empty value as a successful action.
std::optional<HostValue> DesktopHost::CallFiles(std::string_view method, const std::vector<HostArg>& args) {
  const HostValue done = std::monostate{};
  if (method == "internalRating") {
    // Emitted before the address is checked, so the request is on record even when no page is
    // opened.
    Emit("internalRating", settings_.rateUrl, true);
    if (settings_.rateUrl.empty()) {
      engine::Log::Warn("desktop host: no rating page is configured (set LONGSHOT_RATE_URL to an http(s) address)");
      ShowToast("Thank you for rating Longshot!", settings_.toastShort);
    } else if (!IsWebAddress(settings_.rateUrl)) {
      // Whoever set it, the rating page is a web page: a file or other address is never opened.
      engine::Log::Error("desktop host: the rating page \"" + settings_.rateUrl +
                         "\" is not an http:// or https:// address; not opening it");
    } else {
      Open(settings_.rateUrl, "the rating page");
    }
    return done;
  }
  if (method == "analyticsLogEvent") {
    const std::string* title = Arg<std::string>(args, 0);
    if (!title) {
      BadArguments(method, args, "(string)");
      return done;
    }
    WriteAnalytics(*title, nullptr, nullptr);
    return done;
  }
  if (method == "analyticsLogEventMap") {
    const std::string* title = Arg<std::string>(args, 0);
    const std::string* name = Arg<std::string>(args, 1);
    const std::string* value = Arg<std::string>(args, 2);
    if (!title || !name || !value) {
      BadArguments(method, args, "(string, string, string)");
      return done;
    }
    WriteAnalytics(*title, name, value);
    return done;
  }
  if (method == "shareImage") {
    const std::string* path = Arg<std::string>(args, 0);
    const std::string* text = Arg<std::string>(args, 1);
    if (!path || !text || !Arg<int32_t>(args, 2)) {
      BadArguments(method, args, "(string, string, int)");
      return done;
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(*path, error);
    // The overloads taking an error_code are used so that an unreadable or missing path ends in a
    // log line and not in an exception.
    if (error || !std::filesystem::is_regular_file(file, error)) {
      engine::Log::Error("desktop host: cannot share \"" + *path + "\": no such file");
      return done;
    }
    Emit("shareImage", file.string(), true);
    engine::Log::Info("desktop host: sharing " + file.string() + " (" + *text + ")");
    if (Open("file://" + EncodePath(file.string()), "the shared image"))
      ShowToast("Image ready to share: " + file.filename().string(), settings_.toastShort);
    return done;
  }
  if (method == "setNotificationStatus") {
    const bool* on = Arg<bool>(args, 0);
    if (!on) {
      BadArguments(method, args, "(bool)");
      return done;
    }
    // Switching off keeps a pending due time, which CheckNotification then ignores. If that time
    // has passed when reminders are switched on again, the reminder appears at the next check.
    notificationsOn_ = *on;
    SaveNotification();
    return done;
  }
  if (method == "isNotificationOn") return notificationsOn_;
  if (method == "setNotificationAlarm") {
    const bool* nextDay = Arg<bool>(args, 0);
    const int32_t* day1 = Arg<int32_t>(args, 1);
    const int32_t* randomTime = Arg<int32_t>(args, 2);
    if (!nextDay || !day1 || !randomTime) {
      BadArguments(method, args, "(bool, int, int)");
      return done;
    }
    if (!notificationsOn_) {
      engine::Log::Info("desktop host: notifications are off; alarm not set");
      return done;
    }
    const auto now = static_cast<int64_t>(engine::Clock::NowUnix());
    // There is a single due time, so a new alarm replaces the one still pending.
    notificationDue_ = AlarmDueTime(now, *nextDay, *day1, *randomTime);
    SaveNotification();
    Emit("notificationSet", std::to_string(*notificationDue_), true);
    return done;
  }
  if (method == "ClearNotification") {
    // The event tells of a reminder really withdrawn, so it has to be decided before the reset;
    // clearing when nothing is pending emits nothing.
    if (notificationDue_) Emit("notificationCleared");
    notificationDue_.reset();
    SaveNotification();
    return done;
  }
  return std::nullopt;
}

// --- Analytics ---------------------------------------------------------------------------------

void DesktopHost::WriteAnalytics(const std::string& title, const std::string* name, const std::string* value) {
  const std::filesystem::path path = AnalyticsFile();
  // The file stays open between events and is reopened only when AnalyticsFile() gives another
  // path. After a failed open the handle is null, so the next event tries again.
  if (!analytics_ || path != analyticsPath_) {
    if (analytics_) std::fclose(analytics_);
    analyticsPath_ = path;
    analytics_ = std::fopen(path.c_str(), "a");
    if (!analytics_) {
      engine::Log::Error("desktop host: cannot append to " + path.string() + ": " + std::strerror(errno));
      return;
    }
  }
  nlohmann::json line = {{"time", static_cast<int64_t>(engine::Clock::NowUnix())}, {"title", title}};
  if (name) line["name"] = *name;
  if (value) line["value"] = *value;
  // An indent of -1 puts the record on one line, and JSON escapes any newline in the text, which
  // keeps one event per line. The replace handler swaps invalid UTF-8 for a replacement character;
  // the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Flushed after each event so that the line has left the process's buffer even if the game stops
  // abruptly afterwards.
  if (std::fwrite(text.data(), 1, text.size(), analytics_) != text.size() || std::fflush(analytics_) != 0)
    engine::Log::Error("desktop host: could not write to " + path.string());
}

// --- Notifications -----------------------------------------------------------------------------

int64_t DesktopHost::AlarmDueTime(int64_t nowUnix, bool isNextDay, int day1, int randomTime) {
  // Reminders come in the evening, at 20:00 plus 5 minutes for each step of the random number.
  const int minutes = std::clamp(randomTime, 0, 9) * 5;
  // Both inputs are held to their ranges before use, so the start is at most 31 days ahead and the
  // minutes run from 0 to 45. A random number of 7 means 20:35.
  const int extraDays = std::clamp(day1, 0, 30) + (isNextDay ? 1 : 0);
  const int64_t offset = engine::Clock::LocalOffsetSeconds(nowUnix);
  const int64_t localNow = nowUnix + offset;
  // Rounds down to local midnight. With an offset of 7200 and nowUnix 1000000, localNow is 1007200
  // and localDay 950400, so it is 15:46:40 local time. Integer division rounds towards zero, so
  // negative times first lose 86399: -1 gives -86400.
  const int64_t localDay = (localNow >= 0 ? localNow : localNow - 86399) / 86400 * 86400;
  // Continuing that example with no extra days or minutes, localDue is 950400 + 72000 = 1022400.
  // Had 20:00 already passed, the loop would move it on a day, so the alarm is later than now on
  // the local clock.
  int64_t localDue = localDay + extraDays * int64_t{86400} + 20 * 3600 + minutes * 60;
  while (localDue <= localNow) localDue += 86400;
  // The offset is looked up again for the due moment, since daylight saving may change in between.
  // If it is 3600 now and 7200 then, 7200 is subtracted and the reminder still comes at 20:00 on
  // the wall clock.
  return localDue - engine::Clock::LocalOffsetSeconds(localDue - offset);
}

void DesktopHost::LoadNotification() {
  const std::filesystem::path path = NotificationFile();
  std::ifstream in(path);
  if (!in) return;
  // With exceptions turned off, broken text yields a discarded value, which the next test catches
  // together with valid JSON that is not an object.
  nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    engine::Log::Warn("desktop host: " + path.string() + " is not a notification record; starting afresh");
    return;
  }
  // The two fields are read independently, and one that is absent or of the wrong type leaves its
  // member as it was. The null that SaveNotification writes for "nothing pending" is skipped this
  // way too.
  if (auto it = data.find("enabled"); it != data.end() && it->is_boolean()) notificationsOn_ = it->get<bool>();
  if (auto it = data.find("due"); it != data.end() && it->is_number_integer()) notificationDue_ = it->get<int64_t>();
}

void DesktopHost::SaveNotification() {
  const std::filesystem::path path = NotificationFile();
  nlohmann::json data = {{"enabled", notificationsOn_}, {"text", kNotificationText}};
  data["due"] = notificationDue_ ? nlohmann::json(*notificationDue_) : nlohmann::json(nullptr);
  // Written beside the old file and renamed over it, so a crash never leaves half a record.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    // The stream lives in its own block so that it is flushed and closed before the rename below;
    // renaming while it was open could put a partly written file in place.
    std::ofstream out(temporary, std::ios::trunc);
    out << data.dump(2) << "\n";
    if (!out) {
      engine::Log::Error("desktop host: cannot write " + temporary.string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) engine::Log::Error("desktop host: cannot replace " + path.string() + ": " + error.message());
}

void DesktopHost::TickNotifications() {
  // The check runs about once a second of the host's own time instead of on each frame.
  if (elapsed_ >= nextNotificationCheck_) {
    nextNotificationCheck_ = elapsed_ + 1.0;
    CheckNotification();
  }
  // With WNOHANG, waitpid returns 0 while the child still runs, so the frame does not wait for it.
  // A finished child gives its pid and an unknown one -1; both leave the list. Without this,
  // finished notify-send processes would linger as zombies.
  std::erase_if(notifierChildren_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void DesktopHost::CheckNotification() {
  if (!notificationDue_ || !notificationsOn_) return;
  // A due time that passed while the game was closed also qualifies, so a reminder loaded late is
  // shown at the first check.
  if (engine::Clock::NowUnix() < static_cast<double>(*notificationDue_)) return;
  // Cleared and saved before anything is shown, so the same reminder does not come again at the
  // next check or after a restart, even if showing it fails.
  notificationDue_.reset();
  SaveNotification();
  Emit("notificationShown", kNotificationText, true);
  if (settings_.headless) {
    engine::Log::Info(std::string("desktop host: notification: ") + kNotificationText);
    return;
  }
  bool shown = false;
  if (settings_.notifier) {
    shown = settings_.notifier(kNotificationTitle, kNotificationText);
  } else {
    // notify-send gets its arguments as a vector: no shell ever sees the text.
    std::string app = "--app-name=Longshot", title = kNotificationTitle, body = kNotificationText;
    // The argument array needs writable, null-terminated strings and a closing nullptr, hence the
    // local copies, which must outlive the spawn call.
    char* argv[] = {const_cast<char*>("notify-send"), app.data(), title.data(), body.data(), nullptr};
    pid_t pid = 0;
    // Looks notify-send up on the PATH. The error number is the return value and errno is not
    // used, so strerror gets error.
    const int error = posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv, environ);
    // Success means only that the process started. Its pid is kept for TickNotifications to
    // collect later.
    if (error == 0) {
      notifierChildren_.push_back(pid);
      shown = true;
    } else {
      engine::Log::Warn(std::string("desktop host: notify-send is not available (") + std::strerror(error) +
                        "); showing the reminder over the game");
    }
  }
  if (!shown) ShowToast(kNotificationText, settings_.toastLong);
}

// --- Opening things ----------------------------------------------------------------------------

bool DesktopHost::Open(const std::string& address, const std::string& what) {
  if (!IsOpenableAddress(address)) {
    engine::Log::Error("desktop host: cannot open " + what + ": \"" + address +
                       "\" is not an http://, https:// or file:// address");
    return false;
  }
  // Emitted ahead of the headless test, so automated runs can see which address would have been
  // opened.
  Emit("open", address, true);
  if (settings_.headless) {
    engine::Log::Info("desktop host: headless, not opening " + address);
    // Counts as opened, so callers go on as they would on a desktop; shareImage, for one, still
    // shows its toast.
    return true;
  }
  // An opener given in the settings takes the place of SDL, and its answer is passed back
  // unchanged.
  return settings_.opener ? settings_.opener(address) : OpenWithSdl(address);
}
