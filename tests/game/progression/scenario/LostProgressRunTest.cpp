// What a player earned survives whatever ends the game: a kill at any moment, a signal, a second
// copy on the same profile, a profile that cannot be written.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "ProfileWriter.h"
#include "scenario/RunGame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Three kick cycles of a new player, on a pinned clock: gold from the first-run set-up, pick-ups,
// kicks, and a ball unlocked.
constexpr const char* kThreeKicks =
    "until state Normal timeout 10\nwait 2.5\ntap\nuntil land timeout 120\n"
    "until screen UI_Accounts timeout 15\nwait 1\n"
    "click collectButton\nuntil state Normal timeout 90\nwait 2.55\ntap\nuntil land timeout 120\n"
    "until screen UI_Accounts timeout 15\nwait 1\nclick collectButton\nuntil state Normal timeout 90\nwait 2.6\n"
    "tap\nuntil land timeout 120\nuntil screen UI_Accounts timeout 15\nwait 1\nclick collectButton\n"
    "until state Normal timeout 90\nquit\n";

// What a profile file holds, read as another program would after the game ended.
struct ProfileState {
  bool opens = false;
  std::string problem;
  std::optional<long long> gold;
  long long record = 0;
  long long highestBall = 0;
};

ProfileState ReadProfile(const fs::path& file) {
  ProfileState state;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.problem = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return state;
  }
  auto one = [&](const char* sql) -> std::optional<std::string> {
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      if (const unsigned char* text = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(text);
    sqlite3_finalize(stmt);
    return out;
  };
  const std::optional<std::string> check = one("PRAGMA quick_check");
  if (check != "ok") {
    state.problem = "quick_check: " + check.value_or("no answer");
  } else {
    state.opens = true;
    if (auto gold = one("SELECT value FROM prefs WHERE key = 'GoldLong'")) state.gold = std::stoll(*gold);
    state.record = std::stoll(one("SELECT value FROM prefs WHERE key = 'MaxDistance'").value_or("0"));
    state.highestBall = std::stoll(one("SELECT value FROM prefs WHERE key = 'HasBallMaxID'").value_or("0"));
  }
  sqlite3_close(db);
  return state;
}

// The complete lines of an events file; a run killed while writing may leave half a line last.
std::vector<nlohmann::json> CompleteEvents(const fs::path& path) {
  std::vector<nlohmann::json> events;
  const std::string text = ReadFile(path);
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    auto parsed = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
    if (parsed.is_discarded()) {
      ADD_FAILURE() << "not a JSON line: " << text.substr(start, end - start);
      continue;
    }
    events.push_back(std::move(parsed));
  }
  return events;
}

class LostProgressRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshDir("lost-progress");
    std::ofstream(dir / "kicks.txt") << kThreeKicks;
    std::ofstream(dir / "wait.txt") << "wait 4\nquit\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> Args(const fs::path& profile, const fs::path& events, const std::string& script) {
    return {"--headless",
            "--host",
            "none",
            "--profile",
            profile.string(),
            "--seed",
            "7",
            "--clock",
            "1800000000",
            "--script",
            (dir / script).string(),
            "--events",
            events.string()};
  }

  fs::path dir;
};

