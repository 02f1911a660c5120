#include <algorithm>
#include "engine/prefs/playerprefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/core/debug.h"
#include "engine/prefs/aside.h"
#include "engine/prefs/userdirs.h"

namespace eng {
namespace {

// Keys are looked up as string_view without building a std::string, so a read
// costs one hash and one compare.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
struct KeyEq {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

using Value = std::variant<int, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value, KeyHash, KeyEq>;
using KeySet = std::unordered_set<std::string, KeyHash, KeyEq>;

uint64_t g_calls = 0;
std::function<void(PlayerPrefs::SaveStage)> g_saveObserver;

// ReadOnly: the store on disk could be read but not written (a read-only
// folder, a full disk); its values are shown and changes stay in memory.
enum class Mode { Closed, Disk, ReadOnly, MemoryByChoice, MemoryFallback };

struct State {
  Mode mode = Mode::Closed;
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  std::string path;
  ValueMap values;
  KeySet dirty;
  bool wipe = false;  // DeleteAll waiting for Save
  bool warnedNotSaved = false;

  void CloseDb() {
    for (sqlite3_stmt** st : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }
  void Clear() {
    CloseDb();
    mode = Mode::Closed;
    path.clear();
    values.clear();
    dirty.clear();
    wipe = false;
    warnedNotSaved = false;
  }
  ~State() { CloseDb(); }
};

State& S() {
  static State s;
  return s;
}

void EnsureOpen(State& s) {
  if (s.mode == Mode::Closed) [[unlikely]]
    PlayerPrefs::Open(PlayerPrefs::DefaultDirectory());
}

// --- opening -----------------------------------------------------------------

enum class Outcome { Ok, Damaged, Unavailable };

struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
};

// Codes that say the file itself is bad, as opposed to the disk being full,
// the file being locked by another copy of the game, and the like (those
// leave the file alone: it may be fine).
bool MeansDamaged(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
      return true;
    default:
      return false;
  }
}

bool FileExists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** st) {
  ++g_calls;
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
}

int Exec(sqlite3* db, const char* sql) {
  ++g_calls;
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a statement to its end; the first column of the first row goes to *first.
int RunAll(sqlite3* db, const char* sql, std::string* first, std::string* second = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db, sql, &st);
  if (rc != SQLITE_OK) return rc;
  int row = 0;
  for (;;) {
    ++g_calls;
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    auto text = [&] {
      const unsigned char* t = sqlite3_column_text(st, 0);
      return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, 0)) : std::string();
    };
    if (row == 0 && first) *first = text();
    if (row == 1 && second) *second = text();
    ++row;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt Fail(Outcome outcome, sqlite3* db, int rc, const char* what) {
  Attempt a;
  a.outcome = outcome;
  a.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (what) a.reason = std::string(what) + ": " + a.reason;
  return a;
}

Attempt FailFor(sqlite3* db, int rc, const char* what) {
  return Fail(MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unavailable, db, rc, what);
}

bool LoadValue(sqlite3_stmt* st, Value* out) {
  switch (sqlite3_column_type(st, 1)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(st, 1);
      if (v < INT_MIN || v > INT_MAX) return false;
      *out = static_cast<int>(v);
      return true;
    }
    case SQLITE_FLOAT:
      *out = static_cast<float>(sqlite3_column_double(st, 1));
      return true;
    case SQLITE_NULL:
      // SQLite keeps a NaN real as NULL; nothing else writes NULL here.
      *out = std::numeric_limits<float>::quiet_NaN();
      return true;
    default: {  // TEXT, or a BLOB someone wrote by hand: keep the bytes as text
      const void* p = sqlite3_column_blob(st, 1);
      int n = sqlite3_column_bytes(st, 1);
      *out = std::string(p ? static_cast<const char*>(p) : "", static_cast<size_t>(n));
      return true;
    }
  }
}

constexpr int kOpenBusyMs = 2000;
constexpr int kSaveBusyMs = 50;

