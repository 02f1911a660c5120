/*
 * Plays small levels through the automation code and checks that a play can be repeated to the
 * bit. Scripts drive the game and report through an exit code, JSON lines and stderr; with the
 * recorder on, the same run leaves a replay file, which is read back, played again and compared by
 * frame count and physics hash. Other tests put stored level solutions through the verifier, in
 * one process or shared among workers, and through the command line tool. The fixture writes the
 * levels into a fresh data folder for each test, so a test may replace or add level files before
 * it starts a play.
 */
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/automation/scriptrunner.h"
#include "engine/core/gameobject.h"
#include "engine/physics/rigidbody2d.h"
#include "automation/forkpool.h"
#include "automation/levelwatch.h"
#include "automation/replay.h"
#include "automation/session.h"
#include "automation/tools.h"
#include "tests/game/automation/automation_fixture.h"

using automation::Replay;
using eng::automation::ScriptRunner;
using nlohmann::json;

namespace {

// Gives each test two Classic levels: level 1 has one enemy and two shots, level 2 has two enemies
// and three shots. Many expected numbers below, such as shots used and stars, follow from these
// budgets, so changing a level here means working them out again.
class Automation : public autotest::LevelScene {
 protected:
  void SetUp() override {
    // The base class has to go first, since it creates the data folder that WriteLevels writes
    // into.
    LevelScene::SetUp();
    WriteLevels({{"classic/001", autotest::OpenFieldLevel(2)},
                 {"classic/002", autotest::TwoEnemyLevel("[[4, -2.9], [8, 1.1]]")}});
    automation::RegisterScriptSupport();
  }
  void TearDown() override {
    // Ends a recording that a test left running, for instance after a failed ASSERT, so it can't
    // carry on into the next test. It comes before the base class deletes the folder the replay
    // file goes to. Tests that finished their recording, or never began one, come through here
    // too.
    automation::FinishRecording();
    LevelScene::TearDown();
  }

  struct Run {
    int code;
    std::string out, err;
    // Reads the script's output as one JSON document per line. Text that is not JSON makes the
    // parse throw, which fails the test; a run that printed nothing gives an empty list.
    std::vector<json> lines() const {
      std::vector<json> all;
      std::istringstream in(out);
      for (std::string line; std::getline(in, line);) all.push_back(json::parse(line));
      return all;
    }
  };
  // Runs a script in a new runner and gathers the three things it answers with: the exit code, the
  // JSON output and the error text. Output goes to a stream of its own, but errors are written to
  // the process's stderr, so they are caught with gtest's capture. Each capture must be fetched
  // once before the next begins, which the return does.
  Run RunScript(const std::string& text) {
    std::ostringstream out;
    ScriptRunner runner(out);
    ::testing::internal::CaptureStderr();
    int code = runner.Run(text);
    return {code, out.str(), ::testing::internal::GetCapturedStderr()};
  }
  std::string TempFile(const std::string& name) { return (dataDir / name).string(); }
};

const char* kWinScript = R"({"start": {"mode": "Classic", "level": 1}, "steps": [
    {"do": "wait", "frames": 40},
    {"do": "shoot", "aim": [6, -2.9]},
    {"do": "waitOutcome", "seconds": 10},
    {"do": "expect", "field": "GameManager.Instance.hasWon"},
    {"do": "dump", "fields": {"GameManager.Instance": ["hasWon", "hasLost", "useNumberOfShoot", "maxNumberOfShoot",
                                                        "canShot", "enemylist", "currentStarsNum"]}}]})";

// The script's own expect step must pass before the dump runs, so the checks below look at a level
// already won. One shot of two was used, and that leaves one star.
TEST_F(Automation, ScriptedShotWinsTheLevelAndDumpsTheController) {
  Run r = RunScript(kWinScript);
  ASSERT_EQ(r.code, ScriptRunner::kRan) << r.err;
  auto lines = r.lines();
  // The dump is the sole source of output: expect steps that hold print nothing.
  ASSERT_EQ(lines.size(), 1u) << r.out;
  // The whole dotted path is one key in the dump, not a chain of nested objects.
  const json& gm = lines[0]["fields"]["GameManager.Instance"];
  EXPECT_EQ(gm["hasWon"], true);
  EXPECT_EQ(gm["hasLost"], false);
  EXPECT_EQ(gm["useNumberOfShoot"], 1);
  EXPECT_EQ(gm["maxNumberOfShoot"], 2);
  // A list is reported as its length. It is 0 here as the level's one enemy is gone, and stays 1
  // in the next test, where both shots miss.
  EXPECT_EQ(gm["enemylist"], 0);
  EXPECT_EQ(gm["canShot"], false);  // a decided level takes the gun away
  EXPECT_EQ(gm["currentStarsNum"], 1);
}