// The game is killed with SIGKILL at 200 random moments of three kick cycles. After each kill the
// profile opens, its gold is the balance of the last gold event the run wrote or of the one
// after it (saved, not yet written), and neither its record nor its balls lag behind the events.
TEST_F(LostProgressRunTest, AKillAtAnyMomentLosesNothingAlreadyShown) {
  // The run as it goes uninterrupted: the same seed, script and clock reach the same events.
  // Profiles past the first-run tutorial, whose steps would hold the script's taps.
  WritePastTutorialProfile(dir / "whole");
  // Only the run is timed, as the kill moments count from each run's start (a run lasts a
  // fraction of a second, less than writing its profile may take).
  const auto started = std::chrono::steady_clock::now();
  GameRun whole = RunGame(Args(dir / "whole", dir / "whole.jsonl", "kicks.txt"), dir);
  const auto length = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  std::vector<long long> balances;
  for (const auto& e : CompleteEvents(dir / "whole.jsonl"))
    if (e["kind"] == "gold") balances.push_back(e["balance"].get<long long>());
  ASSERT_GE(balances.size(), 5u);
  EXPECT_EQ(ReadProfile(dir / "whole" / "profile.db").gold, balances.back());

  const unsigned seed = std::random_device()();
  SCOPED_TRACE("kill moments drawn with seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(length).count());

  struct Kill {
    int index;
    pid_t pid;
    std::chrono::steady_clock::time_point at;
  };
  constexpr int kKills = 200, kAtOnce = 8;
  std::vector<Kill> running;
  int next = 0, checked = 0, killedMidRun = 0;
  std::vector<int> goldEventsSeen(balances.size() + 1, 0);
  auto check = [&](const Kill& kill, int status) {
    const fs::path profile = dir / ("run" + std::to_string(kill.index));
    const fs::path events = dir / ("run" + std::to_string(kill.index) + ".jsonl");
    SCOPED_TRACE("run " + std::to_string(kill.index));
    if (WIFSIGNALED(status)) ++killedMidRun;
    size_t golds = 0;
    long long record = 0, ball = 0;
    for (const auto& e : CompleteEvents(events)) {
      if (e["kind"] == "gold") {
        ASSERT_LT(golds, balances.size());
        EXPECT_EQ(e["balance"].get<long long>(), balances[golds]) << "the killed run left the whole run's path";
        ++golds;
      }
      if (e["kind"] == "land") record = std::max(record, static_cast<long long>(e["z"].get<double>()));
      if (e["kind"] == "unlock") ball = std::max(ball, e["ball"].get<long long>());
    }
    ++goldEventsSeen[golds];
    ++checked;
    if (!fs::exists(profile / "profile.db")) {
      EXPECT_EQ(golds, 0u) << "gold was shown, yet no profile was written";
    } else {
      const ProfileState state = ReadProfile(profile / "profile.db");
      ASSERT_TRUE(state.opens) << state.problem;
      // No gold event yet: the profile still holds the 300 gold it started with.
      const long long none = -1;
      const long long last = golds == 0 ? 300 : balances[golds - 1];
      const long long after = golds < balances.size() ? balances[golds] : none;
      const long long gold = state.gold.value_or(none);
      EXPECT_TRUE(gold == last || gold == after) << "profile gold " << gold << " after " << golds << " gold events";
      EXPECT_GE(state.record, record);
      EXPECT_GE(state.highestBall, ball);
    }
    fs::remove_all(profile);
    fs::remove(events);
  };
  while (next < kKills || !running.empty()) {
    while (next < kKills && static_cast<int>(running.size()) < kAtOnce) {
      const fs::path profile = dir / ("run" + std::to_string(next));
      WritePastTutorialProfile(profile);
      const pid_t pid = StartGame(Args(profile, dir / ("run" + std::to_string(next) + ".jsonl"), "kicks.txt"), dir,
                                  "run" + std::to_string(next));
      ASSERT_GT(pid, 0);
      running.push_back({next, pid, std::chrono::steady_clock::now() + std::chrono::microseconds(moment(random))});
      ++next;
    }
    std::this_thread::sleep_for(200us);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      pid_t done = waitpid(it->pid, &status, WNOHANG);
      if (done == 0 && now >= it->at) {
        kill(it->pid, SIGKILL);
        done = waitpid(it->pid, &status, 0);
      }
      if (done == it->pid) {
        check(*it, status);
        fs::remove(dir / ("run" + std::to_string(it->index) + "out.txt"));
        fs::remove(dir / ("run" + std::to_string(it->index) + "err.txt"));
        it = running.erase(it);
      } else {
        ++it;
      }
    }
  }
  EXPECT_EQ(checked, kKills);
  // The moments spread over the run: many kills cut it short, after some of its gold. (The moments
  // come from one run's length, timed apart from the others: on a busy machine the eight at once
  // may run faster or slower than it, so only a quarter is asked for.)
  EXPECT_GT(killedMidRun, kKills / 4);
  int withGold = 0;
  for (size_t n = 1; n < goldEventsSeen.size(); ++n) withGold += goldEventsSeen[n];
  EXPECT_GT(withGold, kKills / 4);
}

// SIGTERM, SIGINT and SIGHUP save and quit cleanly in a headless run too: the profile holds the
// first-run gold, its journal is checkpointed away, and the exit code names the signal.
TEST_F(LostProgressRunTest, QuitSignalsSaveAndExitCleanly) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path profile = dir / ("signal" + std::to_string(signal));
    const fs::path events = dir / ("signal" + std::to_string(signal) + ".jsonl");
    std::ofstream(dir / "long.txt") << "wait 100000\n";
    const pid_t pid = StartGame(Args(profile, events, "long.txt"), dir);
    ASSERT_GT(pid, 0);
    // Until the first-run set-up has been written.
    for (int i = 0; i < 500 && ReadFile(events).find("\"init\"") == std::string::npos; ++i)
      std::this_thread::sleep_for(10ms);
    kill(pid, signal);
    GameRun run = WaitGame(pid, dir);
    EXPECT_EQ(run.exitCode, 128 + signal) << run.err;
    EXPECT_EQ(ReadProfile(profile / "profile.db").gold, 300);
    EXPECT_FALSE(fs::exists(profile / "profile.db-wal"));  // closed, not cut off
    EXPECT_NE(ReadFile(profile / "longshot.log").find("saving the profile"), std::string::npos);
  }
}