// Every row of the prefs table into *values; rows this game cannot read are
// counted in *skipped.
Attempt ReadValues(sqlite3* db, ValueMap* values, int* skipped) {
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db, "SELECT key, value FROM prefs", &st);
  if (rc != SQLITE_OK) {
    // A table of another shape under our name: not a store this game wrote.
    Outcome o = (rc & 0xff) == SQLITE_ERROR || MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unavailable;
    return Fail(o, db, rc, "not a saved store of this game");
  }
  for (;;) {
    ++g_calls;
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    const unsigned char* k = sqlite3_column_text(st, 0);
    std::string key(k ? reinterpret_cast<const char*>(k) : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    Value v;
    if (LoadValue(st, &v))
      values->insert_or_assign(std::move(key), std::move(v));
    else
      ++*skipped;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? Attempt{} : FailFor(db, rc, nullptr);
}

void WarnSkipped(const std::string& path, int skipped) {
  if (skipped > 0)
    Debug::LogWarning(
        Concat("PlayerPrefs: ", path, " holds ", skipped, " value(s) this game cannot read; they were left out"));
}

// A path as the path part of a file: URI.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') out += Concat("%", "0123456789ABCDEF"[(c >> 4) & 15], "0123456789ABCDEF"[c & 15]);
    else out += c;
  }
  return out;
}

Attempt TryOpen(State& s, const std::string& path) {
  sqlite3* db = nullptr;
  ++g_calls;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // A file that exists but cannot be opened is unreadable; move it aside
    // rather than run without saving forever.
    bool unreadable = FileExists(path) && ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM);
    Attempt a = Fail(unreadable || MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unavailable, db, rc,
                     unreadable ? "cannot be read" : nullptr);
    sqlite3_close(db);
    return a;
  }
  auto bail = [&](Attempt a) {
    if (s.db == db)
      s.CloseDb();
    else
      sqlite3_close(db);
    return a;
  };
  // Another copy of the game may be writing; wait for it a little.
  sqlite3_busy_timeout(db, kOpenBusyMs);

  std::string mode;
  rc = RunAll(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return bail(FailFor(db, rc, nullptr));
  // FULL: a Save that returned is on disk, even across a power cut.
  rc = Exec(db, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return bail(FailFor(db, rc, nullptr));

  std::string check, more;
  rc = RunAll(db, "PRAGMA integrity_check", &check, &more);
  if (rc != SQLITE_OK) return bail(FailFor(db, rc, "integrity check"));
  if (check != "ok") {
    Attempt a;
    a.outcome = Outcome::Damaged;
    a.reason = "integrity check: " + check + (more.empty() ? "" : "; ...");
    for (char& c : a.reason)
      if (c == '\n') c = ' ';  // one log line
    return bail(a);
  }

  // No declared type on `value`, so SQLite keeps each value's own type.
  rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
  if (rc != SQLITE_OK) return bail(FailFor(db, rc, nullptr));

  ValueMap values;
  int skipped = 0;
  if (Attempt a = ReadValues(db, &values, &skipped); a.outcome != Outcome::Ok) return bail(a);

  s.db = db;
  struct {
    const char* sql;
    sqlite3_stmt** st;
  } statements[] = {
      {"BEGIN IMMEDIATE", &s.begin},
      {"COMMIT", &s.commit},
      {"ROLLBACK", &s.rollback},
      {"INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", &s.upsert},
      {"DELETE FROM prefs WHERE key = ?1", &s.erase},
      {"DELETE FROM prefs", &s.eraseAll},
  };
  for (auto& def : statements) {
    rc = Prepare(db, def.sql, def.st);
    if (rc != SQLITE_OK) return bail(FailFor(db, rc, nullptr));
  }
  if (mode != "wal")
    Debug::LogWarning(Concat("PlayerPrefs: ", path, " cannot use write-ahead logging here (journal mode ", mode,
                             "); saving still works, a little slower"));
  WarnSkipped(path, skipped);
  s.values = std::move(values);
  // Opening may wait for another copy of the game; a save happens during
  // play and must not hold up a frame: when the store is busy it fails at
  // once and the next save tries again.
  sqlite3_busy_timeout(db, kSaveBusyMs);
  return {};
}

// The store opened only for reading, when it cannot be written here. Without
// write access SQLite may not be able to make the files that write-ahead
// logging shares between readers, so it is read as a plain file then.
Attempt TryOpenReadOnly(State& s, const std::string& path) {
  Attempt last;
  for (bool immutable : {false, true}) {
    sqlite3* db = nullptr;
    ++g_calls;
    std::string name = immutable ? "file:" + UriPath(path) + "?immutable=1" : path;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    ValueMap values;
    int skipped = 0;
    last = rc == SQLITE_OK ? ReadValues(db, &values, &skipped) : Fail(Outcome::Unavailable, db, rc, nullptr);
    if (last.outcome == Outcome::Ok) {
      WarnSkipped(path, skipped);
      s.values = std::move(values);
    }
    sqlite3_close(db);
    if (last.outcome == Outcome::Ok) return last;
  }
  return last;
}

// --- saving ------------------------------------------------------------------

// One step of a prepared statement; *error gets SQLite's message on failure.
bool Step(State& s, sqlite3_stmt* st, std::string* error) {
  ++g_calls;
  int rc = sqlite3_step(st);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok && error->empty()) *error = sqlite3_errmsg(s.db);
  sqlite3_reset(st);
  return ok;
}

