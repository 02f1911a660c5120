/*
 * Runs the headless tools behind the command line: RunTool checks that one and only one is asked
 * for, sets up recording, hands over to that tool and returns its exit code. The start handler and
 * the script steps turn JSON into a started level, posted mouse input and stepped frames, and ask
 * LevelWatch whether a level is being played. Replays and level checks come back as results that
 * are printed and counted here. The recording path is shared state and has to stay set until the
 * unfinished replay is flushed.
 */
#include "automation/tools.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/levelfile.h"
#include "engine/core/jsontext.h"
#include "engine/automation/scriptrunner.h"
#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/prefs/playerprefs.h"
#include "automation/contactsheet.h"
#include "automation/forkpool.h"
#include "automation/levelwatch.h"
#include "automation/savejournal.h"
#include "automation/session.h"
#include "automation/solver.h"
#include "automation/solvetool.h"

namespace automation {

using nlohmann::json;
using eng::automation::ScriptRunner;

namespace {

// The test for finite values comes after the conversion, because a number such as 1e300 is valid
// JSON but too large for a float.
bool ParseAim(const json& j, eng::Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

bool StartFromScript(const json& start, ScriptRunner& runner, std::string& error) {
  if (!start.is_object() || !start.contains("mode")) {
    error = "start needs 'scene' or 'mode' and 'level'";
    return false;
  }
  auto mode = start["mode"].is_string() ? SaveKeys::ParseMode(start["mode"].get<std::string>()) : std::nullopt;
  if (!mode) {
    error = "'mode' must be Classic, Hostage, Nade or FriendlyFire";
    return false;
  }
  int level = 0;
  // Read without wrapping round; StartLevel says when the mode has no such level.
  if (!start.contains("level") || !eng::ReadWhole(start, "level", INT32_MIN, INT32_MAX, level, error)) {
    error = "'level' must be a level number";
    return false;
  }
  StartOptions o;
  o.frameTime = runner.frameSeconds();
  if (!eng::ReadWhole(start, "seed", INT32_MIN, INT32_MAX, o.seed, error)) return false;
  if (start.contains("tutorial")) {
    if (!start["tutorial"].is_boolean()) {
      error = "'tutorial' must be true (leave it up) or false";
      return false;
    }
    // The key says whether to leave the tutorial up, the option whether to close it, so the value
    // is turned round.
    o.dismissTutorial = !start["tutorial"].get<bool>();
  }
  for (auto [key, stock] : {std::pair{"rockets", &o.rockets}, std::pair{"grenades", &o.grenades}}) {
    // -1 lies outside the range of 0 to 9999, so it marks a key that was not given and the option
    // keeps its own default; a 0 in the script does set the stock to none.
    int32_t n = -1;
    if (!eng::ReadWhole(start, key, 0, 9999, n, error)) return false;
    if (n >= 0) *stock = n;
  }
  return StartLevel(*mode, level, error, o);
}

// Plays one shot as a player would: wait for the gun, pick the weapon, press, hold and release at
// the screen point of a world position. A malformed step returns false with error set; a gun that
// cannot fire is reported through FailRun instead.
bool ShootStep(const json& step, ScriptRunner& runner, std::string& error) {
  eng::Vector2 aim, screen;
  if (!step.contains("aim") || !ParseAim(step["aim"], aim)) {
    error = "needs 'aim': [x, y] in world units";
    return false;
  }
  // -1 leaves the weapon in hand as it is.
  int weapon = -1;
  if (step.contains("weapon")) {
    auto index = levelfile::WeaponIndex(step["weapon"]);
    if (!index) {
      error = kWeaponProblem;
      return false;
    }
    weapon = *index;
  }
  // Script times are in seconds, so the default, counted in frames, is converted here and back to
  // frames further down.
  float hold = kDefaultHoldFrames * runner.frameSeconds(), wait = 0;
  if (!eng::ReadNumber(step, "hold", 0, 60, hold, error) || !eng::ReadNumber(step, "wait", 0, 60, wait, error)) return false;
  // Fails a step without a camera before it spends a frame; the point itself is worked out again
  // after the wait for the gun.
  if (!WorldToScreen(aim, screen)) {
    error = "no main camera to aim with";
    return false;
  }
  bool whenReady = true;
  if (step.contains("whenReady")) {
    if (!step["whenReady"].is_boolean()) {
      error = "'whenReady' must be true or false";
      return false;
    }
    whenReady = step["whenReady"].get<bool>();
  }
  // Like a player, wait for the gun (a chapter intro or a panel may still
  // be up), at most kReadyWaitFrames. A gun that still cannot fire fails the
  // run: a script that goes on would check a level that was never shot.
  if (whenReady) {
    // Stops early when no level is being played any more, so a level that was left does not use up
    // all the frames.
    for (int i = 0; i < kReadyWaitFrames && LevelWatch::Get().inLevel() && !ReadyToShoot(aim); ++i) runner.StepFrames(1);
    if (std::string why = WhyCannotShoot(aim, weapon); !why.empty()) {
      runner.FailRun("the gun could not fire: " + why);
      // True, because FailRun has already taken the reason and error was not set.
      return true;
    }
  }
  // The frames stepped above may have moved the camera, and with it the screen point.
  if (!WorldToScreen(aim, screen)) {
    error = "no main camera to aim with";
    return false;
  }
  // The moment of a shot timed to something moving.
  runner.StepFrames(std::max(0, static_cast<int>(std::lround(wait / runner.frameSeconds()))));
  if (weapon >= 0) SelectWeapon(weapon);
  // To the nearest frame: 0.5 s at 1/60 s a frame is 30 frames.
  int frames = std::max(0, static_cast<int>(std::lround(hold / runner.frameSeconds())));
  eng::Input::PostMouseButton(0, true, screen);
  runner.StepFrames(frames);
  // Noted before the release is posted, so the watch has the aim by the time the frame below
  // handles the release.
  LevelWatch::Get().NoteAim(screen, aim, wait);
  eng::Input::PostMouseButton(0, false, screen);
  runner.StepFrames(1);
  return true;
}

bool WaitOutcomeStep(const json& step, ScriptRunner& runner, std::string& error) {
  double seconds = 20;
  if (!eng::ReadNumber(step, "seconds", 0, 3600, seconds, error)) return false;
  if (!LevelWatch::Get().inLevel()) {
    error = "no level is being played";
    return false;
  }
  // Rounded up so that part of a frame is not cut off: 1.01 s at 0.02 s a frame is 50.5, so 51
  // frames.
  RunUntilDecided(runner.frameSeconds(), static_cast<int64_t>(std::ceil(seconds / runner.frameSeconds())));
  return true;
}

std::string Describe(const Outcome& o) {
  std::ostringstream s;
  if (o.won()) s << "won with " << o.shots << " of " << o.maxShots << " shots, " << o.stars << (o.stars == 1 ? " star" : " stars");
  else s << o.outcome << " after " << o.shots << " of " << o.maxShots << " shots";
  s << ", " << o.frames << " frames";
  return s.str();
}

// Returns 2 when the replay cannot be read or played, 1 when it was played and differs from its
// recorded outcome, else 0. With nothing to compare, matchesRecording is empty and the code is 0;
// a changed level file is mentioned but does not count by itself.
int ReplayTool(const ToolOptions& o, std::ostream& out, std::ostream& err) {
  std::string error;
  auto replay = ReadReplayFile(o.replay, error);
  if (!replay) {
    err << "replay: " << error << "\n";
    return 2;
  }
  auto r = PlayReplay(*replay, error);
  if (!r) {
    err << "replay: " << error << "\n";
    return 2;
  }
  if (o.json) {
    json j = OutcomeToJson(r->outcome);
    j["mode"] = SaveKeys::ModeText(replay->mode);
    j["level"] = replay->level;
    j["levelChanged"] = r->levelChanged;
    j["matchesRecording"] = r->matchesRecording ? json(*r->matchesRecording) : json(nullptr);
    out << j.dump() << std::endl;
  } else {
    out << SaveKeys::ModeText(replay->mode) << " level " << replay->level << ": " << Describe(r->outcome)
        << "; physics " << r->outcome.physicsHash;
    // replay->recorded is read only on a mismatch, which counts on matchesRecording being set only
    // when the replay holds a recorded outcome.
    if (r->matchesRecording) out << (*r->matchesRecording ? " (as recorded)" : " (recorded: " + Describe(*replay->recorded) + ", physics " + replay->recorded->physicsHash + ")");
    if (r->levelChanged) out << " [the level file has changed since the recording]";
    out << std::endl;
  }
  return r->matchesRecording && !*r->matchesRecording ? 1 : 0;
}

void ProgressBar(size_t done, size_t total, const LevelCheck& c) {
  constexpr int kWidth = 30;
  // Multiplied before the whole-number division, which would otherwise give 0 until the end: 30 *
  // 7 / 40 is 5.
  int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
  std::fprintf(stderr, "\r[%s%s] %zu/%zu %s %d   ", std::string(filled, '#').c_str(),
               std::string(kWidth - filled, ' ').c_str(), done, total, SaveKeys::ModeText(c.mode), c.level);
  if (done == total) std::fputs("\n", stderr);
  std::fflush(stderr);
}

// Each stored solution's play as a picture sequence, DIR/<mode>-NNN-stored.png,
// from a new player's store as the check plays it.
void DrawStoredWins(const std::vector<LevelCheck>& checks, const std::string& dir, std::ostream& out, std::ostream& err) {
  int drawn = 0;
  for (const LevelCheck& c : checks) {
    if (!c.hasSolution || !c.error.empty()) continue;
    // Opened anew for each level, so that nothing the last play saved carries over into the next.
    eng::PlayerPrefs::OpenInMemory();
    std::string error;
    auto shots = StoredSolution(c.mode, c.level, error);
    char name[64];
    std::snprintf(name, sizeof name, "%s-%03d-stored.png", levelfile::ModeFolder(c.mode), c.level);
    std::string title = std::string(SaveKeys::ModeText(c.mode)) + " " + std::to_string(c.level) + ": the stored solution";
    if (shots && RenderPlaySequence(c.mode, c.level, *shots, title, (std::filesystem::path(dir) / name).string(), error)) ++drawn;
    else err << "verify-levels: " << SaveKeys::ModeText(c.mode) << " " << c.level << ": " << error << "\n";
  }
  out << drawn << " stored wins drawn under " << dir << std::endl;
}

// Has VerifyLevels check the chosen modes and prints a line for each check as it comes in, or one
// JSON object at the end. The code is 1 when a check failed; levels without a stored solution are
// counted apart and do not fail the run.
int VerifyTool(const ToolOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<GameMode> modes;
  if (o.verifyMode.empty() || o.verifyMode == "all") {
    modes = {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire};
  } else if (auto m = SaveKeys::ParseMode(o.verifyMode)) {
    modes = {*m};
  } else {
    err << "verify-levels: '" << o.verifyMode << "' is not a mode (Classic, Hostage, Nade, FriendlyFire or all)\n";
    return 2;
  }
  bool bar = &err == &std::cerr && isatty(STDERR_FILENO);
  bool lines = !o.json;
  int jobs = o.jobs > 0 ? o.jobs : AvailableCores();
  auto checks = VerifyLevels(modes, [&](size_t done, size_t total, const LevelCheck& c) {
    if (lines) {
      if (bar) std::fputs("\r\x1b[K", stderr);
      out << SaveKeys::ModeText(c.mode) << " " << c.level << ": ";
      if (!c.error.empty()) out << "FAILED: " << c.error;
      else if (!c.hasSolution) out << "no stored solution";
      else out << (c.passed() ? "" : "FAILED: ") << Describe(c.outcome);
      if (c.won() && !c.threeStars()) out << " - three stars out of reach: give it at least " << c.outcome.shots + 3 << " shots";
      if (!c.stable) out << " - unstable: " << c.unstable;
      if (!c.glitch.empty()) out << " - physics glitch: " << c.glitch;
      if (!c.hiddenBounce.empty()) out << " - out of sight: " << c.hiddenBounce;
      if (!c.topBandBounce.empty()) out << " - WARNING: " << c.topBandBounce;
      // narrowShot counts from 0 and is negative when there is no such shot; the printed number
      // counts from 1.
      if (c.narrowShot >= 0) {
        char held[96];
        std::snprintf(held, sizeof held, " - shot %d holds an aim window of %.1f\u00b0, below %.1f\u00b0", c.narrowShot + 1,
                      c.narrowWindow, kMinWindow);
        out << held;
      }
      // Rockets and grenades of the player's own stock cost no level shot.
      if (c.passed() && c.outcome.shots == 0 && c.solutionShots == 0) out << " - WARNING: won before any shot was fired";
      char secs[32];
      std::snprintf(secs, sizeof secs, "%.2f", c.seconds);
      out << " (" << secs << " s)" << std::endl;
    }
    if (bar) ProgressBar(done, total, c);
  }, jobs);
  int passed = 0, failed = 0, missing = 0;
  double seconds = 0, playedSeconds = 0;
  int64_t frames = 0;
  for (auto& c : checks) {
    // Each check lands in one count. A level with an error is failed even when it has no stored
    // solution.
    if (c.passed()) ++passed;
    else if (c.hasSolution || !c.error.empty()) ++failed;
    else ++missing;
    seconds += c.seconds;
    // Checks that simulated no frames stay out of this sum, or their time would pull the speed
    // down.
    if (c.simulatedFrames) playedSeconds += c.seconds;
    frames += c.simulatedFrames;
  }
  // Per process: each check's seconds are its own, whatever ran beside it.
  double fps = playedSeconds > 0 ? frames / playedSeconds : 0;
  // Simulated seconds per second of work: 6000 frames at 1/60 s each, say, would be 100 times real
  // time.
  double realTime = fps * kFrameTime;
  if (o.json) {
    json levels = json::array();
    for (auto& c : checks) {
      json l = {{"mode", SaveKeys::ModeText(c.mode)},
                {"level", c.level},
                {"physicsHash", c.outcome.physicsHash},
                {"hasSolution", c.hasSolution},
                {"won", c.outcome.won()},
                {"passed", c.passed()},
                {"outcome", c.outcome.outcome},
                {"shots", c.outcome.shots},
                {"maxShots", c.outcome.maxShots},
                {"stars", c.outcome.stars},
                {"frames", c.outcome.frames},
                {"seconds", c.seconds},
                {"fastestBody", c.fastestBody},
                {"fastestWhat", c.fastestWhat},
                {"farthestOutside", c.farthestOutside},
                {"bounces", BouncesToJson(c.bounces)}};
      if (!c.glitch.empty()) l["glitch"] = c.glitch;
      if (!c.hiddenBounce.empty()) l["hiddenBounce"] = c.hiddenBounce;
      if (!c.topBandBounce.empty()) l["topBandBounce"] = c.topBandBounce;
      if (!c.error.empty()) l["error"] = c.error;
      if (c.passed() && c.outcome.shots == 0) l["wonWithoutShot"] = true;
      // These keys are there only for a three-star win. narrowShot keeps its count from 0 here,
      // unlike in the printed line.
      if (c.threeStars()) {
        l["stable"] = c.stable;
        if (!c.stable) l["unstable"] = c.unstable;
        l["narrowShot"] = c.narrowShot >= 0 ? nlohmann::json(c.narrowShot) : nlohmann::json(nullptr);
        if (c.narrowShot >= 0) l["narrowWindow"] = c.narrowWindow;
      }
      levels.push_back(l);
    }
    out << json{{"levels", levels},
                {"passed", passed},
                {"failed", failed},
                {"withoutSolution", missing},
                {"seconds", seconds},
                {"simulatedFramesPerSecond", fps},
                {"timesRealTime", realTime}}
               .dump()
        << std::endl;
  } else {
    char tail[200];
    std::snprintf(tail, sizeof tail, "%.3f s per level, %.0f simulated frames per second (%.0fx real time per process)",
                  checks.empty() ? 0.0 : seconds / checks.size(), fps, realTime);
    out << checks.size() << " levels: " << passed << " won, " << failed << " failed, " << missing
        << " without a stored solution; " << tail << std::endl;
  }
  if (checks.empty()) err << "verify-levels: no level files found under " << "the game data folder" << "\n";
  // Under --json the count of drawn pictures goes to err, so that out holds one JSON object.
  // Pictures that fail do not change the exit code.
  if (!o.outDir.empty()) DrawStoredWins(checks, o.outDir, o.json ? err : out, err);
  return failed ? 1 : 0;
}

// An empty path means that nothing is being recorded. The recorder callback captures nothing and
// looks the path up here when a replay is written.
std::string& RecordPath() {
  static std::string path;
  return path;
}

}  // namespace

// Has to run before a script does, or the runner knows neither how to start a level nor the two
// steps.
void RegisterScriptSupport() {
  ScriptRunner::SetStartHandler(StartFromScript);
  ScriptRunner::RegisterStep("shoot", ShootStep);
  ScriptRunner::RegisterStep("waitOutcome", WaitOutcomeStep);
}

bool IsTool(const ToolOptions& o) { return !o.script.empty() || !o.checkJournal.empty() || !o.replay.empty() || o.verify || !o.solve.empty() || !o.contactSheet.empty() || !o.generate.empty(); }

void StartRecording(const std::string& path) {
  RecordPath() = path;
  LevelWatch::SetRecorder([](const Replay& r) {
    std::string error;
    if (WriteReplayFile(RecordPath(), r, error)) eng::Debug::Log("Replay written to " + RecordPath());
    else eng::Debug::LogError("Replay not written: " + error);
  });
  LevelWatch::Get();
}

// The order matters: the flush may write a last replay and needs both the recorder and the path,
// so these are cleared after it. A second call finds the path empty and does nothing.
void FinishRecording() {
  if (RecordPath().empty()) return;
  LevelWatch::Get().FlushUnfinished();
  LevelWatch::SetRecorder({});
  RecordPath().clear();
}

int RunTool(const ToolOptions& o, std::ostream& out, std::ostream& err) {
  // Each term is 0 or 1, so the sum is the number of tools asked for; none and two are both
  // refused.
  int picked = !o.script.empty() + !o.replay.empty() + o.verify + !o.solve.empty() + !o.contactSheet.empty() +
               !o.generate.empty() + !o.checkJournal.empty();
  if (picked != 1) {
    err << "choose one of --script, --replay, --verify-levels, --solve, --contact-sheet, --generate and --check-save-journal\n";
    return 2;
  }
  if (!o.saveJournal.empty() && o.script.empty()) {
    err << "--save-journal goes with --script\n";
    return 2;
  }
  if (!o.checkJournal.empty()) return CheckSaveJournal(o.checkJournal, out, err);
  if (!o.record.empty()) StartRecording(o.record);
  // Reports on standard output; the game's own chatter stays in the log.
  if (o.script.empty()) eng::Debug::SetEchoToStderr(false);
  int rc;
  if (!o.script.empty()) {
    RegisterScriptSupport();
    ScriptRunner runner(out);
    runner.SetOutputFolder(o.outDir);
    std::string error;
    // Started before the script runs, so that the saves it causes are in the journal from the
    // first one on.
    if (!o.saveJournal.empty() && !StartSaveJournal(o.saveJournal, error)) {
      err << error << "\n";
      return 2;
    }
    rc = runner.RunFile(o.script);
  } else if (!o.replay.empty()) {
    rc = ReplayTool(o, out, err);
  } else if (!o.solve.empty()) {
    rc = SolveTool(o, out, err);
  } else if (!o.contactSheet.empty()) {
    rc = ContactSheetTool(o, out, err);
  } else if (!o.generate.empty()) {
    rc = GenerateTool(o, out, err);
  } else {
    // With one tool picked and the journal check already returned above, --verify-levels is the
    // one left.
    rc = VerifyTool(o, out, err);
  }
  // The journal stays on to the end of the process: the save on quit counts too.
  FinishRecording();
  return rc;
}

}  // namespace automation
