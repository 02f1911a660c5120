#pragma once
// Drives the saved-store kill rounds: starts tests/helpers/prefs_writer,
// kills it with SIGKILL at a random moment, and checks the store it leaves
// behind. Shared by the quick test and the long soak in bench/prefs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/prefs/playerprefs.h"

extern char** environ;

namespace prefs_kill {

enum class Moment {
  Any,        // a random time after start: opening, writing, saving, between saves
  AfterSave,  // a random time after an acknowledgement: mostly inside the next Save
};

struct Options {
  std::string workDir;  // the rounds use folders inside it
  std::string writer;   // path of prefs_writer
  int rounds = 100;
  int roundsPerStore = 20;  // a fresh store now and then keeps each round quick
  int keysPerBatch = 8;
  Moment moment = Moment::Any;
  unsigned seed = 1;
};

struct Report {
  int kills = 0;
  int ackedBatches = 0;     // acknowledged before a kill, summed over the rounds
  int unackedCommitted = 0; // rounds whose last batch was on disk but not yet acknowledged
  double seconds = 0;
  std::vector<std::string> failures;
};

// prefs_writer sits in the build folder: CTest names it; otherwise it is
// next to the running program.
inline std::string FindWriter() {
  namespace fs = std::filesystem;
  if (const char* b = std::getenv("RICOCHET_BUILD_DIR")) {
    fs::path p = fs::path(b) / "prefs_writer";
    if (fs::exists(p)) return p.string();
  }
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && fs::exists(self.parent_path() / "prefs_writer")) return (self.parent_path() / "prefs_writer").string();
  return {};
}

namespace detail {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string pending;      // a partial line
  std::vector<int> acks;

  void Drain() {
    char buf[4096];
    for (;;) {
      ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) return;
      pending.append(buf, static_cast<size_t>(n));
      size_t nl;
      while ((nl = pending.find('\n')) != std::string::npos) {
        acks.push_back(std::atoi(pending.substr(0, nl).c_str()));
        pending.erase(0, nl + 1);
      }
    }
  }

  // Reads acknowledgements until `until`, or until `wantAcks` have arrived.
  void WaitUntil(std::chrono::steady_clock::time_point until, size_t wantAcks = SIZE_MAX) {
    for (;;) {
      if (acks.size() >= wantAcks) return;
      auto now = std::chrono::steady_clock::now();
      if (now >= until) return;
      auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now);
      timespec ts{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
      pollfd p{out, POLLIN, 0};
      int r = ppoll(&p, 1, &ts, nullptr);
      if (r > 0) {
        if (p.revents & POLLIN) Drain();
        if (p.revents & (POLLHUP | POLLERR) && !(p.revents & POLLIN)) return;  // the writer is gone
      }
    }
  }
};

inline bool Spawn(const std::string& writer, const std::vector<std::string>& args, const std::string& errFile,
                  Child* c, std::string* error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *error = "pipe failed";
    return false;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all{writer};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&c->pid, writer.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    *error = "cannot start " + writer;
    return false;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  c->out = fds[0];
  return true;
}

// What a raw SQLite connection finds in the store, without the code under test.
struct Found {
  bool exists = false;
  std::string integrity;
  std::map<std::string, std::string> rows;  // key -> value as text
};

inline Found ReadRaw(const std::string& path) {
  Found f;
  if (!std::filesystem::exists(path)) return f;
  f.exists = true;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    f.integrity = std::string("open failed: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return f;
  }
  auto query = [&](const char* sql, auto&& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return std::string(sqlite3_errmsg(db));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db));
  };
  auto text = [](sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("<null>");
  };
  std::string err = query("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
    if (f.integrity.empty()) f.integrity = text(st, 0);
  });
  if (!err.empty()) f.integrity = err;
  // A kill before the table was first created leaves a store without it.
  bool hasTable = false;
  query("SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", [&](sqlite3_stmt*) { hasTable = true; });
  if (hasTable) {
    err = query("SELECT key, value FROM prefs", [&](sqlite3_stmt* st) { f.rows[text(st, 0)] = text(st, 1); });
    if (!err.empty()) f.integrity = "reading rows: " + err;
  }
  sqlite3_close(db);
  return f;
}

inline int ParseInt(const std::string& s, bool* ok) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  *ok = !s.empty() && end && *end == '\0';
  return static_cast<int>(v);
}

}  // namespace detail

