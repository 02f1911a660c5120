// The saved store's costs:
//  - PlayerPrefs::GetInt of an existing key beside std::unordered_map::find on
//    the same keys, judged by their ratio (target: at most 3), with a count of
//    SQLite calls proving that reads never reach the database;
//  - Save of 50 changed keys, in microseconds (one transaction, synced to disk);
//  - Save while another process holds the store's write lock: it gives up
//    after the short busy time-out of a save (tens of milliseconds, never the
//    2 s an opening may wait), keeps its changes, and the first save after
//    the lock is gone writes them.
// `bench_prefs --soak[=N]` also runs the long kill soak (N kills, 1000 unless
// given): the quick kill test's rounds, many more of them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/debug.h"
#include "engine/prefs/playerprefs.h"
#include "tests/engine/prefs_kill.h"
#include "tests/engine/prefs_testing.h"

namespace {

using eng::PlayerPrefs;

// Must stay a power of two, because the loops below wrap their index with & (kKeys - 1): 1025 &
// 1023 is 1.
constexpr size_t kKeys = 1024;  // about what a finished game stores: stars, skins, flags per level

// Built once, on the first call, which the benchmarks make while filling their stores. The timed
// loops therefore don't pay for building key text, and both read benchmarks look up the very same
// strings.
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (size_t i = 0; i < kKeys; ++i) k.push_back("Classic_Level" + std::to_string(i) + "_Stars");
    return k;
  }();
  return keys;
}

uint64_t g_readCalls = 0;  // SQLite calls seen during the read benchmark

void BM_PlayerPrefsGetInt(benchmark::State& state) {
  prefs_testing::TempDir dir;
  PlayerPrefs::ResetForTesting();
  PlayerPrefs::Open(dir.path());
  for (size_t i = 0; i < kKeys; ++i) PlayerPrefs::SetInt(Keys()[i], static_cast<int>(i % 4));
  PlayerPrefs::Save();

  // Read after the filling and its Save, so the difference taken below covers the timed reads
  // alone.
  const uint64_t before = PlayerPrefs::sqliteCallCount();
  size_t i = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    sum += PlayerPrefs::GetInt(Keys()[i++ & (kKeys - 1)]);
    benchmark::DoNotOptimize(sum);
  }
  const uint64_t calls = PlayerPrefs::sqliteCallCount() - before;
  // Summed over every run of this benchmark; main turns a total other than 0 into a failing exit
  // status.
  g_readCalls += calls;
  state.counters["sqlite_calls"] = static_cast<double>(calls);
  if (calls != 0) state.SkipWithError("reads reached SQLite");
  // Runs before dir is destroyed at the end of the function, so the store is reset while its
  // directory still exists.
  PlayerPrefs::ResetForTesting();
}
BENCHMARK(BM_PlayerPrefsGetInt);

void BM_UnorderedMapFind(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  // The same keys and values as in the PlayerPrefs benchmark, so the two loops differ only in the
  // lookup.
  for (size_t i = 0; i < kKeys; ++i) map.emplace(Keys()[i], static_cast<int>(i % 4));
  size_t i = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    auto it = map.find(Keys()[i++ & (kKeys - 1)]);
    sum += it != map.end() ? it->second : 0;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_UnorderedMapFind);

void BM_Save50ChangedKeys(benchmark::State& state) {
  prefs_testing::TempDir dir;
  PlayerPrefs::ResetForTesting();
  PlayerPrefs::Open(dir.path());
  for (size_t i = 0; i < kKeys; ++i) PlayerPrefs::SetInt(Keys()[i], 0);
  // Writes all the keys up front, so that each timed Save has only its 50 changes to store.
  PlayerPrefs::Save();
  int generation = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++generation;
    // Each generation takes the next 50 keys and wraps at the end: the first changes 50 to 99, the
    // twentieth 1000 to 1023 and then 0 to 25. The value is the generation number, which no key
    // holds yet, so each of the 50 is a real change.
    for (size_t k = 0; k < 50; ++k) PlayerPrefs::SetInt(Keys()[(generation * 50 + k) & (kKeys - 1)], generation);
    state.ResumeTiming();
    if (!PlayerPrefs::Save()) state.SkipWithError("Save failed");
  }
  state.counters["keys"] = 50;
  PlayerPrefs::ResetForTesting();
}
BENCHMARK(BM_Save50ChangedKeys)->Unit(benchmark::kMicrosecond);

