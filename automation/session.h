#pragma once
// Headless play of one level: a clean start, shots played on the level's
// frame clock, and the outcome. Scripts, replays and the level verifier all
// start a level through StartLevel, so a replay recorded from any of them
// plays back to the same bits.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/bouncewatch.h"
#include "automation/replay.h"

namespace automation {

struct StartOptions {
  float frameTime = kFrameTime;
  int32_t seed = kReplaySeed;
  // Closes a first level's tutorial panel as its button would.
  bool dismissTutorial = true;
  // Rockets and grenades in stock as the level begins (the store's own
  // count when none).
  std::optional<int32_t> rockets, grenades;
};

// Drops the whole running game, selects the level as the menu would, loads
// the level scene and runs frames until the level has been set up (level
// frame 0). False with `error` when the level does not load.
bool StartLevel(GameMode mode, int level, std::string& error, const StartOptions& options = {});

// Plays `shots` from the current level frame on: a shot with a frame is
// released on that level frame (pressed `hold` earlier), one without is
// pressed once the gun may fire and the shot before it has had its time.
// Runs until the level is decided, or `settleFrames` after the last shot's
// bullets, rockets and grenades are gone.
struct PlayStats {
  int64_t simulatedFrames = 0;
  int shotsPlayed = 0;
};
// With `stopAtFrame` >= 0 it stops on that level frame instead (a recording
// that ended before the level was decided).
// `afterFrame` hears of every frame run (a picture taken along the play).
Outcome PlayShots(const std::vector<ReplayShot>& shots, float frameTime = kFrameTime, int settleFrames = 900,
                  PlayStats* stats = nullptr, int64_t stopAtFrame = -1, const std::function<void()>& afterFrame = {});

// Runs frames until the level is decided, at most `maxFrames`.
void RunUntilDecided(float frameTime, int64_t maxFrames);

// ---- replays ----

struct ReplayResult {
  Outcome outcome;
  bool levelChanged = false;  // the level file's hash differs from the replay's
  // Empty when the replay carries no recorded outcome; else whether the
  // outcome, shots, stars, frames and physics hash all match it.
  std::optional<bool> matchesRecording;
  PlayStats stats;
};
std::optional<ReplayResult> PlayReplay(const Replay& replay, std::string& error);

// ---- stored solutions ----

struct LevelCheck {
  GameMode mode = GameMode::Classic;
  int level = 0;
  bool hasSolution = false;
  int solutionShots = 0;
  std::string error;  // the file or the level did not load
  Outcome outcome;
  double seconds = 0;  // wall time of the check
  int64_t simulatedFrames = 0;
  // Won within the level's shots.
  bool won() const { return hasSolution && error.empty() && outcome.won() && outcome.shots <= outcome.maxShots; }
  // Checked once the solution wins with three stars: left alone, the level
  // keeps still (see CheckStability), and every shot holds an aim window of
  // at least kMinWindow (see ShotWindow).
  bool stable = true;
  std::string unstable;  // what moved or died
  int narrowShot = -1;   // the first shot (0-based) whose window is too narrow
  float narrowWindow = 0;  // its held window, degrees
  // Through the solution's play: the fastest body (bullets, rockets and
  // grenades aside), units a second, and how far any body got outside the
  // view, units; a glitch when either passes its limit.
  float fastestBody = 0, farthestOutside = 0;
  std::string fastestWhat;  // that body's name and when
  std::string glitch;       // what only a physics fault does, when it happened
  // Every bounce of the solution's bullets and where its rockets went off,
  // up to the last kill; a fault when one lies under the HUD, a warning
  // when one is in the top band (see BounceWatch).
  std::vector<Bounce> bounces;
  std::string hiddenBounce, topBandBounce;  // the first of each, described
  // Won with three stars: a player who finds the stored solution can earn
  // them all, so the budget leaves at least three shots over; and fair.
  bool threeStars() const { return won() && outcome.stars >= 3; }
  bool passed() const { return threeStars() && stable && narrowShot < 0 && glitch.empty() && hiddenBounce.empty(); }
};

// No push in the game throws a body this fast: blasts stop at 50 units a
// second, a bullet's hit on a limb reaches 400 for a moment (the physics
// step then holds a body to 2 units a step). At 0.02 s a step it would
// cross 20 units, most of the view, in one.
inline constexpr float kMaxBodySpeed = 1000;
// A body this far outside the view has gone through a wall or left the level.
inline constexpr float kMaxOutside = 2;

// The stored solution of a level file: its "solution" list, or none.
std::optional<std::vector<ReplayShot>> StoredSolution(GameMode mode, int level, std::string& error);

// Plays the stored solution of every level of `modes` found on disk;
// `progress` hears of each level in order as it is done. With `jobs` > 1 the
// levels are shared among that many worker processes; every check starts
// from the same state (an empty store, a fresh runtime), so the results are
// the same whatever the number of jobs.
std::vector<LevelCheck> VerifyLevels(const std::vector<GameMode>& modes,
                                     const std::function<void(size_t done, size_t total, const LevelCheck&)>& progress = {},
                                     int jobs = 1);

}  // namespace automation