// Checks the store in `dir` against every batch acknowledged so far. Returns
// the problems found; *last gets the newest batch on disk (-1 for none).
inline std::vector<std::string> CheckStore(const std::string& dir, const std::set<int>& acked, int keys, int* last) {
  std::vector<std::string> bad;
  const std::string path = dir + "/prefs.db";
  *last = -1;

  detail::Found f = detail::ReadRaw(path);
  if (!f.exists) {
    if (!acked.empty()) bad.push_back("the store is gone");
    return bad;
  }
  if (f.integrity != "ok") bad.push_back("integrity_check: " + f.integrity);

  // Group batch/<b>/<i> keys by batch; each batch present must be whole.
  std::map<int, std::map<int, std::string>> batches;
  std::vector<int> gone;
  for (const auto& [key, value] : f.rows) {
    int b, i;
    if (std::sscanf(key.c_str(), "batch/%d/%d", &b, &i) == 2) batches[b][i] = value;
    if (std::sscanf(key.c_str(), "gone/%d", &b) == 1) gone.push_back(b);
  }
  for (const auto& [b, items] : batches) {
    bool whole = static_cast<int>(items.size()) == keys;
    for (const auto& [i, v] : items) whole = whole && v == std::to_string(b);
    if (!whole) bad.push_back("batch " + std::to_string(b) + " is half present (" + std::to_string(items.size()) +
                              " of " + std::to_string(keys) + " keys)");
  }
  for (int a : acked)
    if (!batches.count(a)) bad.push_back("acknowledged batch " + std::to_string(a) + " is missing");

  if (!batches.empty()) {
    int newest = batches.rbegin()->first;
    *last = newest;
    bool ok = false;
    auto it = f.rows.find("last");
    if (it == f.rows.end() || detail::ParseInt(it->second, &ok) != newest || !ok)
      bad.push_back("'last' is not the newest batch " + std::to_string(newest));
    for (int i = 0; i < keys; ++i) {
      auto s = f.rows.find("slot/" + std::to_string(i));
      if (s == f.rows.end() || s->second != std::to_string(newest))
        bad.push_back("slot/" + std::to_string(i) + " is not from batch " + std::to_string(newest));
    }
    // Each batch deletes the previous batch's marker in the same Save.
    if (gone != std::vector<int>{newest}) bad.push_back("gone/* markers do not match batch " + std::to_string(newest));
  }

  // The game's own open must accept the store as it is and see the same values.
  eng::LogCapture log;
  bool persistent = eng::PlayerPrefs::Open(dir);
  if (!persistent) bad.push_back("PlayerPrefs could not open the store");
  for (const auto& l : log.lines())
    if (l.type == eng::LogType::Error) bad.push_back("PlayerPrefs logged: " + l.text);
  if (*last >= 0 && eng::PlayerPrefs::GetInt("last", -1) != *last)
    bad.push_back("PlayerPrefs reads 'last' as " + std::to_string(eng::PlayerPrefs::GetInt("last", -1)));
  for (int a : acked) {
    std::string k = "batch/" + std::to_string(a) + "/1";
    if (keys > 1 && eng::PlayerPrefs::GetString(k) != std::to_string(a)) bad.push_back("PlayerPrefs misses " + k);
  }
  eng::PlayerPrefs::ResetForTesting();

  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find("damaged") != std::string::npos)
      bad.push_back("a sound store was moved aside: " + e.path().string());
  return bad;
}

inline Report Run(const Options& o) {
  Report rep;
  auto t0 = std::chrono::steady_clock::now();
  std::mt19937 rng(o.seed);
  std::set<int> acked;
  int next = 0;
  std::string dir;
  const std::string errFile = o.workDir + "/writer-stderr.txt";
  int windowUs = 12000;  // Moment::Any kills within this long after the start

  for (int round = 0; round < o.rounds && rep.failures.size() < 5; ++round) {
    if (round % o.roundsPerStore == 0) {
      dir = o.workDir + "/store-" + std::to_string(round);
      std::filesystem::create_directories(dir);
      acked.clear();
      next = 0;
    }
    detail::Child c;
    std::string error;
    if (!detail::Spawn(o.writer, {dir, std::to_string(next), std::to_string(o.keysPerBatch)}, errFile, &c, &error)) {
      rep.failures.push_back(error);
      break;
    }
    auto start = std::chrono::steady_clock::now();
    if (o.moment == Moment::Any) {
      c.WaitUntil(start + std::chrono::microseconds(std::uniform_int_distribution<int>(0, windowUs)(rng)));
    } else {
      size_t want = std::uniform_int_distribution<size_t>(1, 3)(rng);
      c.WaitUntil(start + std::chrono::seconds(5), want);
      c.WaitUntil(std::chrono::steady_clock::now() +
                  std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
    }
    kill(c.pid, SIGKILL);
    int status = 0;
    waitpid(c.pid, &status, 0);
    c.Drain();  // acknowledgements written before the kill are still in the pipe
    close(c.out);

    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      rep.failures.push_back("round " + std::to_string(round) + ": the writer ended by itself (status " +
                             std::to_string(status) + "): " + detail::ReadText(errFile));
      continue;
    }
    ++rep.kills;
    // Let the window follow the machine's speed so that about a third of the
    // kills land before the first save and the rest among the saves.
    if (c.acks.empty())
      windowUs = std::min(windowUs * 11 / 10, 200000);
    else
      windowUs = std::max(windowUs * 20 / 21, 8000);
    for (int a : c.acks) acked.insert(a);
    rep.ackedBatches += static_cast<int>(c.acks.size());

    int last = -1;
    for (auto& f : CheckStore(dir, acked, o.keysPerBatch, &last))
      rep.failures.push_back("round " + std::to_string(round) + ": " + f);
    int newestAcked = acked.empty() ? -1 : *acked.rbegin();
    if (last > newestAcked) ++rep.unackedCommitted;
    next = std::max(last, newestAcked) + 1;
  }
  rep.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return rep;
}

}  // namespace prefs_kill
