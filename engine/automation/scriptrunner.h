#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/debug.h"

namespace eng::automation {

// Runs a JSON script of steps against the running game at the headless frame
// time, printing state dumps as JSON lines:
//
//   {"start": {"scene": 1}, "frameTime": 0.0166667, "steps": [
//     {"do": "wait", "frames": 30},
//     {"do": "pointer", "action": "down", "world": [3, 1]},
//     {"do": "expect", "field": "GameManager.Instance.hasWon", "equals": true},
//     {"do": "dump", "fields": {"GameManager.Instance": []}, "log": true}]}
//
// Exit codes: 0 the script ran, 1 an expectation failed, 2 the script is bad
// (unknown step, bad argument; the line names the step).
class ScriptRunner {
 public:
  using Json = nlohmann::json;
  // A step the game adds ("shoot", ...). Returns false with `error` set when
  // its arguments are bad.
  using StepHandler = std::function<bool(const Json& step, ScriptRunner& runner, std::string& error)>;
  // Starts the game from a script's "start" object other than {"scene": N}
  // (the runner's frame time is already set from the script).
  using StartHandler = std::function<bool(const Json& start, ScriptRunner& runner, std::string& error)>;

  static void RegisterStep(const std::string& name, StepHandler handler);
  static void SetStartHandler(StartHandler handler);

  enum ExitCode { kRan = 0, kExpectationFailed = 1, kBadScript = 2 };

  explicit ScriptRunner(std::ostream& out);
  ~ScriptRunner();
  int Run(const std::string& scriptText);
  int RunFile(const std::string& path);  // "-" reads standard input
  // The folder a script's files go under (screenshots); the working folder
  // unless set. Steps cannot write anywhere else.
  void SetOutputFolder(const std::string& dir);

  void StepFrames(int frames);
  // A game step that ran but could not do its job (the gun could not fire)
  // says why; the run then ends as a failed expectation (exit 1).
  void FailRun(std::string why) { runFailure_ = std::move(why); }
  float frameSeconds() const { return frameSeconds_; }
  // The JSON a "dump" step prints for the given request.
  Json Dump(const Json& request);
  // The saved values of `keys` as a dump shows them (null for a key not set).
  static Json PrefsJson(const std::vector<std::string>& keys);
  std::ostream& out() { return out_; }

 private:
  bool Start(const Json& start, std::string& error);
  int RunStep(const Json& step, size_t index);
  bool OutputPath(const std::string& file, std::string& path, std::string& error) const;

  std::ostream& out_;
  std::string source_;  // the script file, for error lines
  std::string outDir_ = ".";
  float frameSeconds_ = 1.0f / 60.0f;
  std::string runFailure_;
  // The log is kept only as far as a later step can still ask for it: the
  // lines since the last log dump while another such dump is to come, and
  // whether each text an "expect log" step looks for has been seen.
  void NoteLogLine(const std::string& text);
  int sinkId_ = 0;
  int logDumpsLeft_ = 0;
  std::vector<std::string> pendingLog_;
  std::map<std::string, bool, std::less<>> awaitedLog_;
};

// Reads "Type.Static.field" or "Type.Static" paths through the type registry
// as JSON (null when the path does not resolve).
nlohmann::json ReadFieldPath(const std::string& path);

}  // namespace eng::automation
