#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <string_view>

namespace eng {

// The saved store: small typed values under text keys (progress, money,
// unlocked skins...). Reads come from memory only; writes change memory at
// once and are made durable by Save(), which writes every pending change in
// one transaction, so a crash or kill keeps either all of a Save or none.
//
// The store is a SQLite database `prefs.db` in the data folder
// (UserDirs::Data(), or the folder given to Open). It opens itself on first
// use when nobody called Open. A damaged or unreadable store is moved aside
// under a timestamped name, reported with Debug::LogError, and the game starts
// from defaults; it is never overwritten. When no store can be used at all the
// values live in memory for this session only and Save() reports failure.
//
// Main thread only, like the rest of the engine.
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  // A key holds one value of one type; reading it as another type gives the default.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  // Every key, sorted (state dumps); what kind of value a key holds.
  static std::vector<std::string> Keys();
  static bool IsInt(std::string_view key);
  static bool IsFloat(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes every pending change in one transaction. False when nothing could
  // be written (the changes stay pending and the next Save tries again).
  static bool Save();

  // Opens the store in `dir` (created when missing), saving and closing any
  // store opened before. True when the store is on disk; false when this
  // session keeps its values in memory only.
  static bool Open(const std::string& dir);
  // A store that lives in memory only; for tests and tools.
  static void OpenInMemory();
  // Saves pending changes and closes the store; the next use opens the default one.
  static void Close();
  // Closes without saving, as if the process had died, and forgets where the
  // store was. Tests use it between cases.
  static void ResetForTesting();

  static bool IsOpen();
  // True when values are kept on disk.
  static bool IsPersistent();
  // The database file ("" when in memory only).
  static std::string path();
  static std::string DefaultDirectory();
  static int pendingCount();

  // Tools that check what survives a kill follow each save to disk: the
  // observer hears Committing once every change of a Save is written and
  // its commit is about to run (the values in memory are then exactly what
  // the commit makes durable), and Committed once the commit returned. Never
  // set in normal play; an empty function removes it.
  enum class SaveStage { Committing, Committed };
  static void SetSaveObserver(std::function<void(SaveStage)> observer);

  // Calls made into SQLite (prepare, step, exec) since the program started;
  // reads never add to it.
  static uint64_t sqliteCallCount();
};

}  // namespace eng