// Both shots go straight up from the player's side at x = -8, far from the enemy at x = 6. With
// the budget of two spent and the enemy still standing, the level is lost. The second shot is held
// for 0.3 seconds, so the loss is reached with a given hold as well as with the default.
TEST_F(Automation, ShotsIntoTheSkyLoseTheLevel) {
  Run r = RunScript(R"({"start": {"mode": "Classic", "level": 1}, "steps": [
      {"do": "wait", "frames": 40},
      {"do": "shoot", "aim": [-8, 7.5]},
      {"do": "wait", "seconds": 0.5},
      {"do": "shoot", "aim": [-8, 7.5], "hold": 0.3},
      {"do": "waitOutcome"},
      {"do": "expect", "field": "GameManager.Instance.hasLost"},
      {"do": "expect", "field": "GameManager.Instance.useNumberOfShoot", "equals": 2},
      {"do": "expect", "field": "GameManager.Instance.enemylist", "equals": 1}]})");
  EXPECT_EQ(r.code, ScriptRunner::kRan) << r.err;
}

// Steps are counted from 1 and the run stops with the last of them. The expectation in step 2
// holds and leaves no trace. One shot is still unused, so the one second wait in step 3 ends
// without a decision, which is not a failure in itself; step 4 then finds hasWon false. The
// failure is told twice, as text on stderr and as a JSON line on the output.
TEST_F(Automation, FailedExpectationExitsOneNamingTheValue) {
  Run r = RunScript(R"({"start": {"mode": "Classic", "level": 1}, "steps": [
      {"do": "shoot", "aim": [-8, 7.5]},
      {"do": "expect", "field": "GameManager.Instance.useNumberOfShoot", "equals": 1},
      {"do": "waitOutcome", "seconds": 1},
      {"do": "expect", "field": "GameManager.Instance.hasWon", "equals": true}]})");
  EXPECT_EQ(r.code, ScriptRunner::kExpectationFailed);
  EXPECT_NE(r.err.find("expect failed at step 4: GameManager.Instance.hasWon is false, expected true"), std::string::npos)
      << r.err;
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["expectFailed"], "GameManager.Instance.hasWon");
}

// A script that makes no sense gets kBadScript, apart from the code for a run that went wrong.
// Level 9 and level 0 get different messages: 9 has no file in the data folder, while 0 is refused
// as a number.
TEST_F(Automation, BadStepsAndStartsAreRefusedByName) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {R"({"steps": [{"do": "waitOutcome"}]})", "step 1 'waitOutcome': no level is being played"},
      {R"({"start": {"mode": "Classic", "level": 1}, "steps": [{"do": "shoot"}]})", "step 1 'shoot': needs 'aim'"},
      {R"({"start": {"mode": "Classic", "level": 1}, "steps": [{"do": "shoot", "aim": [1, 2], "weapon": 5}]})",
       "step 1 'shoot': 'weapon' must be"},
      {R"({"start": {"mode": "Classic", "level": 1}, "steps": [{"do": "shoot", "aim": [1, 2], "weapon": "laser"}]})",
       "step 1 'shoot': 'weapon' must be \"gun\", \"bazooka\" or \"grenade\""},
      {R"({"start": {"mode": "Classic", "level": 1}, "steps": [{"do": "wait", "frames": 1}, {"do": "jump"}]})", "step 2 'jump': unknown step"},
      {R"({"start": {"mode": "Arcade", "level": 1}, "steps": []})", "start: 'mode' must be"},
      {R"({"start": {"mode": "Classic", "level": 9}, "steps": []})", "Classic level 9 did not load"},
      {R"({"start": {"mode": "Classic", "level": 0}, "steps": []})", "Classic has no level 0"},
      // Numbers past the range of int are refused by name, never wrapped round to a real value.
      {R"({"start": {"mode": "Classic", "level": 4294967297}, "steps": []})", "start: 'level' must be a level number"},
      {R"({"start": {"mode": "Classic", "level": 1, "seed": 4294967297}, "steps": []})", "start: 'seed' must be"},
      {R"({"start": {"mode": "Classic", "level": 1}, "steps": [{"do": "shoot", "aim": [1, 2], "weapon": 4294967297}]})",
       "step 1 'shoot': 'weapon' must be"},
  };
  // The large number in the table is 2^32 + 1. Cut to 32 bits it would become 1, which is a real
  // level and a real weapon, so a silent cut would play something the script never asked for.
  for (auto& c : cases) {
    Run r = RunScript(c.script);
    EXPECT_EQ(r.code, ScriptRunner::kBadScript) << c.script;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << "\n" << r.err;
  }
}

// A shot that cannot be fired fails the run and says why, rather than
// letting the script go on to check a level that was never shot.
TEST_F(Automation, ShootThatCannotFireFailsTheRunSayingWhy) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {R"({"start": {"mode": "Classic", "level": 1, "tutorial": true}, "steps": [{"do": "shoot", "aim": [6, -2.9]}]})",
       "step 1 'shoot' failed: the gun could not fire: the tutorial panel Tutorial is up"},
      {R"({"start": {"mode": "Classic", "level": 1}, "steps": [
          {"do": "shoot", "aim": [-8, 7.5]}, {"do": "shoot", "aim": [-8, 7.5]}, {"do": "shoot", "aim": [-8, 7.5]}]})",
       "step 3 'shoot' failed: the gun could not fire: no shots left (2 of 2 used)"},
  };
  for (auto& c : cases) {
    Run r = RunScript(c.script);
    // Both scripts are well formed, so the code is the one for a failed run and not kBadScript.
    // The second fires three times on a budget of two, and it is the third step that gets refused.
    EXPECT_EQ(r.code, ScriptRunner::kExpectationFailed) << c.script;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << "\n" << r.err;
  }
}

