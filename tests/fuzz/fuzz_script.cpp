// A script from arbitrary bytes, run against the real game headless: read,
// checked, started (a scene or a level of any mode) and its steps played.
// Waits, holds, frame times and picture sizes are cut down where they are
// in range, and only the first steps run (one scene load after the start,
// one wait for the gun), so each input stays short; values out of range are
// left as they are, so the refusals are still met.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "automation/tools.h"
#include "engine/automation/scriptrunner.h"
#include "engine/core/jsontext.h"
#include "tests/fuzz/fuzz_game.h"

namespace {

using nlohmann::json;

constexpr size_t kMaxSteps = 8;

void Cap(json& v, double most) {
  if (v.is_number() && v.get<double>() > most) v = most;
}

bool Is(const json& step, const char* name) { return step.is_object() && step.contains("do") && step["do"] == name; }

// A step that may load a scene costs up to a quarter of a second under the
// sanitizers: one per script, after the start. A shot that waits for the gun may wait 20 s
// of play when the gun never comes: one such wait per script. An outcome is
// awaited half a second unless the script says less.
void TrimSteps(json& steps) {
  if (steps.size() > kMaxSteps) steps.erase(steps.begin() + kMaxSteps, steps.end());
  int loads = 0;
  for (size_t i = 0; i < steps.size();) {
    const json& step = steps[i];
    bool mayLoad = Is(step, "loadScene") || Is(step, "click") || Is(step, "key") || Is(step, "message") || Is(step, "call");
    if (mayLoad && ++loads > 1) steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i));
    else ++i;
  }
  bool waited = false;
  for (auto& step : steps) {
    if (Is(step, "waitOutcome") && !step.contains("seconds")) step["seconds"] = 0.5;  // else 20 s
    if (!Is(step, "shoot")) continue;
    auto ready = step.find("whenReady");
    if (waited && (ready == step.end() || *ready == true)) step["whenReady"] = false;
    waited = true;
  }
}

void Shorten(json& j) {
  if (j.is_array()) {
    for (auto& e : j) Shorten(e);
    return;
  }
  if (!j.is_object()) return;
  for (auto& [key, v] : j.items()) {
    if (key == "frames" && v.is_number() && v.get<double>() <= 1e8) Cap(v, 30);
    else if (key == "seconds" && v.is_number() && v.get<double>() <= 86400) Cap(v, 0.5);
    else if (key == "hold" && v.is_number() && v.get<double>() <= 60) Cap(v, 0.5);
    else if ((key == "width" || key == "height") && v.is_number() && v.get<double>() <= 8192) Cap(v, 64);
    else if (key == "frameTime" && v.is_number() && v.get<double>() >= 1e-4 && v.get<double>() < 1.0 / 60) v = 1.0 / 60;
    else if (key == "steps" && v.is_array()) TrimSteps(v);
    Shorten(v);
  }
}

std::string OutputFolder() {
  static const std::string dir = (std::filesystem::temp_directory_path() / ("ricochet-fuzz-script-" + std::to_string(getpid()))).string();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream discard;
  static bool quiet = (std::cerr.rdbuf(discard.rdbuf()), automation::RegisterScriptSupport(), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto script = eng::ParseJson(text)) {
    Shorten(*script);
    text = script->dump(-1, ' ', false, json::error_handler_t::replace);
  }
  int code;
  {
    fuzzgame::Game game;
    std::ostringstream out;
    eng::automation::ScriptRunner runner(out);
    runner.SetOutputFolder(OutputFolder());
    code = runner.Run(text);
  }
  discard.str({});
  std::error_code ec;
  std::filesystem::remove_all(OutputFolder(), ec);  // the pictures a run wrote
  if (code != eng::automation::ScriptRunner::kRan && code != eng::automation::ScriptRunner::kExpectationFailed &&
      code != eng::automation::ScriptRunner::kBadScript)
    __builtin_trap();
  return 0;
}
