// The tools through the real program: the shipped level scene, the shipped
// first level, exit codes and output as a user sees them.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Runs the built game headless as a child process and judges it by exit code, stdout and stderr.
// SetUp finds the binary and takes an aim and a shot budget from the level data; Run wraps them in
// a shell command and returns a Result, whose lines() reads stdout as one JSON value per line. The
// files the tests write sit in a fresh temp directory that TearDown deletes. Several tests feed
// one run into the next: a recording is replayed, and a save journal is cut or extended, then
// checked against the store the first run left.
struct Result {
  int code = -1;
  std::string out, err;
  // Blank lines are skipped, but json::parse throws on anything that is not JSON, so stray text on
  // stdout ends the calling test.
  std::vector<json> lines() const {
    std::vector<json> all;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) all.push_back(json::parse(line));
    return all;
  }
};

class GameProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the directory's real name over the X's, so this must be a writable array, not
    // a pointer to a literal.
    char tmpl[] = "/tmp/ricochet-tools-XXXXXX";
    dir = mkdtemp(tmpl);
    std::error_code ec;
    // The environment variable wins; without it the program must lie in the same directory as the
    // running test binary.
    if (const char* b = std::getenv("RICOCHET_BUILD_DIR")) program = (fs::path(b) / "ricochet").string();
    else program = (fs::read_symlink("/proc/self/exe", ec).parent_path() / "ricochet").string();
    ASSERT_TRUE(fs::exists(program)) << program;
    // The shipped first level's own solution: the tests follow the level
    // as it is tuned.
    std::ifstream in(fs::path(RICOCHET_SOURCE_DATA) / "levels/classic/001.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which the
    // is_object() check turns into a plain failure.
    json level = json::parse(in, nullptr, false);
    ASSERT_TRUE(level.is_object() && level.contains("solution") && !level["solution"].empty());
    const json& first = level["solution"][0];
    // Either form ends up as an [x, y] array, which WinScript pastes into its JSON and the replay
    // test compares with the recorded aim.
    aim = first.is_array() ? first : json::array({first["x"], first["y"]});
    shots = level["shots"].get<int>();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // args reaches the shell as it stands, so callers quote their own paths. An empty script means
  // no --script flag at all.
  Result Run(const std::string& args, const std::string& script = "") {
    std::string scriptFile = (dir / "script.json").string();
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    if (!script.empty()) std::ofstream(scriptFile) << script;
    std::string errFile = (dir / "stderr.txt").string();
    // popen carries only stdout, so stderr goes through a file and the two can be checked apart.
    std::string cmd = "'" + program + "' --headless " + args + (script.empty() ? "" : " --script '" + scriptFile + "'") +
                      " 2> '" + errFile + "'";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    // WEXITSTATUS means something only after a normal exit; any other end keeps -1, which matches
    // no code the tests expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    return r;
  }

  // The dump comes after waitOutcome so that it shows the finished level, and it gives the single
  // stdout line the replay test reads.
  std::string WinScript() const {
    return R"({"start": {"mode": "Classic", "level": 1}, "steps": [
      {"do": "shoot", "aim": )" + aim.dump() + R"(},
      {"do": "waitOutcome"},
      {"do": "dump", "fields": {"GameManager.Instance": ["hasWon", "hasLost", "useNumberOfShoot", "maxNumberOfShoot",
                                                          "canShot", "enemylist"]}},
      {"do": "expect", "field": "GameManager.Instance.hasWon"}]})";
  }

  fs::path dir;
  std::string program;
  json aim;
  // The number of shots the level allows, not the number its solution needs.
  int shots = 0;
};