// The first level's tutorial holds the gun until it is closed; a start can
// keep it up to test that.
TEST_F(Automation, TutorialIsClosedAtStartUnlessAsked) {
  // The fixture creates the panel named Tutorial switched off, so finding it active shows that
  // starting the level opened it. The second run starts the same level again right after, and must
  // not inherit the open panel or the held gun from the first.
  Run kept = RunScript(R"({"start": {"mode": "Classic", "level": 1, "tutorial": true}, "steps": [
      {"do": "wait", "frames": 5}, {"do": "expect", "field": "GameManager.Instance.canShot", "equals": false},
      {"do": "expect", "active": "Tutorial"}]})");
  EXPECT_EQ(kept.code, ScriptRunner::kRan) << kept.err;
  Run closed = RunScript(R"({"start": {"mode": "Classic", "level": 1}, "steps": [
      {"do": "wait", "frames": 5}, {"do": "expect", "field": "GameManager.Instance.canShot"},
      {"do": "expect", "active": "Tutorial", "equals": false}]})");
  EXPECT_EQ(closed.code, ScriptRunner::kRan) << closed.err;
}

// A scripted run with the recorder on: one shot from the shoot step, one
// from raw pointer steps (recorded through the pixel the pointer was at).
const char* kTwoShotScript = R"({"start": {"mode": "Classic", "level": 2}, "steps": [
    {"do": "wait", "frames": 33},
    {"do": "shoot", "aim": [4, -2.9], "hold": 0.2},
    {"do": "wait", "seconds": 1.3},
    {"do": "pointer", "action": "down", "world": [8.05, 1.3]},
    {"do": "wait", "frames": 3},
    {"do": "pointer", "action": "up", "world": [8.05, 1.3]},
    {"do": "waitOutcome"},
    {"do": "expect", "field": "GameManager.Instance.hasWon"}]})";

// Records one scripted run, checks what the replay file holds, then plays it back and compares the
// end state with the recorded one. A win alone would prove little, as slightly different shots can
// win too; the frame count and the physics hash carry the proof.
TEST_F(Automation, RecordedScriptReplaysToTheSameBitsTwice) {
  std::string file = TempFile("run.replay.json");
  automation::StartRecording(file);
  Run r = RunScript(kTwoShotScript);
  ASSERT_EQ(r.code, ScriptRunner::kRan) << r.err;
  automation::FinishRecording();

  std::string error;
  auto replay = automation::ReadReplayFile(file, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->mode, GameMode::Classic);
  EXPECT_EQ(replay->level, 2);
  // The replay stores a hash of the level file, which lets a later play notice that the level has
  // been edited since.
  EXPECT_EQ(replay->levelHash, automation::LevelFileHash(GameMode::Classic, 2));
  EXPECT_EQ(replay->version, automation::ProgramVersion());
  ASSERT_EQ(replay->shots.size(), 2u);
  // The shoot step's aim is stored as it was given, so it is compared exactly. The second shot
  // went through a pointer pixel and back to world units, and so gets a tolerance of a thousandth.
  EXPECT_EQ(replay->shots[0].aim.x, 4.0f);
  EXPECT_EQ(replay->shots[0].aim.y, -2.9f);
  EXPECT_NEAR(replay->shots[0].hold, 0.2f, 1e-6);
  EXPECT_NEAR(replay->shots[1].aim.x, 8.05f, 1e-3);
  // The script waits 1.3 seconds between the shots, which at sixty frames a second would be 78
  // frames. The bound stays a little below that.
  EXPECT_GT(replay->shots[1].frame, replay->shots[0].frame + 70);
  ASSERT_TRUE(replay->recorded);
  EXPECT_EQ(replay->recorded->outcome, "won");
  EXPECT_EQ(replay->recorded->shots, 2);
  EXPECT_EQ(replay->recorded->stars, 1);
  // The hash has 64 bits, and at four bits a hex digit that makes sixteen characters.
  EXPECT_EQ(replay->recorded->physicsHash.size(), 16u);

  // The second round starts from whatever the first one left behind, so state that leaks from one
  // play into the next would show up as a different hash.
  for (int i = 0; i < 2; ++i) {
    auto played = automation::PlayReplay(*replay, error);
    ASSERT_TRUE(played) << error;
    EXPECT_EQ(played->outcome.outcome, "won");
    EXPECT_EQ(played->outcome.frames, replay->recorded->frames);
    EXPECT_EQ(played->outcome.physicsHash, replay->recorded->physicsHash);
    // The value is optional, and comparing it with a filled one makes an unset result fail just as
    // a false one does.
    EXPECT_EQ(played->matchesRecording, std::optional<bool>(true));
    EXPECT_FALSE(played->levelChanged);
  }
}

