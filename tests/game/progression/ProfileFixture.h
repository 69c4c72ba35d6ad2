#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RuntimeTest.h"
#include "engine/core/EventStream.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PlayerPrefsManager.h"

// A runtime of its own (so a store that starts empty and in memory, and seams with no hooks), a
// private folder for profile files, and the events the profile emits while the test runs.
class ProfileTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("profile_test_" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    eventHandler = engine::EventStream::OnEvent().Add([this](const nlohmann::json& e) { events.push_back(e); });
  }
  void TearDown() override {
    engine::EventStream::OnEvent().Remove(eventHandler);
    RuntimeTest::TearDown();  // saves and closes any profile file the test opened
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::vector<nlohmann::json> EventsOf(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
      if (e["kind"] == kind) out.push_back(e);
    return out;
  }

  // Rows of a query on a database file, through a connection of its own, as "a|b" lines.
  static std::vector<std::string> Query(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    auto collect = [](void* out, int n, char** values, char**) {
      std::string row;
      for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
      static_cast<std::vector<std::string>*>(out)->push_back(row);
      return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), collect, &rows, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return rows;
  }

  // Files of the profile folder whose names start with `prefix`, journals left out.
  std::vector<std::filesystem::path> Files(const std::string& prefix) const {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (std::string name = entry.path().filename().string();
          name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
        out.push_back(entry.path());
    return out;
  }

  std::filesystem::path dir;
  std::vector<nlohmann::json> events;
  int eventHandler = 0;
};