// A child process that holds the store's write lock until Release().
class OtherCopy {
 public:
  // Two pipes keep the processes in step. The child reports over the first whether it got the
  // lock, and the constructor blocks until that answer, so holding() is settled once the object
  // exists. The second pipe carries the order to let go.
  explicit OtherCopy(const std::string& db) {
    int locked[2], release[2];
    // With no pipes there is no child: holding() stays false and Release() has nothing to do.
    if (pipe(locked) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      sqlite3* other = nullptr;
      char c = 0;
      // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first read
      // or write.
      bool ok = sqlite3_open(db.c_str(), &other) == SQLITE_OK &&
                sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
      c = ok ? 'L' : 'F';
      ssize_t n = write(locked[1], &c, 1);
      // The child blocks here with its transaction open, which is what keeps the store locked,
      // until Release() sends a byte.
      n = read(release[0], &c, 1);
      (void)n;
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      // Leaves without running the exit handlers or flushing the output buffers that fork copied
      // from the parent.
      _exit(0);
    }
    // The parent closes its own copy of the write end, so that if the child dies before answering,
    // the read below ends with 0 bytes and holding_ stays false.
    close(locked[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    holding_ = read(locked[0], &c, 1) == 1 && c == 'L';
    close(locked[0]);
  }
  ~OtherCopy() { Release(); }
  bool holding() const { return holding_; }
  // A second call does nothing, so the destructor may follow an explicit Release(). Waiting for
  // the child to exit means the lock is gone when this returns.
  void Release() {
    if (release_ < 0) return;
    char c = 'R';
    ssize_t n = write(release_, &c, 1);
    (void)n;
    close(release_);
    release_ = -1;
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
  // Write end of the release pipe, or -1 when there is no child left to release.
  int release_ = -1;
  bool holding_ = false;
};

void BM_SaveWhileAnotherProcessHoldsTheStore(benchmark::State& state) {
  prefs_testing::TempDir dir;
  PlayerPrefs::ResetForTesting();
  PlayerPrefs::Open(dir.path());
  PlayerPrefs::SetInt("Stars", 0);
  PlayerPrefs::Save();
  // Created after the first Save, so that one meets no lock.
  OtherCopy other(PlayerPrefs::path());
  if (!other.holding()) {
    state.SkipWithError("the other process could not lock the store");
    return;
  }
  double worst = 0;
  int generation = 0;
  for (auto _ : state) {
    // A new value each time gives every Save something to write. After the 20 iterations asked for
    // below, the value that must survive is 20.
    PlayerPrefs::SetInt("Stars", ++generation);
    auto t0 = std::chrono::steady_clock::now();
    bool saved = PlayerPrefs::Save();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    // Here a successful Save is the error, since it would mean the lock was not respected.
    if (saved) state.SkipWithError("a save went through a locked store");
  }
  other.Release();
  // No value is set between the release and this Save, so what it writes are the changes kept from
  // the refused saves.
  auto t0 = std::chrono::steady_clock::now();
  bool saved = PlayerPrefs::Save();
  double after = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (!saved || PlayerPrefs::pendingCount() != 0) state.SkipWithError("the save after the lock did not write the changes");
  // Resetting and opening the same directory again makes the check read what was stored, not what
  // was still in memory.
  PlayerPrefs::ResetForTesting();
  PlayerPrefs::Open(dir.path());
  if (PlayerPrefs::GetInt("Stars") != generation) state.SkipWithError("the kept change is not in the store");
  state.counters["worst_ms"] = worst;
  state.counters["save_after_ms"] = after;
  PlayerPrefs::ResetForTesting();
}
BENCHMARK(BM_SaveWhileAnotherProcessHoldsTheStore)->Unit(benchmark::kMillisecond)->Iterations(20);

// Kept outside the benchmark so that main can turn it into the exit status.
int g_soakFailures = 0;

void BM_KillSoak(benchmark::State& state, int kills) {
  for (auto _ : state) {
    prefs_testing::TempDir dir;
    int done = 0, acked = 0, failures = 0;
    double seconds = 0;
    // Half the kills at any moment, half just after a save was acknowledged.
    for (auto moment : {prefs_kill::Moment::Any, prefs_kill::Moment::AfterSave}) {
      prefs_kill::Options o;
      // Each kind of kill works in its own directory, so the two don't share a store.
      o.workDir = dir.path() + (moment == prefs_kill::Moment::Any ? "/any" : "/after");
      std::filesystem::create_directories(o.workDir);
      o.writer = prefs_kill::FindWriter();
      // The second half takes the odd one: 1001 kills split into 500 and 501.
      o.rounds = moment == prefs_kill::Moment::Any ? kills / 2 : kills - kills / 2;
      o.moment = moment;
      // A fixed seed for each kind gives both runs the same starting point every time the soak is
      // run.
      o.seed = 1234 + static_cast<unsigned>(moment);
      if (o.writer.empty()) {
        state.SkipWithError("prefs_writer not found next to bench_prefs");
        return;
      }
      prefs_kill::Report r = prefs_kill::Run(o);
      for (const auto& f : r.failures) std::fprintf(stderr, "kill soak: %s\n", f.c_str());
      done += r.kills;
      acked += r.ackedBatches;
      // A run that made a different number of kills than asked counts as one more failure, even if
      // its report lists none.
      failures += static_cast<int>(r.failures.size()) + (r.kills != o.rounds ? 1 : 0);
      seconds += r.seconds;
    }
    state.counters["kills"] = done;
    state.counters["acked_batches"] = acked;
    state.counters["seconds"] = seconds;
    g_soakFailures += failures;
    if (failures) state.SkipWithError("the store lost or half-kept a save; see above");
  }
}

}  // namespace

// The exit status is 1 when reads are too slow or reach SQLite, or when the soak fails, so a
// script can act on it.
int main(int argc, char** argv) {
  int soak = 0;
  std::vector<char*> args;
  // The soak options are taken out here and the rest, program name included, goes on to the
  // benchmark library. "--soak=50" gives 50 kills; text that is not a number gives 0, which leaves
  // the soak out.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--soak") == 0)
      soak = 1000;
    else if (std::strncmp(argv[i], "--soak=", 7) == 0)
      soak = std::atoi(argv[i] + 7);
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  eng::Debug::SetEchoToStderr(false);
  if (soak > 0)
    benchmark::RegisterBenchmark("BM_KillSoak", BM_KillSoak, soak)->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::Initialize(&n, args.data());

  // Both times stay 0 if a filter leaves their benchmark out, and main then judges no ratio.
  struct Collect : benchmark::ConsoleReporter {
    double prefs = 0, map = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (auto& r : runs) {
        if (r.benchmark_name() == "BM_PlayerPrefsGetInt") prefs = r.GetAdjustedRealTime();
        if (r.benchmark_name() == "BM_UnorderedMapFind") map = r.GetAdjustedRealTime();
      }
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  int status = 0;
  if (reporter.prefs > 0 && reporter.map > 0) {
    double ratio = reporter.prefs / reporter.map;
    std::printf("PlayerPrefs::GetInt / unordered_map::find = %.2f (target <= 3); SQLite calls during reads: %llu\n",
                ratio, static_cast<unsigned long long>(g_readCalls));
    // For example, 30 ns against 12 ns is 2.5 and passes, while 40 ns against 12 ns is 3.33 and
    // fails.
    if (ratio > 3.0 || g_readCalls != 0) status = 1;
  }
  if (g_soakFailures) status = 1;
  return status;
}