// Rockets and thrown grenades are recorded with their weapon and hold and
// replay to the same bits, though the arm is back on the gun by the time
// the release is seen.
TEST_F(Automation, OtherWeaponsAreRecordedAndReplayed) {
  // The three numbers are what the replay must hold after the run. The stock is the one the level
  // began with: the first case still expects 2 rockets although one has been fired.
  struct Case {
    const char* script;
    int weapon, rockets, grenades;
  } cases[] = {
      {R"({"start": {"mode": "Classic", "level": 1, "rockets": 2, "grenades": 0}, "steps": [
          {"do": "shoot", "aim": [6, -2.9], "weapon": "bazooka"}, {"do": "waitOutcome"}]})", 1, 2, 0},
      {R"({"start": {"mode": "Classic", "level": 1, "rockets": 0, "grenades": 1}, "steps": [
          {"do": "shoot", "aim": [-2, 1], "weapon": "grenade", "hold": 0.25}, {"do": "waitOutcome", "seconds": 6}]})", 2, 0, 1},
      {R"({"start": {"mode": "Nade", "level": 1, "rockets": 0, "grenades": 0}, "steps": [
          {"do": "shoot", "aim": [-2, 1], "hold": 0.25}, {"do": "waitOutcome", "seconds": 6}]})", 0, 0, 0},
  };
  // The third case plays a Nade level, and the fixture writes Classic ones alone.
  WriteLevels({{"nade/001", autotest::OpenFieldLevel(4)}});
  for (const Case& c : cases) {
    // All cases share one file name, so each recording has to replace the one before; finding a
    // single shot with the right weapon below confirms it.
    std::string file = TempFile("weapons.replay.json");
    automation::StartRecording(file);
    Run r = RunScript(c.script);
    ASSERT_EQ(r.code, ScriptRunner::kRan) << r.err;
    automation::FinishRecording();
    std::string error;
    auto replay = automation::ReadReplayFile(file, error);
    ASSERT_TRUE(replay && replay->recorded) << error;
    ASSERT_EQ(replay->shots.size(), 1u);
    EXPECT_EQ(replay->shots[0].weapon, c.weapon);
    EXPECT_EQ(replay->rockets, c.rockets) << "the stock it began with";
    EXPECT_EQ(replay->grenades, c.grenades);
    // A shot counts against the level's budget when it is made with the mode's own weapon, number
    // 0. That is the third case, where the Nade level is played without naming a weapon.
    EXPECT_EQ(replay->recorded->shots, c.weapon ? 0 : 1) << "rockets and stock grenades are no level shots";
    auto played = automation::PlayReplay(*replay, error);
    ASSERT_TRUE(played) << error;
    EXPECT_EQ(played->outcome.physicsHash, replay->recorded->physicsHash);
    EXPECT_EQ(played->matchesRecording, std::optional<bool>(true));
  }
}

// A level left before it is decided (the program ends) is still written.
TEST_F(Automation, UndecidedLevelIsWrittenWhenRecordingStops) {
  // One shot of two and ten frames leave the level open. No file may exist until the recorder is
  // told to stop, which shows that stopping is what writes it.
  std::string file = TempFile("cut.replay.json");
  automation::StartRecording(file);
  ASSERT_EQ(RunScript(R"({"start": {"mode": "Classic", "level": 1}, "steps": [
      {"do": "shoot", "aim": [-8, 7.5], "hold": 0}, {"do": "wait", "frames": 10}]})").code, ScriptRunner::kRan);
  EXPECT_FALSE(std::filesystem::exists(file));
  automation::FinishRecording();
  std::string error;
  auto replay = automation::ReadReplayFile(file, error);
  ASSERT_TRUE(replay && replay->recorded) << error;
  EXPECT_EQ(replay->recorded->outcome, "undecided");
  ASSERT_EQ(replay->shots.size(), 1u);
  // A press and release without any hold must come back as exactly zero.
  EXPECT_EQ(replay->shots[0].hold, 0.0f);
  auto played = automation::PlayReplay(*replay, error);
  ASSERT_TRUE(played) << error;
  // Played to where the recording stopped, to the same bits.
  EXPECT_EQ(played->outcome.outcome, "undecided");
  EXPECT_EQ(played->outcome.shots, 1);
  EXPECT_EQ(played->outcome.frames, replay->recorded->frames);
  EXPECT_EQ(played->matchesRecording, std::optional<bool>(true));
}

// The physics hash sees a change of one aim by a hair, so equal hashes above
// mean something.
TEST_F(Automation, PhysicsHashTellsNearlyEqualPlaysApart) {
  // The replay is built by hand, each shot as frame, weapon, aim and hold. The second aim moves up
  // by 0.001, from 1.1 to 1.101, and both plays still win, so the outcome can't tell them apart
  // and the hash has to.
  Replay r;
  r.level = 2;
  r.shots = {{60, 0, {4, -2.9f}, 0.1f}, {200, 0, {8, 1.1f}, 0.1f}};
  std::string error;
  auto a = automation::PlayReplay(r, error);
  r.shots[1].aim.y = 1.101f;
  auto b = automation::PlayReplay(r, error);
  ASSERT_TRUE(a && b) << error;
  EXPECT_EQ(a->outcome.outcome, "won");
  EXPECT_EQ(b->outcome.outcome, "won");
  EXPECT_NE(a->outcome.physicsHash, b->outcome.physicsHash);
}

// Every quantity the hash is made of counts on its own: a replay that ends
// with one body turning a little faster must not match.
struct HashChange {
  // Becomes the last part of the test's name, so it has to be unique in the list and made of
  // characters gtest accepts there.
  const char* name;
  std::function<void(eng::Rigidbody2D&)> change;  // applied to the second body
};

