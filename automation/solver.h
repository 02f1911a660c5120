#pragma once
// The level solver: searches the player's shots in the deterministic
// headless game for a win with the fewest shots, and measures how fair and
// how hard the level is (the share of first-shot aims that win, the aim
// window of each shot, whether the level keeps still when left alone).
// Aims are directions from the shooter's shoulder; each is fired at a point
// of the fire area along that direction, rounded as a level file stores it.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/replay.h"

namespace automation {

struct SolveOptions {
  int jobs = 1;
  float coarseStep = 2;    // degrees between first-pass aims
  int beam = 3;            // partial sequences carried to the next shot
  int maxShots = 4;        // deepest search, within the level's budget
  float windowReach = 4;  // degrees probed each side of a shot
  // A best win with a narrower shot than this is looked for again on a
  // grid four times finer.
  float fairWindow = 1.5f;
  // A best win with a shot narrower than kMinWindow is unfair: a win one
  // shot longer is looked for.
  int minShots = 1;  // wins with fewer shots do not count
};

// Left alone for 5 s, nothing dies and nothing moves more than 0.05 units
// after the first second.
struct Stability {
  bool stable = false;
  float maxMove = 0;  // the largest movement after the first second
  std::string why;    // what went wrong, when not stable
};
Stability CheckStability(GameMode mode, int level);

// Degrees between the probes of an aim window.
inline constexpr float kWindowStep = 0.1f;
// The narrowest aim window a shot may have: one a player can hold.
inline constexpr float kMinWindow = 0.5f;

// How far a shot may turn about the shoulder and still win, the other shots
// kept: the winning turns in a row either side of the stored aim point, in
// kWindowStep steps.
struct AimWindow {
  float lo = 0, hi = 0;  // lo <= 0 <= hi; both 0 when the shot itself loses
  bool capped = false;   // won as far as the probes reached
  // The window of a player who aims at the stored point: twice the nearer
  // edge. What fairness is judged on.
  float held() const { return std::max(0.0f, 2 * std::min(-lo, hi)); }
};

// The aim window of shot `index` of `shots` (a stored solution), probed as
// far as `reach` degrees each way and played here, one probe after another.
// The solver measures its wins with the same probes and plays, and the
// level check asks for kMinWindow / 2 each way, so the two judge a shot
// alike.
AimWindow ShotWindow(GameMode mode, int level, const std::vector<ReplayShot>& shots, size_t index, float reach);

// How many frames earlier or later than its wait a shot may be pressed and
// still win, the other shots kept: the window in time of a shot timed to
// something moving.
struct TimeWindow {
  int early = 0, late = 0;  // frames either side, in a row; both 0 when it loses
  // Won as far as the probes reached (45 frames), or even with no wait.
  bool capped = false;
  int frames() const { return early + late + 1; }
};

struct SolvedShot {
  ReplayShot shot;  // its `wait` is the moment searched for, where something moves
  float angle = 0;  // degrees from the shoulder, counter-clockwise from +x
  AimWindow window;
  std::optional<TimeWindow> timing;  // measured where something moves
};

struct SolveReport {
  GameMode mode = GameMode::Classic;
  int level = 0;
  std::string error;  // the level did not load
  int budget = 0;     // the level's shots
  bool solved = false;
  std::vector<SolvedShot> best;  // the fewest-shot win found
  int stars = 0;                 // what the best win earns
  int narrowerWin = 0;           // shots of a shorter win too narrow to hold, when one was set aside
  double firstShotShare = 0;     // first-shot aims that win alone, or help and are won by the rest of the best
  int firstShotAims = 0;         // how many fireable first-shot aims were tried
  Stability stability;
  double seconds = 0;
  int64_t simulations = 0;       // level plays run
  int64_t simulatedFrames = 0;
  float minWindow() const;  // the narrowest held window of the best win
  bool threeStars() const { return solved && stars >= 3; }
  // What the level check asks of a stored solution: three stars, a level
  // that keeps still, every shot's window at least kMinWindow.
  bool passes() const { return threeStars() && stability.stable && minWindow() >= kMinWindow; }
};

// `progress(done, total)` hears of each batch of plays as it ends.
SolveReport SolveLevel(GameMode mode, int level, const SolveOptions& options,
                       const std::function<void(double fraction)>& progress = {});

// The share of first-shot aims (the solver's coarse sweep) that are a right
// first shot for `win`: each wins alone, or kills or moves something and the
// rest of `win` then wins.
double FirstShotShare(GameMode mode, int level, const std::vector<ReplayShot>& win, const SolveOptions& options);

// The stored solution with shot `index` turned by `degrees` about the
// shoulder (at the same distance): none when that aim leaves the fire area.
std::optional<std::vector<ReplayShot>> TurnShot(GameMode mode, int level, const std::vector<ReplayShot>& shots,
                                                size_t index, float degrees);

// Replaces (or adds) the "solution" of a level file's text, keeping the
// rest of the text as it is.
std::string WithSolution(const std::string& fileText, const std::vector<ReplayShot>& shots);

}  // namespace automation
