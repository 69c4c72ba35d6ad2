#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/RuntimeSystem.h"

namespace engine {

// The player's key-value store: int, float and string values by key, read with a default.
//
// Each runtime has its own store (a test's values never reach the next test). Values live in
// memory; Save() writes the changed ones to the profile file in one transaction, and the frame
// loop saves at the end of every frame that changed something (PlayerPrefsAutoSave), so what the
// player has seen happen is on disk before the next frame is shown.
// Before Open (and after Close) the store works in memory only, so plain unit tests need no file.
// The file is an SQLite database whose whole schema is one table and the index of its key:
//   prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN ('int','float','string')),
//         value NOT NULL)
// holding ints as INTEGER, floats as REAL and strings as TEXT. Reading a key stored under another
// type returns the default. A file that is not a database, is damaged or has another schema is
// moved aside as "<name>.corrupt-<unix time>" and a fresh profile is created in its place, holding
// the values that could still be read from it. A value that cannot be read (a type it does not
// fit) reads as the default; the file as it was is first kept as "<name>.unreadable-<unix time>".
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every change since the last save in one transaction. True when the file now holds
  // every value (also when nothing changed); false when no file is open or the write failed (the
  // changes stay pending and are tried again on the next save).
  static bool Save();
  // Saves when a change has waited at least the auto-save interval, or after a failed save at
  // least 2 s (and the interval); true when it saved.
  static bool SaveIfDue();
  // Seconds a change may stay unsaved before SaveIfDue writes it (default 0: at the end of the
  // frame it was made in).
  static void SetAutoSaveInterval(double seconds);
  static double AutoSaveInterval();

  // Keeps a copy of the open file as it is now, as "<file>.<reason>-<unix time>" (another name
  // when that one is taken), before values that cannot be read are overwritten. One copy a reason
  // for each open file: later calls return the first copy. Empty when no file is open or the copy
  // failed (with a log line).
  static std::filesystem::path KeepCopy(std::string_view reason);

  // Raised when saving stops working, with the reason in a player's words ("the disk is full");
  // once until a save succeeds again, and when Open can use no file. The log has SQLite's message.
  static Event<const std::string&>& SaveFailed();
  // Raised after every save that wrote to the file (not when nothing had changed): the moment a
  // platform that keeps the file elsewhere as well (the browser build's IndexedDB) copies it.
  static Event<>& Saved();

  // Opens (or creates) the profile file and loads it. Values set in memory before the call are
  // kept on top of the file's values and written by the next save; keys deleted before it (and a
  // DeleteAll without a file) do not touch the file. False, with a log line, when no usable file
  // could be opened; the store then keeps working in memory. Adds PlayerPrefsAutoSave to the
  // current runtime, if there is one and it has none yet.
  static bool Open(const std::filesystem::path& file);
  // Saves, closes the file and forgets every value: the store is empty and in memory again.
  static void Close();
  static bool IsOpen();
  // The open file, or an empty path.
  static std::filesystem::path File();
  // True while some change has not been written.
  static bool IsDirty();
};

// Saves the store at the end of every frame that left unsaved changes (SaveIfDue), so a crash
// loses nothing the player has seen. PlayerPrefs::Open adds one to the current runtime.
class PlayerPrefsAutoSave : public RuntimeSystem {
 public:
  void FrameEnd() override { PlayerPrefs::SaveIfDue(); }
};

}  // namespace engine