class PhysicsHashParts : public ::testing::TestWithParam<HashChange> {};

// Hashes two bodies, alters one quantity of the second and hashes again. No frame is run in
// between, so the change itself is the sole difference. It is made to the second body because a
// hash that stopped after the first would otherwise go unnoticed.
TEST_P(PhysicsHashParts, ChangingOneQuantityOfOneBodyChangesTheHash) {
  eng::testing::Harness h;
  eng::Rigidbody2D* bodies[2];
  for (int i = 0; i < 2; ++i) {
    auto* go = eng::GameObject::Create("Body" + std::to_string(i));
    bodies[i] = go->AddComponent<eng::Rigidbody2D>();
    bodies[i]->SetPosition({float(i), 1});
    // VelocityX and VelocityY in the list below repeat these numbers and alter one of them each,
    // so they must be changed together with this line.
    bodies[i]->SetVelocity({0.5f, -0.25f});
  }
  int counted = 0;
  uint64_t before = automation::PhysicsStateHash(&counted);
  // Makes sure the hash saw these two bodies and no others; a hash over nothing would also be
  // equal twice in a row.
  ASSERT_EQ(counted, 2);
  EXPECT_EQ(automation::PhysicsStateHash(), before) << "the same state hashes the same";
  GetParam().change(*bodies[1]);
  EXPECT_NE(automation::PhysicsStateHash(), before);
}