// Two copies on one profile lost gold silently (6,552 of 13,093 earned in one test): the second
// one says which process holds the profile and stops before it touches anything.
TEST_F(LostProgressRunTest, ASecondCopyOnTheProfileStops) {
  const fs::path profile = dir / "profile";
  std::ofstream(dir / "long.txt") << "wait 100000\n";
  const pid_t first = StartGame(Args(profile, dir / "first.jsonl", "long.txt"), dir, "first");
  ASSERT_GT(first, 0);
  for (int i = 0; i < 500 && ReadFile(dir / "first.jsonl").find("\"init\"") == std::string::npos; ++i)
    std::this_thread::sleep_for(10ms);
  const std::string log = ReadFile(profile / "longshot.log");

  GameRun second = RunGame(Args(profile, dir / "second.jsonl", "wait.txt"), dir);
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_NE(second.err.find("is in use by another copy of the game (process " + std::to_string(first) + ")"),
            std::string::npos)
      << second.err;
  EXPECT_FALSE(fs::exists(dir / "second.jsonl"));
  EXPECT_EQ(ReadFile(profile / "longshot.log").substr(0, log.size()), log);

  kill(first, SIGTERM);
  EXPECT_EQ(WaitGame(first, dir, "first").exitCode, 128 + SIGTERM);
  // Once the first has gone, the profile is free again.
  EXPECT_EQ(RunGame(Args(profile, dir / "third.jsonl", "wait.txt"), dir).exitCode, 0);
}

// While another program holds the profile's write lock, saves fail: the player is told once with
// a toast, and the log has SQLite's own message rather than "not an error".
TEST_F(LostProgressRunTest, AProfileThatCannotBeSavedIsToldOnce) {
  const fs::path profile = dir / "profile";
  ASSERT_EQ(RunGame(Args(profile, dir / "first.jsonl", "wait.txt"), dir).exitCode, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((profile / "profile.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::ofstream(dir / "kick.txt") << "wait 3.5\ntap\nuntil land timeout 120\nwait 5\nquit\n";
  auto args = Args(profile, dir / "locked.jsonl", "kick.txt");
  args[2] = "desktop";  // the host that shows toasts
  GameRun run = RunGame(args, dir);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  int toasts = 0;
  for (const auto& e : CompleteEvents(dir / "locked.jsonl"))
    if (e["kind"] == "host" && e.value("name", "") == "toast") {
      ++toasts;
      EXPECT_EQ(e.value("value", ""), "Progress cannot be saved: another program is using the profile");
    }
  EXPECT_EQ(toasts, 1);
  const std::string log = ReadFile(profile / "longshot.log");
  EXPECT_NE(log.find("database is locked"), std::string::npos);
  EXPECT_EQ(log.find("not an error"), std::string::npos);
  EXPECT_EQ(log.find("cannot rollback"), std::string::npos);
}

// A read-only profile folder (immutable for root, whom permissions do not stop): the game plays on
// a profile kept in memory and says once that progress cannot be saved.
TEST_F(LostProgressRunTest, AReadOnlyProfileFolderIsTold) {
  const fs::path profile = dir / "profile";
  ASSERT_EQ(RunGame(Args(profile, dir / "first.jsonl", "wait.txt"), dir).exitCode, 0);
  const std::string quoted = "'" + profile.string() + "'";
  const bool root = geteuid() == 0;
  const std::string lock = root ? "chattr +i " + quoted + "/* " + quoted : "chmod a-w " + quoted + "/* " + quoted;
  const std::string unlock =
      root ? "chattr -i " + quoted + " " + quoted + "/*" : "chmod u+w " + quoted + " " + quoted + "/*";
  if (std::system((lock + " 2>/dev/null").c_str()) != 0) {
    std::system((unlock + " 2>/dev/null").c_str());
    GTEST_SKIP() << "this file system cannot make the folder read-only";
  }
  auto args = Args(profile, dir / "readonly.jsonl", "wait.txt");
  args[2] = "desktop";
  GameRun run = RunGame(args, dir);
  std::system((unlock + " 2>/dev/null").c_str());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  int toasts = 0;
  bool logged = false;
  for (const auto& e : CompleteEvents(dir / "readonly.jsonl")) {
    if (e["kind"] == "host" && e.value("name", "") == "toast") {
      ++toasts;
      EXPECT_EQ(e.value("value", ""), "Progress cannot be saved: the profile cannot be opened");
    }
    if (e["kind"] == "log" && e["text"].get<std::string>().find("cannot open profile") != std::string::npos)
      logged = true;
  }
  EXPECT_EQ(toasts, 1);
  EXPECT_TRUE(logged);
  EXPECT_EQ(ReadProfile(profile / "profile.db").gold, 300);  // the file as it was
}

}  // namespace
