/*
 * Runs JSON automation scripts against a small registered component and checks the exit code, the
 * JSON lines written and the messages on stderr. The fixture registers scene 0, each script starts
 * it or works without a scene, and the steps then advance frames, change state and report it.
 * Results reach the tests through one string stream, parsed line by line. The refusal tests cover
 * malformed steps, numbers out of range, deep nesting and screenshot paths that leave the output
 * folder. The last tests add step kinds of their own through RegisterStep.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/automation/scriptrunner.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/testing/harness.h"

using namespace eng;
using eng::automation::ScriptRunner;

namespace {

// The component the scripts act on: a frame counter, a flag that flips at a known frame, a text
// set by message, and static members, so that each way of reaching a registered member has a
// target.
class Scoreboard : public Behaviour {
  ENG_COMPONENT(Scoreboard)
 public:
  static inline Ref<Scoreboard> Instance;
  int32_t frames = 0;
  bool won = false;
  std::string said;
  void Awake() override {
    // The first one awake keeps the slot. When Board and Sign both carry a Scoreboard, Instance
    // stays on Board's, which is created first. The Ref empties when its object is destroyed, so a
    // later scene can fill it again.
    if (!Instance) Instance = this;
  }
  void Update() override {
    // Turns true on the tenth Update and stays so, since nothing resets it; a script that waits 12
    // frames therefore finds it set.
    if (++frames == 10) won = true;
  }
  void Say(const std::string& text) { said = text; }
  // A static switch and answers a script can read.
  static inline bool realTime = false;
  static bool RealTime() { return realTime; }
  int32_t Doubled() const { return frames * 2; }
};

}  // namespace

// Scripts find members by the names given here. The group name "Tests" may prefix the type, so
// "Scoreboard.Instance" and "Tests.Scoreboard.Instance" reach the same object.
ENG_REGISTER(EngineTests, "Tests", Scoreboard, eng::Behaviour) {
  t.Field("frames", &Scoreboard::frames)
      .Field("won", &Scoreboard::won)
      .Field("said", &Scoreboard::said)
      .Method("Say", &Scoreboard::Say)
      .Method("Doubled", &Scoreboard::Doubled)
      .Static("realTime", &Scoreboard::realTime)
      .StaticMethod("RealTime", &Scoreboard::RealTime)
      .StaticInstance("Instance", &Scoreboard::Instance);
}

namespace {

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::OpenInMemory();
    // Tests that need other objects register index 0 again with their own builder before they call
    // Run.
    SceneManager::RegisterScene(0, "Board", [] { GameObject::Create("Board")->AddComponent<Scoreboard>(); });
  }
  void TearDown() override { PlayerPrefs::ResetForTesting(); }
  // Each call uses a new runner but the same stream, so the output of several runs in one test
  // adds up in Dumps.
  int Run(const std::string& text) {
    ScriptRunner runner(out);
    return runner.Run(text);
  }
  // Expects one complete JSON value per line. A line that is not JSON makes parse throw, which
  // fails the test. Call results and failed expectations arrive here too, next to the dumps.
  std::vector<nlohmann::json> Dumps() const {
    std::vector<nlohmann::json> all;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) all.push_back(nlohmann::json::parse(line));
    return all;
  }
  eng::testing::Harness h;
  std::ostringstream out;
};

TEST_F(Script, RunsStepsAndDumpsState) {
  // An "expect" without "equals" passes on a true value, as with won here. In the dump, a list of
  // names picks those fields, while an empty list brings the registered ones, which is how won
  // shows up under the second key.
  int code = Run(R"({"start": {"scene": 0}, "steps": [
      {"do": "wait", "frames": 12},
      {"do": "setPref", "key": "Coins", "int": 30},
      {"do": "setPref", "key": "Name", "string": "Ann"},
      {"do": "message", "object": "Board", "method": "Say", "text": "hello"},
      {"do": "expect", "field": "Scoreboard.Instance.won"},
      {"do": "expect", "pref": "Coins", "equals": 30},
      {"do": "dump", "prefs": true, "scene": true,
       "fields": {"Scoreboard.Instance": ["frames", "said"], "Tests.Scoreboard.Instance": []}}]})");
  ASSERT_EQ(code, ScriptRunner::kRan);
  auto dumps = Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  auto& d = dumps[0];
  EXPECT_EQ(d["prefs"]["Coins"], 30);
  EXPECT_EQ(d["prefs"]["Name"], "Ann");
  // Still 12 after the preference, message and expect steps: only the wait ran frames.
  EXPECT_EQ(d["fields"]["Scoreboard.Instance"]["frames"], 12);
  EXPECT_EQ(d["fields"]["Scoreboard.Instance"]["said"], "hello");
  EXPECT_EQ(d["fields"]["Tests.Scoreboard.Instance"]["won"], true);
  EXPECT_EQ(d["scene"]["objects"][0]["name"], "Board");
}

// What a black-box check needs: an object's pose, state and shown text,
// the registered fields of the components on an object named by path, a
// static switch, and the answers of registered methods.
TEST_F(Script, DumpsObjectsByPathSetsStaticsAndCallsMethods) {
  // Static state outlives a scene and a test, so it is set to a known value here and put back at
  // the end.
  Scoreboard::realTime = false;
  SceneManager::RegisterScene(0, "Board", [] {
    auto* board = GameObject::Create("Board");
    board->AddComponent<Scoreboard>();
    auto* sign = GameObject::Create("Sign", board->transform());
    sign->transform()->SetLocalEulerAngles({0, 0, 30});
    sign->transform()->SetLocalScale({2, 1, 1});
    sign->AddComponent<Scoreboard>();
    auto* hidden = GameObject::Create("Hidden", sign->transform());
    hidden->SetActive(false);
  });
  int code = Run(R"({"start": {"scene": 0}, "steps": [
      {"do": "wait", "frames": 5},
      {"do": "setStatic", "field": "Scoreboard.realTime", "value": true},
      {"do": "call", "static": "Scoreboard", "method": "RealTime"},
      {"do": "call", "object": "Scoreboard.Instance", "method": "Doubled"},
      {"do": "call", "object": "Board/Sign", "method": "Say", "text": "hi"},
      {"do": "dump", "scene": true, "objects": ["Board/Sign", "Nowhere"]}]})");
  ASSERT_EQ(code, ScriptRunner::kRan);
  EXPECT_TRUE(Scoreboard::realTime);
  auto dumps = Dumps();
  // Three calls and one dump, each with a line of its own.
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(dumps[0]["call"], "Scoreboard.RealTime");
  EXPECT_EQ(dumps[0]["result"], true);
  // Five frames waited, doubled by the method.
  EXPECT_EQ(dumps[1]["result"], 10);
  // Say returns nothing, which is reported as a null result rather than left out.
  EXPECT_EQ(dumps[2]["result"], nullptr);
  const auto& sign = dumps[3]["objects"]["Board/Sign"];
  EXPECT_EQ(sign["object"]["path"], "Board/Sign");
  // The rotation is dumped as a single number in degrees, the turn about z set when the scene was
  // built.
  EXPECT_NEAR(sign["object"]["rotation"].get<double>(), 30, 1e-3);
  EXPECT_EQ(sign["object"]["scale"][0], 2);
  EXPECT_EQ(sign["components"]["Scoreboard"]["said"], "hi");
  // A path that matches no object gives null in a dump and the run goes on, whereas a call on an
  // unknown object ends it as a bad script.
  EXPECT_EQ(dumps[3]["objects"]["Nowhere"], nullptr);
  bool sawHidden = false;
  // The scene dump lists inactive objects as well, so Hidden has to appear with both flags false.
  for (const auto& o : dumps[3]["scene"]["objects"])
    if (o["name"] == "Hidden") {
      sawHidden = true;
      EXPECT_EQ(o["activeSelf"], false);
      EXPECT_EQ(o["active"], false);
    }
  EXPECT_TRUE(sawHidden);

  // Pairs a faulty step with a piece of the message it must print. The first fails because frames
  // belongs to an instance, the second because a JSON object cannot become a bool.
  struct Bad {
    const char* step;
    const char* says;
  } bad[] = {
      {R"({"do": "setStatic", "field": "Scoreboard.frames", "value": 3})", "not a registered static field"},
      {R"({"do": "setStatic", "field": "Scoreboard.realTime", "value": {"a": 1}})", "'value' does not fit"},
      {R"({"do": "call", "static": "Scoreboard", "method": "Fly"})", "has no registered method 'Fly'"},
      {R"({"do": "call", "object": "Nobody", "method": "Say"})", "no object or static instance 'Nobody'"},
  };
  for (const Bad& b : bad) {
    ::testing::internal::CaptureStderr();
    int rc = Run(std::string(R"({"start": {"scene": 0}, "steps": [)") + b.step + "]}");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, ScriptRunner::kBadScript) << b.step;
    EXPECT_NE(err.find(b.says), std::string::npos) << err;
  }
  Scoreboard::realTime = false;
}

// A failed expectation has its own exit code, apart from a bad script, and writes a record with
// both values: 3 frames ran where 4 were expected.
TEST_F(Script, FailingExpectationExitsOneAndSaysWhat) {
  int code = Run(R"({"start": {"scene": 0}, "steps": [
      {"do": "wait", "frames": 3},
      {"do": "expect", "field": "Scoreboard.Instance.frames", "equals": 4}]})");
  EXPECT_EQ(code, ScriptRunner::kExpectationFailed);
  auto dumps = Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["actual"], 3);
  EXPECT_EQ(dumps[0]["expected"], 4);
}

TEST_F(Script, BadScriptsAreRefusedNamingTheStep) {
  // The large numbers are picked so that cutting them to 32 bits would give a plausible value:
  // 4294967296 would become scene 0, 4294967297 one frame, and 4294967306 a width of 10. Likewise
  // 1e-46 is below the smallest float and would turn into a frame time of 0.
  struct Case {
    const char* script;
  } cases[] = {
      {R"(not json)"},
      {R"({"steps": 3})"},
      {R"({"start": {"scene": 9}, "steps": []})"},
      {R"({"steps": [{"do": "fly"}]})"},
      {R"({"steps": [{"do": "wait", "frames": -1}]})"},
      {R"({"steps": [{"do": "pointer", "action": "down"}]})"},
      {R"({"steps": [{"do": "click", "object": "Nowhere"}]})"},
      {R"({"steps": [{"do": "key", "key": "Q"}]})"},
      {R"({"frameTime": 0, "steps": []})"},
      {R"({"steps": [{"wait": 3}]})"},
      // Arguments of the wrong type.
      {R"({"steps": [{"do": "pointer", "action": 5, "screen": [1, 1]}]})"},
      {R"({"steps": [{"do": "pointer", "action": "move", "screen": [1, 1], "frames": "two"}]})"},
      {R"({"steps": [{"do": "screenshot", "file": "x.png", "width": "wide"}]})"},
      {R"({"steps": [{"do": "dump", "log": "yes"}]})"},
      {R"({"steps": [{"do": "setPref", "key": "n", "int": 1},
                      {"do": "expect", "pref": "n", "equals": 2, "tolerance": "any"}]})"},
      // Numbers past the range they are read into are refused, not wrapped round.
      {R"({"frameTime": 1e-46, "steps": []})"},
      {R"({"start": {"scene": 4294967296}, "steps": []})"},
      {R"({"steps": [{"do": "wait", "frames": 4294967297}]})"},
      {R"({"steps": [{"do": "setPref", "key": "n", "int": 4294967297}]})"},
      {R"({"steps": [{"do": "loadScene", "scene": -4294967296}]})"},
      {R"({"steps": [{"do": "pointer", "action": "move", "screen": [1, 1], "frames": 18446744073709551615}]})"},
      {R"({"steps": [{"do": "screenshot", "file": "x.png", "width": 4294967306, "height": 10}]})"},
  };
  for (auto& c : cases) EXPECT_EQ(Run(c.script), ScriptRunner::kBadScript) << c.script;
}

// Copying or comparing a deep "start" or "equals" would overflow the stack;
// the file is refused before any of it is walked, and the line names it.
TEST_F(Script, DeeplyNestedScriptIsRefusedNamingTheFile) {
  std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::string scripts[] = {
      R"({"start": )" + deep + R"(, "steps": []})",
      R"({"steps": [{"do": "expect", "field": "Scoreboard.Instance.won", "equals": )" + deep + "}]}",
  };
  std::string path = ::testing::TempDir() + "deep_script.json";
  for (const std::string& text : scripts) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // RunFile opens it.
    std::ofstream(path, std::ios::trunc) << text;
    ::testing::internal::CaptureStderr();
    ScriptRunner runner(out);
    EXPECT_EQ(runner.RunFile(path), ScriptRunner::kBadScript);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script: " + path + ": nested deeper than 64 levels at line 1"), std::string::npos) << err;
  }
  std::remove(path.c_str());
}

// Screenshots land below the output folder and nowhere else; a write that
// fails is a failed step, never a picture reported as written.
TEST_F(Script, ScreenshotsStayInsideTheOutputFolder) {
  namespace fs = std::filesystem;
  fs::path base = fs::path(::testing::TempDir()) / "script_out";
  // Clears what an interrupted earlier run may have left; otherwise an old b.png would fail the
  // checks below.
  fs::remove_all(base);
  fs::create_directories(base / "out");
  // The link inside the output folder points back to its parent, so "link/b.png" has no ".." in it
  // and yet would land in base.
  fs::create_directory_symlink(base, base / "out/link");
  auto shot = [&](const std::string& file) {
    ScriptRunner runner(out);
    runner.SetOutputFolder((base / "out").string());
    return runner.Run(R"({"start": {"scene": 0}, "steps": [{"do": "screenshot", "width": 32, "height": 24, "file": ")" +
                      file + R"("}]})");
  };
  EXPECT_EQ(shot("shots/day/a.png"), ScriptRunner::kRan);
  EXPECT_GT(fs::file_size(base / "out/shots/day/a.png"), 0u);
  // Covers a plain climb, a climb hidden behind a subfolder, an absolute path, two ways through
  // the link and an empty name.
  for (const std::string& bad : std::vector<std::string>{"../b.png", "deep/../../b.png", (base / "b.png").string(), "link/b.png", "link/new/b.png", ""})
    EXPECT_EQ(shot(bad), ScriptRunner::kBadScript) << bad;
  EXPECT_FALSE(fs::exists(base / "b.png"));
  // "link/new/b.png" must be refused before its folders are made, not just before the picture is
  // written.
  EXPECT_FALSE(fs::exists(base / "new"));
  fs::create_directory(base / "out/taken.png");  // a folder where the file should go
  EXPECT_EQ(shot("taken.png"), ScriptRunner::kBadScript);
  fs::remove_all(base);
}

// A log dump shows the lines since the previous one; "expect log" sees any
// line since the start, however many dumps came between.
TEST_F(Script, LogDumpsAndLogExpectationsSeeTheLinesTheyAskFor) {
  // Gives the script a way to log a chosen line, so the test controls exactly what each dump
  // should contain.
  ScriptRunner::RegisterStep("say", [](const nlohmann::json& step, ScriptRunner&, std::string&) {
    eng::Debug::Log(step["text"].get<std::string>());
    return true;
  });
  // "delta" is logged after the last dump and "alpha" was already dumped, yet both are found. With
  // "equals" false the step passes only if no line matches.
  int code = Run(R"({"steps": [
      {"do": "say", "text": "alpha"}, {"do": "dump", "log": true},
      {"do": "say", "text": "beta"}, {"do": "say", "text": "gamma"}, {"do": "dump", "log": true},
      {"do": "say", "text": "delta"},
      {"do": "expect", "log": "alpha"}, {"do": "expect", "log": "delta"},
      {"do": "expect", "log": "omega", "equals": false}]})");
  EXPECT_EQ(code, ScriptRunner::kRan);
  auto dumps = Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["log"], nlohmann::json::array({"alpha"}));
  EXPECT_EQ(dumps[1]["log"], nlohmann::json::array({"beta", "gamma"}));
}

TEST_F(Script, GameStepsPlugIn) {
  int calls = 0;
  // A handler reports failure by returning false with a message, and may run frames itself through
  // the runner it is given.
  ScriptRunner::RegisterStep("tick", [&](const nlohmann::json& step, ScriptRunner& r, std::string& error) {
    if (!step.contains("times")) {
      error = "needs 'times'";
      return false;
    }
    calls += step["times"].get<int>();
    r.StepFrames(1);
    return true;
  });
  EXPECT_EQ(Run(R"({"steps": [{"do": "tick", "times": 2}]})"), ScriptRunner::kRan);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Run(R"({"steps": [{"do": "tick"}]})"), ScriptRunner::kBadScript);
  // Here the handler does not return false: get<int> throws on a string, and the runner must turn
  // that into a bad script too.
  EXPECT_EQ(Run(R"({"steps": [{"do": "tick", "times": "two"}]})"), ScriptRunner::kBadScript);
}

}  // namespace
