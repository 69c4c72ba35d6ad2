#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

// Runs the game binary with arguments (no shell), its output going to files; for scenario tests.
struct GameRun {
  int exitCode = -1;
  std::string out, err;
};

inline std::filesystem::path FreshDir(const std::string& prefix) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the game binary with arguments (no shell), its output going to `name`.out and .err in
// `dir`; returns its process id, or 0 when it could not be started.
inline pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& dir,
                       const std::string& name = "std") {
  std::vector<std::string> all{LONGSHOT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outPath = (dir / (name + "out.txt")).string(), errPath = (dir / (name + "err.txt")).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A windowed run loads the system's GL and X11 drivers, which keep allocations past their
  // unloading where a leak checker cannot name them: under the sanitizers, such a run is checked
  // for memory errors but not for leaks (headless runs keep the leak check).
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  const bool windowed = std::find(args.begin(), args.end(), "--headless") == args.end();
  if (windowed) {
    auto asan =
        std::find_if(env.begin(), env.end(), [](const std::string& e) { return e.rfind("ASAN_OPTIONS=", 0) == 0; });
    if (asan != env.end())
      *asan += ":detect_leaks=0";
    else
      env.push_back("ASAN_OPTIONS=detect_leaks=0");
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a game started by StartGame; a run ended by a signal reads as 128 + the signal.
inline GameRun WaitGame(pid_t pid, const std::filesystem::path& dir, const std::string& name = "std") {
  GameRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(dir / (name + "out.txt"));
  run.err = ReadFile(dir / (name + "err.txt"));
  return run;
}

inline GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  return WaitGame(StartGame(args, dir), dir);
}

// Every line of an events file, parsed; a line that is not a JSON object fails the test.
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& path) {
  std::vector<nlohmann::json> events;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      ADD_FAILURE() << "not a JSON object: " << line;
      continue;
    }
    events.push_back(std::move(parsed));
  }
  return events;
}