TEST_F(GameProcess, ScriptWinsTheFirstLevelAndItsReplayPlaysBackTheSameTwice) {
  std::string replayFile = (dir / "win.replay.json").string();
  Result run = Run("--record '" + replayFile + "'", WinScript());
  ASSERT_EQ(run.code, 0) << run.err;
  auto lines = run.lines();
  ASSERT_EQ(lines.size(), 1u) << run.out;
  const json& gm = lines[0]["fields"]["GameManager.Instance"];
  EXPECT_EQ(gm["hasWon"], true);
  EXPECT_EQ(gm["hasLost"], false);
  // Only the first entry of the solution is fired, so this holds only while that shot wins by
  // itself.
  EXPECT_EQ(gm["useNumberOfShoot"], 1);
  EXPECT_EQ(gm["maxNumberOfShoot"], shots);
  EXPECT_EQ(gm["enemylist"], 0);
  EXPECT_EQ(gm["canShot"], false);

  std::ifstream in(replayFile);
  json replay = json::parse(in, nullptr, false);
  ASSERT_TRUE(replay.is_object()) << "no replay written";
  ASSERT_EQ(replay["shots"].size(), 1u);
  EXPECT_EQ(replay["shots"][0]["aim"], aim);
  EXPECT_EQ(replay["recorded"]["outcome"], "won");

  // Each pass is a new process; equal frame counts and physics hashes show the simulation itself
  // repeats, not merely that it ends in a win.
  for (int i = 0; i < 2; ++i) {
    Result played = Run("--replay '" + replayFile + "' --json");
    ASSERT_EQ(played.code, 0) << played.err;
    auto out = played.lines();
    ASSERT_EQ(out.size(), 1u) << played.out;
    EXPECT_EQ(out[0]["outcome"], "won");
    EXPECT_EQ(out[0]["shots"], 1);
    // One star for each shot left, at most three: a budget of 4 gives min(3, 3) = 3, a budget of 3
    // gives 2.
    EXPECT_EQ(out[0]["stars"], std::min(3, shots - 1));
    EXPECT_EQ(out[0]["frames"], replay["recorded"]["frames"]);
    EXPECT_EQ(out[0]["physicsHash"], replay["recorded"]["physicsHash"]);
    EXPECT_EQ(out[0]["matchesRecording"], true);
  }
}

// Code 1 means the run went through but did not end as expected; code 2 means the input was
// refused.
TEST_F(GameProcess, ExitCodesSayWhatWentWrong) {
  // Nothing is fired, so the count stays 0. Messages number script steps from 1, while a replay's
  // shots count from 0.
  Result failed = Run("", R"({"start": {"mode": "Classic", "level": 1}, "steps": [
      {"do": "wait", "frames": 10},
      {"do": "expect", "field": "GameManager.Instance.useNumberOfShoot", "equals": 2}]})");
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.err.find("expect failed at step 2: GameManager.Instance.useNumberOfShoot is 0, expected 2"),
            std::string::npos)
      << failed.err;

  Result bad = Run("", R"({"start": {"mode": "Classic", "level": 1}, "steps": [{"do": "shoot", "at": [1, 1]}]})");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("step 1 'shoot': needs 'aim'"), std::string::npos) << bad.err;

  // The mode after --verify-levels is optional: a value, an = value, or
  // nothing before the next flag.
  for (const char* args : {"--verify-levels Puzzle", "--verify-levels=Puzzle --json", "--json --verify-levels Puzzle"}) {
    Result mode = Run(args);
    EXPECT_EQ(mode.code, 2) << args;
    EXPECT_NE(mode.err.find("'Puzzle' is not a mode"), std::string::npos) << args << ": " << mode.err;
  }

  std::ofstream(dir / "broken.replay.json") << R"({"mode": "Classic", "level": 1, "shots": [{"aim": "left"}]})";
  Result broken = Run("--replay '" + (dir / "broken.replay.json").string() + "'");
  EXPECT_EQ(broken.code, 2);
  EXPECT_NE(broken.err.find("shots[0]: 'aim' must be"), std::string::npos) << broken.err;

  // A replay that no longer ends as recorded (here: a recording that claims
  // a win for a shot into the floor) exits 1 and says what it recorded.
  std::ofstream(dir / "stale.replay.json") << R"({"mode": "Classic", "level": 1,
      "shots": [{"frame": 300, "aim": [-9, -5.9]}],
      "recorded": {"outcome": "won", "shots": 1, "stars": 2, "frames": 400, "physicsHash": "0000000000000000"}})";
  Result stale = Run("--replay '" + (dir / "stale.replay.json").string() + "'");
  EXPECT_EQ(stale.code, 1) << stale.out << stale.err;
  EXPECT_NE(stale.out.find("(recorded: won with 1 of 0 shots"), std::string::npos) << stale.out;
}