bool BindValue(sqlite3_stmt* st, const Value& v) {
  int rc;
  if (const int* i = std::get_if<int>(&v))
    rc = sqlite3_bind_int(st, 2, *i);
  else if (const float* f = std::get_if<float>(&v))
    rc = sqlite3_bind_double(st, 2, *f);
  else {
    const std::string& t = std::get<std::string>(v);
    rc = sqlite3_bind_text(st, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
  }
  return rc == SQLITE_OK;
}

bool BindKey(sqlite3_stmt* st, std::string_view key) {
  return sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

template <typename T>
void Put(std::string_view key, T&& value) {
  State& s = S();
  EnsureOpen(s);
  Value v(std::forward<T>(value));
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    // The value it holds (saved or waiting): a save would change nothing,
    // and components that store what they read at start cost no disk sync.
    if (it->second == v) return;
    it->second = std::move(v);
  } else {
    s.values.emplace(std::string(key), std::move(v));
  }
  if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

}  // namespace

// --- reads -------------------------------------------------------------------

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  State& s = S();
  EnsureOpen(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  State& s = S();
  EnsureOpen(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  State& s = S();
  EnsureOpen(s);
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  State& s = S();
  EnsureOpen(s);
  return s.values.find(key) != s.values.end();
}

std::vector<std::string> PlayerPrefs::Keys() {
  State& s = S();
  EnsureOpen(s);
  std::vector<std::string> keys;
  for (auto& [k, v] : s.values) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool PlayerPrefs::IsInt(std::string_view key) {
  State& s = S();
  EnsureOpen(s);
  auto it = s.values.find(key);
  return it != s.values.end() && std::holds_alternative<int>(it->second);
}

bool PlayerPrefs::IsFloat(std::string_view key) {
  State& s = S();
  EnsureOpen(s);
  auto it = s.values.find(key);
  return it != s.values.end() && std::holds_alternative<float>(it->second);
}

// --- writes ------------------------------------------------------------------

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  State& s = S();
  EnsureOpen(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
  State& s = S();
  EnsureOpen(s);
  s.values.clear();
  s.dirty.clear();
  s.wipe = true;
}

bool PlayerPrefs::Save() {
  State& s = S();
  EnsureOpen(s);
  if (s.dirty.empty() && !s.wipe) return true;
  if (s.mode == Mode::MemoryByChoice) {
    s.dirty.clear();
    s.wipe = false;
    return true;
  }
  if (!s.db) {
    if (!s.warnedNotSaved)
      Debug::LogWarning(s.mode == Mode::ReadOnly
                            ? "PlayerPrefs: the saved store can only be read here; changes are kept for this session only"
                            : "PlayerPrefs: no saved store is open; changes are kept for this session only");
    s.warnedNotSaved = true;
    return false;
  }

  std::string error;
  bool ok = Step(s, s.begin, &error);
  if (ok && s.wipe) ok = Step(s, s.eraseAll, &error);
  for (auto k = s.dirty.begin(); ok && k != s.dirty.end(); ++k) {
    auto v = s.values.find(*k);
    if (v != s.values.end()) {
      ok = BindKey(s.upsert, *k) && BindValue(s.upsert, v->second);
      if (!ok) error = sqlite3_errmsg(s.db);
      ok = ok && Step(s, s.upsert, &error);
    } else {
      ok = BindKey(s.erase, *k);
      if (!ok) error = sqlite3_errmsg(s.db);
      ok = ok && Step(s, s.erase, &error);
    }
  }
  if (ok && g_saveObserver) g_saveObserver(PlayerPrefs::SaveStage::Committing);
  if (ok) ok = Step(s, s.commit, &error);
  if (!ok) {
    if (!sqlite3_get_autocommit(s.db)) {
      std::string ignored;
      Step(s, s.rollback, &ignored);
    }
    Debug::LogError(Concat("PlayerPrefs: saving to ", s.path, " failed (", error,
                           "); the changes are kept and the next save tries again"));
    return false;
  }
  s.dirty.clear();
  s.wipe = false;
  if (g_saveObserver) g_saveObserver(PlayerPrefs::SaveStage::Committed);
  return true;
}

void PlayerPrefs::SetSaveObserver(std::function<void(SaveStage)> observer) { g_saveObserver = std::move(observer); }

// --- lifetime ----------------------------------------------------------------

bool PlayerPrefs::Open(const std::string& dir) {
  State& s = S();
  if (s.mode != Mode::Closed) Close();
  s.Clear();
  s.mode = Mode::MemoryFallback;
  if (dir.empty()) {
    Debug::LogError("PlayerPrefs: no data folder could be found; progress will not be saved this session");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Debug::LogError(Concat("PlayerPrefs: cannot create the data folder ", dir, " (", ec.message(),
                           "); progress will not be saved this session"));
    return false;
  }
  std::string path = (std::filesystem::path(dir) / "prefs.db").string();
  Attempt a = TryOpen(s, path);
  if (a.outcome == Outcome::Damaged) {
    auto moved = prefs_detail::MoveAside(path, "damaged", {"-wal", "-shm"});
    if (!moved.ok) {
      Debug::LogError(Concat("PlayerPrefs: the saved store ", path, " is damaged (", a.reason,
                             ") and could not be moved aside (", moved.error,
                             "); it is left untouched and progress will not be saved this session"));
      return false;
    }
    Debug::LogError(Concat("PlayerPrefs: the saved store ", path, " is damaged (", a.reason, "); it was moved to ",
                           moved.newPath, " and the game starts from defaults"));
    a = TryOpen(s, path);
  }
  if (a.outcome == Outcome::Unavailable && FileExists(path) && TryOpenReadOnly(s, path).outcome == Outcome::Ok) {
    Debug::LogError(Concat("PlayerPrefs: the saved store ", path, " cannot be written here (", a.reason,
                           "); your progress is shown, but progress cannot be saved this session"));
    s.mode = Mode::ReadOnly;
    s.path = path;
    return false;
  }
  if (a.outcome != Outcome::Ok) {
    Debug::LogError(Concat("PlayerPrefs: cannot use the saved store ", path, " (", a.reason,
                           "); it is left as it is and progress will not be saved this session"));
    return false;
  }
  s.mode = Mode::Disk;
  s.path = path;
  return true;
}

void PlayerPrefs::OpenInMemory() {
  State& s = S();
  if (s.mode != Mode::Closed) Close();
  s.Clear();
  s.mode = Mode::MemoryByChoice;
}

void PlayerPrefs::Close() {
  State& s = S();
  if (s.mode == Mode::Closed) return;
  Save();
  s.Clear();
}

void PlayerPrefs::ResetForTesting() { S().Clear(); }

bool PlayerPrefs::IsOpen() { return S().mode != Mode::Closed; }
bool PlayerPrefs::IsPersistent() { return S().mode == Mode::Disk; }
std::string PlayerPrefs::path() { return S().path; }
std::string PlayerPrefs::DefaultDirectory() { return UserDirs::Data(); }
int PlayerPrefs::pendingCount() { return static_cast<int>(S().dirty.size()) + (S().wipe ? 1 : 0); }
uint64_t PlayerPrefs::sqliteCallCount() { return g_calls; }

}  // namespace eng