// Moves and turns are kept small, such as a thousandth of a unit, to show that no rounding hides
// them. The last two cases change the number of bodies instead. Removal has to be immediate, since
// the hash is taken right after it with no frame in which a delayed one could happen.
INSTANTIATE_TEST_SUITE_P(
    Quantities, PhysicsHashParts,
    ::testing::Values(HashChange{"PositionX", [](eng::Rigidbody2D& b) { b.SetPosition(b.position() + eng::Vector2{1e-3f, 0}); }},
                      HashChange{"PositionY", [](eng::Rigidbody2D& b) { b.SetPosition(b.position() + eng::Vector2{0, 1e-3f}); }},
                      HashChange{"Rotation", [](eng::Rigidbody2D& b) { b.SetRotation(0.1f); }},
                      HashChange{"VelocityX", [](eng::Rigidbody2D& b) { b.SetVelocity({0.501f, -0.25f}); }},
                      HashChange{"VelocityY", [](eng::Rigidbody2D& b) { b.SetVelocity({0.5f, -0.251f}); }},
                      HashChange{"AngularVelocity", [](eng::Rigidbody2D& b) { b.SetAngularVelocity(0.1f); }},
                      HashChange{"OneBodyMore",
                                 [](eng::Rigidbody2D&) { eng::GameObject::Create("Body2")->AddComponent<eng::Rigidbody2D>(); }},
                      HashChange{"OneBodyFewer", [](eng::Rigidbody2D& b) { eng::DestroyImmediate(b.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Plays a shot that wins, takes the result as the recording, then edits the level file and plays
// the same replay again. The level must therefore be read from disk anew for each play.
TEST_F(Automation, ReplayOfAChangedLevelSaysSoAndNoLongerMatches) {
  Replay r;
  r.level = 1;
  r.levelHash = automation::LevelFileHash(GameMode::Classic, 1);
  r.shots = {{60, 0, {6, -2.9f}, 0.1f}};
  std::string error;
  auto first = automation::PlayReplay(r, error);
  ASSERT_TRUE(first) << error;
  r.recorded = first->outcome;
  // The enemy moves a little: the same shot now misses.
  WriteLevels({{"classic/001", autotest::OpenFieldLevel(2).replace(
                                   autotest::OpenFieldLevel(2).find("\"x\": 6"), 6, "\"x\": 9")}});
  // An edited level is no error: the replay still plays to an end, and the two flags report the
  // edit and the different result separately.
  auto second = automation::PlayReplay(r, error);
  ASSERT_TRUE(second) << error;
  EXPECT_TRUE(second->levelChanged);
  EXPECT_EQ(second->matchesRecording, std::optional<bool>(false));
}

// Aim points must come back bit for bit, or a replay is not a replay.
TEST_F(Automation, ReplayFilesGiveBackEveryNumberExactly) {
  // Nothing is played here, so level 32 needs no file; writing and reading look at the replay
  // alone.
  Replay r;
  r.mode = GameMode::Nade;
  r.level = 32;
  r.levelHash = "fnv1a64:0123456789abcdef";
  r.version = "9.9.9";
  r.recorded = automation::Outcome{"lost", 2, 3, 0, 1234, "00ff00ff00ff00ff"};
  // The values are hard to keep in decimal: 4.8 and the very next float above it, a third, a tiny
  // negative number and one just under 1000. Frames run 0, 97, 194 and so on. The hold is a
  // seventh of x for the first three, and 0 for the two outside the range from 0 to 10.
  for (float x : {4.8f, std::nextafter(4.8f, 5.0f), 1.0f / 3, -1e-7f, 999.99994f})
    r.shots.push_back({static_cast<int64_t>(r.shots.size() * 97), 2, {x, -x}, x > 0 && x < 10 ? x / 7 : 0});
  std::string file = TempFile("roundtrip.json"), error;
  ASSERT_TRUE(automation::WriteReplayFile(file, r, error)) << error;
  auto back = automation::ReadReplayFile(file, error);
  ASSERT_TRUE(back) << error;
  // Equal text covers the fields not compared below, but it is not enough for the numbers: if
  // writing dropped digits, both texts would lose them alike. So the floats are compared directly
  // as well.
  EXPECT_EQ(automation::ReplayToJson(*back), automation::ReplayToJson(r));
  ASSERT_EQ(back->shots.size(), r.shots.size());
  for (size_t i = 0; i < r.shots.size(); ++i) {
    EXPECT_EQ(back->shots[i].aim.x, r.shots[i].aim.x) << i;
    EXPECT_EQ(back->shots[i].aim.y, r.shots[i].aim.y) << i;
    EXPECT_EQ(back->shots[i].hold, r.shots[i].hold) << i;
    EXPECT_EQ(back->shots[i].frame, r.shots[i].frame) << i;
  }
  EXPECT_EQ(back->frameTime, r.frameTime);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Widened to a double, 4.8f would print as 4.800000190734863. The comma in the search makes sure
  // that the digits end after the 8.
  EXPECT_NE(text.find("4.8,"), std::string::npos) << text;  // written as people write it
}

TEST_F(Automation, BrokenReplaysAreRefusedWithTheField) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {R"([1, 2])", "a replay must be a JSON object"},
      {R"({"mode": "Classic", "level": 1})", "'shots' must be"},
      {R"({"mode": "Chess", "level": 1, "shots": []})", "'mode' must be"},
      {R"({"mode": "Hostage", "level": 33, "shots": []})", "'level' must be"},
      {R"({"mode": "Classic", "level": 1, "shots": [{"frame": 3}]})", "shots[0]: 'aim' must be"},
      {R"({"mode": "Classic", "level": 1, "shots": [{"aim": [1, 2], "frame": -4}]})", "shots[0]: 'frame'"},
      {R"({"mode": "Classic", "level": 1, "shots": [[1, 2], {"aim": [1, 1e39]}]})", "shots[1]: 'aim'"},
      {R"({"mode": "Classic", "level": 1, "frameTime": 0, "shots": []})", "'frameTime'"},
      {R"({"mode": "Classic", "level": 1, "shots": [], "recorded": {"shots": "three"}})", "'recorded.shots'"},
      {R"({"mode": "Classic", "level": 1, "shots": [], "recorded": {"outcome": 1}})", "'recorded.outcome'"},
      {R"({"mode": "Classic", "level": 4294967297, "shots": []})", "'level' must be"},
      {R"({"mode": "Classic", "level": 1, "seed": -4294967295, "shots": []})", "'seed' must be"},
      {R"({"mode": "Classic", "level": 1, "frameTime": 1e-46, "shots": []})", "'frameTime' must be"},
      {R"({"mode": "Classic", "level": 1, "shots": [{"aim": [1, 2], "weapon": 4294967296}]})", "shots[0]: 'weapon'"},
      {R"({"mode": "Classic", "level": 1, "shots": [], "recorded": {"stars": 4294967298}})", "'recorded.stars'"},
  };
  // Several numbers are legal JSON but do not fit their field. 4294967298 would wrap round to 2
  // stars, -4294967295 to seed 1; 1e39 is too large for a float, and 1e-46 would become a frame
  // time of zero. One case has a bare pair as its first shot, and since the error names shots[1],
  // that short form is accepted.
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(automation::ReplayFromJson(json::parse(c.text), error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  EXPECT_FALSE(automation::ReadReplayFile(TempFile("missing.json"), error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  std::string deep = TempFile("deep.json");
  // The brackets are never closed, yet the error must be about depth, which shows that reading
  // stops at the limit and not at the end of the text.
  std::ofstream(deep) << R"({"mode": "Classic", "level": 1, "shots": [], "x": )" << std::string(100000, '[');
  EXPECT_FALSE(automation::ReadReplayFile(deep, error));
  // The text before the brackets is 50 characters long and its object is level 1. The 64th bracket
  // opens level 65, the first one too deep, and stands in column 50 + 64 = 114.
  EXPECT_EQ(error, deep + ": nested deeper than 64 levels at line 1, column 114");
}

TEST_F(Automation, VerifierPlaysEachStoredSolution) {
  // Together with the fixture's two levels this makes five Classic checks and one Hostage check: a
  // solution that misses, one that is empty, a file that can't be built, and one that wins with
  // shots to spare.
  WriteLevels({{"classic/003", autotest::OpenFieldLevel(1, "[" + std::string(autotest::kSkyShot) + "]")},
               {"classic/004", autotest::OpenFieldLevel(3, "[]")},
               {"classic/005", R"({"shots": 2, "player": {"x": 0}})"},
               {"hostage/001", autotest::OpenFieldLevel(4, R"([[6, -2.9]])")}});
  auto checks = automation::VerifyLevels({GameMode::Classic, GameMode::Hostage});
  ASSERT_EQ(checks.size(), 6u);
  struct Want {
    int level;
    bool hasSolution, passed;
    const char* outcome;
    int shots, stars;
  } want[] = {
      // Won, but with shots too few for three stars: a fault of the level.
      {1, true, false, "won", 1, 1}, {2, true, false, "won", 2, 1},   {3, true, false, "lost", 1, 0},
      {4, false, false, "undecided", 0, 0}, {5, false, false, "undecided", 0, 0}, {1, true, true, "won", 1, 3},
  };
  // Checks come in the order of the modes asked for, then by level. Winning and passing are apart:
  // one shot of two wins with one star and does not pass, while one of four wins with three stars
  // and does.
  for (size_t i = 0; i < checks.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << SaveKeys::ModeText(checks[i].mode) << " " << checks[i].level);
    EXPECT_EQ(checks[i].level, want[i].level);
    EXPECT_EQ(checks[i].hasSolution, want[i].hasSolution);
    EXPECT_EQ(checks[i].passed(), want[i].passed);
    EXPECT_EQ(checks[i].won(), std::string(want[i].outcome) == "won");
    EXPECT_EQ(checks[i].outcome.outcome, want[i].outcome);
    EXPECT_EQ(checks[i].outcome.shots, want[i].shots);
    EXPECT_EQ(checks[i].outcome.stars, want[i].stars);
  }
  EXPECT_EQ(checks[5].mode, GameMode::Hostage);
  // A level without a solution does not pass, but that is no error of the file, so the text stays
  // empty.
  EXPECT_TRUE(checks[3].error.empty());
  EXPECT_FALSE(checks[4].error.empty());  // the broken file is named, not skipped silently
}

// Levels shared among worker processes come back as if checked one by one:
// same order, same outcome, shots, stars, frames and physics, whatever ran
// before each of them in its worker.
TEST_F(Automation, VerifierGivesTheSameResultsWithAnyNumberOfJobs) {
  WriteLevels({{"classic/003", autotest::OpenFieldLevel(1, "[" + std::string(autotest::kSkyShot) + "]")},
               {"classic/004", autotest::OpenFieldLevel(3, "[]")},
               {"classic/005", R"({"shots": 2, "player": {"x": 0}})"},
               {"hostage/001", autotest::OpenFieldLevel(4, R"([[6, -2.9]])")}});
  const std::vector<GameMode> modes{GameMode::Classic, GameMode::Hostage};
  // Checks made without a job count are the measure for the shared runs. The list mixes wins, a
  // loss, an empty solution and a broken file, so errors have to travel back from a worker as
  // faithfully as results.
  auto alone = automation::VerifyLevels(modes);
  for (int jobs : {2, 4}) {
    std::vector<size_t> heard;
    // The callback fills a vector of this process, so it has to be called here and not in a
    // worker, where the additions would be lost.
    auto shared = automation::VerifyLevels(modes, [&](size_t done, size_t, const automation::LevelCheck&) { heard.push_back(done); }, jobs);
    ASSERT_EQ(shared.size(), alone.size()) << jobs;
    for (size_t i = 0; i < alone.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << jobs << " jobs, check " << i);
      const auto &a = alone[i], &b = shared[i];
      EXPECT_EQ(b.mode, a.mode);
      EXPECT_EQ(b.level, a.level);
      EXPECT_EQ(b.hasSolution, a.hasSolution);
      EXPECT_EQ(b.solutionShots, a.solutionShots);
      EXPECT_EQ(b.error, a.error);
      EXPECT_EQ(b.outcome.outcome, a.outcome.outcome);
      EXPECT_EQ(b.outcome.shots, a.outcome.shots);
      EXPECT_EQ(b.outcome.maxShots, a.outcome.maxShots);
      EXPECT_EQ(b.outcome.stars, a.outcome.stars);
      EXPECT_EQ(b.outcome.frames, a.outcome.frames);
      EXPECT_EQ(b.outcome.physicsHash, a.outcome.physicsHash);
      EXPECT_EQ(b.simulatedFrames, a.simulatedFrames);
      EXPECT_EQ(heard[i], i + 1);  // progress hears of the levels in order
    }
  }
  // Guards the comparison above: two empty hashes would be equal too.
  EXPECT_FALSE(alone[0].outcome.physicsHash.empty());
}

// A worker that dies takes only its own task with it; the rest still arrive
// in order.
TEST(ForkPool, AnswersArriveInOrderAndADeadWorkersTaskIsMissing) {
  std::vector<std::optional<std::string>> got;
  automation::RunInProcesses(
      7, 3,
      [](size_t i) {
        // Leaves at once, without the exit handlers and buffered output that the worker inherited
        // from the test process.
        if (i == 4) _exit(3);  // its worker dies before answering
        // The length depends on the task, from 1 byte for task 0 to 6001 for task 6, so an answer
        // that is cut short or handed to the wrong task is seen.
        return std::string(i * 1000, 'x') + std::to_string(i);
      },
      [&](size_t i, std::optional<std::string> answer) {
        // The number of answers so far is the index due next. The dead worker's task must be
        // reported in its turn as well, or the tasks after it would be off by one.
        EXPECT_EQ(i, got.size());
        got.push_back(std::move(answer));
      });
  ASSERT_EQ(got.size(), 7u);
  for (size_t i = 0; i < got.size(); ++i) {
    if (i == 4) {
      EXPECT_FALSE(got[i]) << i;
      continue;
    }
    ASSERT_TRUE(got[i]) << i;
    EXPECT_EQ(*got[i], std::string(i * 1000, 'x') + std::to_string(i));
  }
}

// Covers the tool's three exit codes: 0 when all solutions pass, 1 when one fails, 2 when the
// options make no sense. One options object serves all three runs, so each setting stays until it
// is changed.
TEST_F(Automation, VerifyToolExitsOneWhenASolutionDoesNotWin) {
  // Budgets with three stars within reach of the solutions.
  WriteLevels({{"classic/001", autotest::OpenFieldLevel(4)},
               {"classic/002", autotest::TwoEnemyLevel("[[4, -2.9], [8, 1.1]]", 5)}});
  automation::ToolOptions o;
  o.verify = true;
  o.json = true;
  o.outDir = (dataDir / "stored").string();  // each stored win drawn as it plays
  std::ostringstream out, err;
  EXPECT_EQ(automation::RunTool(o, out, err), 0) << err.str();
  json report = json::parse(out.str());
  // A missing file makes file_size throw and fails the test. The lower bound on the size keeps a
  // picture with next to nothing in it from passing.
  for (const char* png : {"classic-001-stored.png", "classic-002-stored.png"})
    EXPECT_GT(std::filesystem::file_size(dataDir / "stored" / png), 10000u) << png;
  // The later runs are about the report, so they draw no pictures.
  o.outDir.clear();
  EXPECT_EQ(report["passed"], 2);
  EXPECT_EQ(report["failed"], 0);
  EXPECT_EQ(report["levels"][1]["shots"], 2);
  EXPECT_GT(report["simulatedFramesPerSecond"].get<double>(), 0);

  // Adds a third level with a single shot that its solution sends into the sky. The first two
  // still pass, which is how the summary comes to 2 won and 1 failed.
  WriteLevels({{"classic/003", autotest::OpenFieldLevel(1, "[" + std::string(autotest::kSkyShot) + "]")}});
  std::ostringstream text, err2;
  o.json = false;
  o.verifyMode = "Classic";
  EXPECT_EQ(automation::RunTool(o, text, err2), 1);
  EXPECT_NE(text.str().find("Classic 3: FAILED: lost after 1 of 1 shots"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("3 levels: 2 won, 1 failed, 0 without a stored solution"), std::string::npos) << text.str();

  o.verifyMode = "Puzzle";
  std::ostringstream none, err3;
  EXPECT_EQ(automation::RunTool(o, none, err3), 2);
  EXPECT_NE(err3.str().find("'Puzzle' is not a mode"), std::string::npos);
}

// ---- a second process ----

// Not a test of its own: the child process started below runs it to play
// the replay file named by the environment and write the result beside it.
TEST_F(Automation, DISABLED_ChildPlaysReplay) {
  // The variable is set by the test below. Without it, say when someone runs the disabled tests by
  // hand, there is nothing to play.
  const char* file = std::getenv("RICOCHET_AUTOMATION_CHILD_REPLAY");
  if (!file) GTEST_SKIP();
  automation::ToolOptions o;
  o.replay = file;
  o.json = true;
  std::ostringstream out, err;
  int rc = automation::RunTool(o, out, err);
  // The exit code goes into the file along with the report instead of being checked here, so that
  // the parent can judge both. This process has its own data folder, but its fixture writes the
  // same level 2 that was recorded.
  std::ofstream(std::string(file) + ".result") << rc << " " << out.str();
}

// Replays a recording in a fresh process, where addresses differ and no earlier play has left
// anything behind. A result that leaned on either could repeat within one process and still differ
// here.
TEST_F(Automation, ReplayGivesTheSameBitsInAnotherProcess) {
  std::string file = TempFile("child.replay.json");
  automation::StartRecording(file);
  ASSERT_EQ(RunScript(kTwoShotScript).code, ScriptRunner::kRan);
  automation::FinishRecording();
  std::string error;
  auto replay = automation::ReadReplayFile(file, error);
  ASSERT_TRUE(replay && replay->recorded) << error;

  std::error_code ec;
  // The link leads to the running test program itself, so the child plays with the very same code.
  std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  ASSERT_FALSE(ec);
  // The disabled test is let in by the flag, and the filter keeps the child from running the rest,
  // this test included, which would start children without end.
  std::string cmd = "RICOCHET_AUTOMATION_CHILD_REPLAY='" + file + "' '" + self +
                    "' --gtest_also_run_disabled_tests --gtest_filter=Automation.DISABLED_ChildPlaysReplay > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(file + ".result");
  // Stays -1 if the child left no result file, since a stream that failed to open does not touch
  // it.
  int rc = -1;
  in >> rc;
  // Takes what follows the exit code; the blank in front of the JSON does no harm to the parser.
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rc, 0) << rest;
  json j = json::parse(rest);
  EXPECT_EQ(j["outcome"], "won");
  EXPECT_EQ(j["matchesRecording"], true);
  EXPECT_EQ(j["physicsHash"], replay->recorded->physicsHash);
  EXPECT_EQ(j["frames"], replay->recorded->frames);
}

}  // namespace