// Tool runs never touch the player's store: with no --data-dir they play on
// a store in memory and leave no files behind.
TEST_F(GameProcess, ToolRunsLeaveThePlayersStoreAlone) {
  fs::path home = dir / "home";
  fs::create_directories(home);
  std::ofstream(dir / "short.json") << WinScript();
  // Run puts the program first on the command line, so the changed environment needs a command of
  // its own.
  std::string cmd = "env HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "data").string() + "' '" + program +
                    "' --headless --script '" + (dir / "short.json").string() + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  // Both places are checked, since a program that ignored XDG_DATA_HOME would write under HOME
  // instead.
  EXPECT_FALSE(fs::exists(home / "data" / "ricochet"));
  EXPECT_FALSE(fs::exists(home / ".local" / "share" / "ricochet"));
}

// A kill test knows what the game saved from its journal; the check must
// accept exactly the last save seen through, or the one seen starting after
// it, and name the keys when the store lacks a save.
TEST_F(GameProcess, SaveJournalFollowsTheGamesSavesAndTheCheckCatchesALostOne) {
  std::string data = (dir / "data").string(), journal = (dir / "journal").string();
  Result run = Run("--data-dir '" + data + "' --save-journal '" + journal + "'", WinScript());
  ASSERT_EQ(run.code, 0) << run.err;
  std::ifstream in(journal);
  std::string played((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<json> lines;
  std::istringstream rows(played);
  for (std::string line; std::getline(rows, line);) lines.push_back(json::parse(line));
  ASSERT_GE(lines.size(), 4u);
  // A save takes two lines, "saving" with its prefs and then "saved", so the last save's prefs are
  // in the line before the final one.
  const json& last = lines[lines.size() - 2];
  ASSERT_TRUE(last.contains("prefs")) << played;
  EXPECT_EQ(last["prefs"]["Level1_Win"], 1) << "the win was not among the saves";
  const int saves = last["saving"].get<int>();
  // Only the length matters here: it cuts the final line off the journal, which works as long as
  // dump() spaces the line as the journal does.
  const std::string savedLine = lines.back().dump() + "\n";
  const std::string kept = played.substr(0, played.size() - savedLine.size());
  json more = last;
  more["saving"] = saves + 1;
  // The invented next save differs from the real one in this key alone, so it is the one key the
  // failing case may name.
  more["prefs"]["CurrentMoney"] = 999;
  const std::string next = more.dump() + "\n";

  // With 5 as the last real save: a journal ending in "saving 5" still matches the store, as the
  // commit came first. An open or half-written "saving 6" falls back to "saved 5". Once "saved 6"
  // is claimed the store must hold it, and it does not.
  struct Case {
    const char* name;
    std::string journal;
    int code;
    std::string store;
  } cases[] = {
      {"whole journal", played, 0, "saved " + std::to_string(saves)},
      {"killed between the commit and its line", kept, 0, "saving " + std::to_string(saves)},
      {"killed while the next save started", played + next, 0, "saved " + std::to_string(saves)},
      {"killed while writing a line", played + next.substr(0, 20), 0, "saved " + std::to_string(saves)},
      {"a save the store does not hold", played + next + R"({"saved":)" + std::to_string(saves + 1) + "}\n", 1, "differs"},
  };
  for (const Case& c : cases) {
    // The cases share the store from the first run and replace only the journal, so they rely on
    // the check leaving the store unchanged.
    std::ofstream(journal, std::ios::trunc) << c.journal;
    Result check = Run("--data-dir '" + data + "' --check-save-journal '" + journal + "'");
    EXPECT_EQ(check.code, c.code) << c.name << ": " << check.out << check.err;
    auto out = check.lines();
    ASSERT_EQ(out.size(), 1u) << c.name << ": " << check.out;
    EXPECT_EQ(out[0]["store"], c.store) << c.name;
    if (c.code != 0) {
      EXPECT_EQ(out[0]["keys"], json::array({"CurrentMoney"})) << c.name;
    }
  }
}

}  // namespace
