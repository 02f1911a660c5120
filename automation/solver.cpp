#include "automation/solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>


#include "content/levelfile.h"
#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "automation/bouncewatch.h"
#include "automation/forkpool.h"
#include "automation/levelwatch.h"
#include "automation/session.h"
#include "game/level/gamemanager.h"
#include "game/props/movingobstacle.h"
#include "game/props/rotateobject.h"
#include "game/weapons/bazooka.h"
#include "game/weapons/nadeweapon.h"
#include "game/weapons/thrownade.h"

namespace automation {

using eng::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;
// After the last shot, long enough for the controller's checks (up to 3 s)
// and for a slow topple to land.
constexpr int kSettleFrames = 300;
constexpr float kPreferredReach = 9;  // aim this far from the shoulder where the fire area allows
constexpr float kMinReach = 2.5f, kMaxReach = 13;
constexpr int kNoScore = 1000;
constexpr float kMaxPeriod = 6;   // seconds of motion searched for the moment of a shot
constexpr int kWaitSteps = 8;     // moments tried over one period
constexpr int kWaitReach = 45;    // frames probed either side of a shot's wait
// A win in plain sight at least this wide (degrees) is taken before a wider
// one that bounces in the top band: the guide's window for the first chapters.
constexpr float kFairInSight = 1.5f;

// ---- one play ----

struct Trial {
  bool won = false, lost = true;
  bool topBand = false;  // a bounce it needs is in the top band, beside the HUD's buttons
  int alive = kNoScore, stars = 0;
  int bodies = 0;  // live physics bodies at the end: fewer or more means something broke or came loose
  int64_t frames = 0;
  // Lower is better; a win beats a play that killed everyone but was not
  // yet decided.
  int Score() const { return won ? -1 : lost ? kNoScore : alive; }
};

std::string Encode(const Trial& t) {
  char b[96];
  std::snprintf(b, sizeof b, "%d %d %d %d %d %lld %d", t.won, t.lost, t.alive, t.stars, t.bodies, static_cast<long long>(t.frames),
                t.topBand);
  return b;
}

Trial Decode(const std::string& s) {
  Trial t;
  int won = 0, lost = 1, band = 0;
  long long frames = 0;
  if (std::sscanf(s.c_str(), "%d %d %d %d %d %lld %d", &won, &lost, &t.alive, &t.stars, &t.bodies, &frames, &band) == 7) {
    t.won = won, t.lost = lost, t.frames = frames, t.topBand = band;
  }
  return t;
}

Trial Play(GameMode mode, int level, const std::vector<ReplayShot>& shots) {
  Trial t;
  std::string error;
  if (!StartLevel(mode, level, error)) return t;
  // A win that bounces where the player cannot see it is no win to find;
  // one that bounces in the top band is taken only when no other wins.
  BounceWatch bounces;
  Outcome o = PlayShots(shots, kFrameTime, kSettleFrames, nullptr, -1, [&] { bounces.Frame(); });
  GameManager* gm = CurrentGameManager();
  t.won = o.won() && !bounces.FirstHidden();
  t.topBand = bounces.FirstInTopBand() != nullptr;
  t.lost = o.outcome == "lost";
  t.stars = o.stars;
  t.alive = gm ? static_cast<int>(gm->enemylist.size()) : kNoScore;
  t.frames = eng::Runtime::Get().frameIndex();
  for (eng::Component* c : eng::Runtime::Get().components()) t.bodies += c && c->IsAlive() && dynamic_cast<eng::Rigidbody2D*>(c);
  return t;
}

// ---- aims ----

// A direction from the shoulder and the distance along it where the press
// lands, with the weapon and the hold.
struct Aim {
  int weapon = 0;
  float angle = 0, reach = kPreferredReach, hold = kDefaultHoldFrames * kFrameTime;
  int wait = 0;   // frames before the press, for something moving
  int group = 0;  // aims of one group differ only in angle
  int step = 0;   // position along the group's angles
  ReplayShot shot;
};

Vector2 Round(Vector2 p) { return {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100}; }

// A wait in frames as a level file stores it: seconds to 0.01, which reads
// back as the same whole frames.
float WaitSeconds(int frames) { return std::round(frames * kFrameTime * 100) / 100; }

// One full cycle of what moves in the level, in frames: a shuttle there and
// back, a spin all round; the longest (at most 6 s), 0 when nothing moves.
int MotionPeriod() {
  float seconds = 0;
  for (auto* m : eng::FindObjectsOfType<MovingObstacle>()) {
    float path = 0;
    for (size_t i = 1; i < m->waysPoint.size(); ++i)
      if (m->waysPoint[i] && m->waysPoint[i - 1])
        path += (m->waysPoint[i]->position() - m->waysPoint[i - 1]->position()).magnitude();
    if (m->speed > 0 && path > 0) seconds = std::max(seconds, 2 * path / m->speed);
  }
  for (auto* r : eng::FindObjectsOfType<RotateObject>())
    if (std::abs(r->rotationSpeed) > 0) seconds = std::max(seconds, 360 / std::abs(r->rotationSpeed));
  return static_cast<int>(std::lround(std::min(seconds, kMaxPeriod) / kFrameTime));
}

// The level as the first shot sees it: where the shoulder is, where a press
// may land, which weapons have stock.
class Range {
 public:
  bool Open(GameMode mode, int level, std::string& error) {
    if (!StartLevel(mode, level, error)) return false;
    GameManager* gm = CurrentGameManager();
    for (int i = 0; i < 900 && gm && !gm->canShot; ++i) eng::Runtime::Get().Frame(kFrameTime);
    auto data = levelfile::Load(mode, level);
    eng::GameObject* player = eng::GameObject::FindWithTag("Player");
    eng::Transform* arm = player ? player->transform()->Find("ArmWithGun") : nullptr;
    if (!gm || !data || !arm) {
      error = "the level has no shooter to aim with";
      return false;
    }
    Vector2 p = arm->position();
    shoulder_ = p;
    lo_ = data->fireCenter - data->fireSize * 0.5f;
    hi_ = data->fireCenter + data->fireSize * 0.5f;
    budget_ = gm->maxNumberOfShoot;
    auto* bazooka = eng::FindObjectOfType<Bazooka>(true);
    bazooka_ = bazooka && bazooka->currentAmmo > 0;
    auto* thrower = eng::FindObjectOfType<ThrowNade>(true);
    // In grenade levels the level's own thrower is the first weapon.
    bool levelGrenades = eng::FindObjectOfType<NadeWeapon>(true) != nullptr;
    grenades_ = levelGrenades || (thrower && thrower->currentNadeNumber > 0);
    grenadeWeapon_ = levelGrenades ? 0 : 2;
    period_ = MotionPeriod();
    return true;
  }

  Vector2 shoulder() const { return shoulder_; }
  int budget() const { return budget_; }
  // Frames of one cycle of the level's motion; 0 when nothing moves.
  int period() const { return period_; }

  // The point for an aim, as stored (rounded to 0.01), where a press fires:
  // inside the fire area, under no button. The reach is kept when it can
  // be, else the nearest one that fits.
  std::optional<ReplayShot> ShotFor(const Aim& a) const {
    float r = a.angle * kPi / 180;
    Vector2 dir{std::cos(r), std::sin(r)};
    for (float d = 0; d <= kMaxReach; d += 0.5f)
      for (float reach : {a.reach - d, a.reach + d}) {
        if (reach < kMinReach || reach > kMaxReach) continue;
        Vector2 p = Round(shoulder_ + dir * reach);
        if (Fires(p)) {
          ReplayShot s;
          s.weapon = a.weapon;
          s.aim = p;
          s.hold = a.hold;
          s.wait = WaitSeconds(a.wait);
          return s;
        }
        if (d == 0) break;
      }
    return std::nullopt;
  }

  // First-pass aims: every weapon with stock, round the shoulder.
  std::vector<Aim> Coarse(float step) const {
    std::vector<Aim> out;
    auto sweep = [&](Aim base, float by) {
      int k = 0;
      for (float a = -180; a < 180 - 1e-3f; a += by, ++k) {
        base.angle = a;
        base.step = k;
        if (auto s = ShotFor(base)) {
          base.shot = *s;
          out.push_back(base);
        }
      }
    };
    int group = 0;
    // Where something moves, every aim at moments spread over its cycle.
    std::vector<int> waits = {0};
    for (int k = 1; period_ > 0 && k < kWaitSteps; ++k) waits.push_back(period_ * k / kWaitSteps);
    auto aim = [&group](int weapon, float reach, float hold, int wait) {
      Aim a;
      a.weapon = weapon, a.reach = reach, a.hold = hold, a.wait = wait, a.group = group++;
      return a;
    };
    const float tap = kDefaultHoldFrames * kFrameTime;
    for (int wait : waits) {
      sweep(aim(0, kPreferredReach, tap, wait), step);
      if (bazooka_) sweep(aim(1, kPreferredReach, tap, wait), step);
      // A throw's strength is the length of the aim line: the reach matters.
      if (grenades_)
        for (float reach : {7.6f, 8.6f, 9.6f, 10.5f})
          for (float hold : {tap, 1.0f}) sweep(aim(grenadeWeapon_, reach, hold, wait), step * 2);
    }
    return out;
  }

  // The aim turned by `degrees`, none when that leaves the fire area.
  std::optional<Aim> Turned(const Aim& a, float degrees) const {
    Aim t = a;
    t.angle = a.angle + degrees;
    auto s = ShotFor(t);
    if (!s) return std::nullopt;
    t.shot = *s;
    return t;
  }

  // The aim pressed `frames` later (never before it could be).
  Aim Later(const Aim& a, int frames) const {
    Aim t = a;
    t.wait = std::max(0, a.wait + frames);
    t.shot.wait = WaitSeconds(t.wait);
    return t;
  }

 private:
  bool Fires(Vector2 p) const {
    return p.x > lo_.x && p.x < hi_.x && p.y > lo_.y && p.y < hi_.y && ReadyToShoot(p);
  }

  Vector2 shoulder_, lo_, hi_;
  int budget_ = 0, period_ = 0;
  bool bazooka_ = false, grenades_ = false;
  int grenadeWeapon_ = 2;
};

Aim AimOf(const ReplayShot& s, Vector2 shoulder) {
  Aim a;
  Vector2 d = s.aim - shoulder;
  a.weapon = s.weapon;
  a.angle = std::atan2(d.y, d.x) * 180 / kPi;
  a.reach = d.magnitude();
  a.hold = s.hold;
  a.wait = WaitFrames(s);
  a.shot = s;
  return a;
}

using Sequence = std::vector<Aim>;

std::vector<ReplayShot> ShotsOf(const Sequence& seq) {
  std::vector<ReplayShot> out;
  for (auto& a : seq) out.push_back(a.shot);
  return out;
}

Sequence SequenceOf(const std::vector<ReplayShot>& shots, Vector2 shoulder) {
  Sequence seq;
  for (auto& s : shots) seq.push_back(AimOf(s, shoulder));
  return seq;
}

// ---- aim windows ----

struct Probe {
  int step = 0;  // turned step * kWindowStep degrees
  std::vector<ReplayShot> shots;
};

int ProbeSteps(float reach) { return static_cast<int>(std::ceil(reach / kWindowStep - 1e-3f)); }

// Shot `index` turned about the shoulder from its stored point, every
// kWindowStep as far as `reach` each way; turns that leave the fire area
// are left out (they lose).
std::vector<Probe> WindowProbes(const Range& range, const std::vector<ReplayShot>& shots, size_t index, float reach) {
  std::vector<Probe> out;
  Aim stored = AimOf(shots[index], range.shoulder());
  for (int n = ProbeSteps(reach), k = -n; k <= n; ++k) {
    auto t = k == 0 ? std::optional<Aim>(stored) : range.Turned(stored, k * kWindowStep);
    if (!t) continue;
    out.push_back({k, shots});
    out.back().shots[index] = t->shot;
  }
  return out;
}

AimWindow WindowOf(const std::vector<Probe>& probes, const std::vector<bool>& won, float reach) {
  std::map<int, bool> at;
  for (size_t i = 0; i < probes.size() && i < won.size(); ++i) at[probes[i].step] = won[i];
  AimWindow w;
  if (!at[0]) return w;
  int n = ProbeSteps(reach), lo = 0, hi = 0;
  while (lo > -n && at[lo - 1]) --lo;
  while (hi < n && at[hi + 1]) ++hi;
  w.lo = lo * kWindowStep;
  w.hi = hi * kWindowStep;
  w.capped = lo == -n || hi == n;
  return w;
}

// ---- the search ----

struct Scored {
  Sequence seq;
  Trial trial;
  int run = 1;  // neighbours in angle with the same result, itself included
};

class Search {
 public:
  Search(GameMode mode, int level, const SolveOptions& o, SolveReport& r, const std::function<void(double)>& progress)
      : mode_(mode), level_(level), o_(o), r_(r), progress_(progress) {}

  bool Open() {
    if (!range_.Open(mode_, level_, r_.error)) return false;
    r_.budget = range_.budget();
    return true;
  }

  // Plays every sequence (in parallel) and scores it.
  std::vector<Trial> Evaluate(const std::vector<Sequence>& seqs) {
    // Always in worker processes, even one: this process keeps the level
    // as the first shot sees it, for working out aims.
    std::vector<Trial> out;
    // This process's own job covers one worker; the others take what the
    // levels solved beside this one leave spare.
    int spare = TakeSpareJobs(std::min(o_.jobs, static_cast<int>(seqs.size())) - 1);
    RunInProcesses(
        seqs.size(), 1 + spare, [&](size_t i) { return Encode(Play(mode_, level_, ShotsOf(seqs[i]))); },
        [&](size_t, std::optional<std::string> answer) {
          out.push_back(answer ? Decode(*answer) : Trial{});
          r_.simulatedFrames += out.back().frames;
        });
    GiveJobs(spare);
    r_.simulations += static_cast<int64_t>(seqs.size());
    if (progress_) progress_(std::min(0.99, r_.simulations / 2000.0));
    return out;
  }

  // Shot by shot: every coarse aim after each carried sequence; refinement
  // round the best of them when none wins; the fewest shots that win.
  std::optional<Sequence> FindWin() {
    std::vector<Aim> coarse = range_.Coarse(o_.coarseStep);
    r_.firstShotAims = static_cast<int>(coarse.size());
    std::vector<Sequence> beam = {{}};
    int deepest = std::min(o_.maxShots, range_.budget());
    for (int depth = 1; depth <= deepest && !beam.empty(); ++depth) {
      std::vector<Scored> pool;
      for (auto& prefix : beam) Extend(prefix, coarse, pool);
      if (depth == 1) firstPass_ = pool;
      bool counts = depth >= o_.minShots;
      if (!counts || !AnyWin(pool)) Refine(pool);
      if (counts && AnyWin(pool))
        if (Sequence win = Widest(pool); !win.empty()) return win;
      beam = Carry(pool);
    }
    return std::nullopt;
  }

  // Each shot of the win is moved to the middle of its window (in order,
  // the later ones kept), then every window is measured on the result.
  Sequence Centre(Sequence win) {
    for (size_t i = 0; i < win.size(); ++i) {
      AimWindow w = Window(win, i);
      float mid = std::round((w.lo + w.hi) / 2 / kWindowStep) * kWindowStep;
      if (auto t = range_.Turned(AimOf(win[i].shot, range_.shoulder()), mid)) win[i] = *t;
      if (range_.period() > 0) {
        TimeWindow tw = Timing(win, i);
        win[i] = range_.Later(win[i], (tw.late - tw.early) / 2);
      }
    }
    return win;
  }

  void Report(const Sequence& win) {
    r_.solved = true;
    std::vector<Sequence> check = {win};
    Trial t = Evaluate(check)[0];
    r_.solved = t.won;
    r_.stars = t.stars;
    for (size_t i = 0; i < win.size(); ++i) {
      r_.best.push_back({win[i].shot, win[i].angle, Window(win, i), std::nullopt});
      if (range_.period() > 0) r_.best.back().timing = Timing(win, i);
    }
    FirstShotShare(win);
  }

  // The first-shot share of a given win, the first pass played afresh.
  void Share(const std::vector<ReplayShot>& win) { FirstShotShare(SequenceOf(win, range_.shoulder())); }

 private:
  void Extend(const Sequence& prefix, const std::vector<Aim>& aims, std::vector<Scored>& pool) {
    std::vector<Sequence> seqs;
    for (auto& a : aims) {
      seqs.push_back(prefix);
      seqs.back().push_back(a);
    }
    auto trials = Evaluate(seqs);
    for (size_t i = 0; i < seqs.size(); ++i) pool.push_back({seqs[i], trials[i]});
    Runs(pool);
  }

  static bool AnyWin(const std::vector<Scored>& pool) {
    return std::any_of(pool.begin(), pool.end(), [](const Scored& s) { return s.trial.won; });
  }

  // Run lengths: neighbours in angle (same prefix, same group) with the
  // same score.
  static void Runs(std::vector<Scored>& pool) {
    for (size_t i = 0; i < pool.size();) {
      size_t j = i + 1;
      auto same = [&](size_t a, size_t b) {
        const Aim &x = pool[a].seq.back(), &y = pool[b].seq.back();
        return x.group == y.group && y.step == x.step + 1 && pool[a].trial.Score() == pool[b].trial.Score() &&
               pool[a].seq.size() == pool[b].seq.size() &&
               std::equal(pool[a].seq.begin(), pool[a].seq.end() - 1, pool[b].seq.begin(),
                          [](const Aim& p, const Aim& q) {
                            return p.shot.aim == q.shot.aim && p.weapon == q.weapon && p.wait == q.wait;
                          });
      };
      while (j < pool.size() && same(j - 1, j)) ++j;
      for (size_t k = i; k < j; ++k) pool[k].run = static_cast<int>(j - i);
      i = j;
    }
  }

  // The middles of runs, best score first, longer runs first.
  static std::vector<size_t> RunMiddles(const std::vector<Scored>& pool) {
    std::vector<size_t> mids;
    for (size_t i = 0; i < pool.size(); i += std::max(1, pool[i].run)) mids.push_back(i + pool[i].run / 2);
    std::stable_sort(mids.begin(), mids.end(), [&](size_t a, size_t b) {
      if (pool[a].trial.Score() != pool[b].trial.Score()) return pool[a].trial.Score() < pool[b].trial.Score();
      return pool[a].run > pool[b].run;
    });
    return mids;
  }

  // Finer aims between the coarse ones round the best few.
  void Refine(std::vector<Scored>& pool) {
    auto mids = RunMiddles(pool);
    std::vector<Sequence> seqs;
    for (size_t k = 0; k < mids.size() && k < 8; ++k) {
      const Scored& s = pool[mids[k]];
      if (s.trial.Score() >= kNoScore) break;
      for (float f : {-0.5f, -0.25f, 0.25f, 0.5f})
        if (auto t = range_.Turned(s.seq.back(), f * o_.coarseStep)) {
          seqs.push_back(s.seq);
          seqs.back().back() = *t;
          seqs.back().back().step = -1000;  // a run of its own
        }
    }
    auto trials = Evaluate(seqs);
    for (size_t i = 0; i < seqs.size(); ++i) pool.push_back({seqs[i], trials[i]});
  }

  // The best partial sequences for the next shot: those that kill the most,
  // from the middle of their runs; when none killed anybody, those that
  // broke or loosened something (a rope, a crate).
  std::vector<Sequence> Carry(const std::vector<Scored>& pool) {
    const Trial& start = Start();
    auto open = [](const Trial& t) { return !t.won && !t.lost; };
    std::vector<Sequence> next;
    for (size_t i : RunMiddles(pool))
      if (static_cast<int>(next.size()) < o_.beam && open(pool[i].trial) && pool[i].trial.alive < start.alive)
        next.push_back(pool[i].seq);
    for (size_t i : RunMiddles(pool))
      if (next.empty() || static_cast<int>(next.size()) < o_.beam)
        if (open(pool[i].trial) && pool[i].trial.alive == start.alive && pool[i].trial.bodies != start.bodies)
          next.push_back(pool[i].seq);
    if (static_cast<int>(next.size()) > o_.beam) next.resize(o_.beam);
    return next;
  }

  // The level left alone, as the plays are scored.
  const Trial& Start() {
    if (!start_) {
      std::vector<Sequence> none = {{}};
      start_ = Evaluate(none)[0];
    }
    return *start_;
  }

  // The winning run middles with the widest measured window of the last shot.
  Sequence Widest(const std::vector<Scored>& pool) {
    auto mids = RunMiddles(pool);
    // The best-scored runs need not all be wins (a score may rank a run that
    // lost ahead of one that won): the three widest-scored winning runs,
    // those in plain sight and those bouncing in the top band each. One in
    // sight goes first unless it is narrower than a fair first chapter's.
    Sequence best[2];
    float width[2] = {-1, -1};
    int considered[2] = {0, 0};
    for (size_t k = 0; k < mids.size(); ++k) {
      const Scored& s = pool[mids[k]];
      int band = s.trial.topBand;
      if (!s.trial.won || considered[band] >= 3) continue;
      ++considered[band];
      AimWindow w = Window(s.seq, s.seq.size() - 1);
      if (w.hi - w.lo > width[band]) width[band] = w.hi - w.lo, best[band] = s.seq;
    }
    return width[0] >= kFairInSight || width[0] >= width[1] ? best[0] : best[1];
  }

  // The window of shot `i`, the others kept, probed from its stored point
  // as the level check probes it.
  AimWindow Window(const Sequence& seq, size_t i) {
    auto probes = WindowProbes(range_, ShotsOf(seq), i, o_.windowReach);
    std::vector<Sequence> seqs;
    for (auto& p : probes) seqs.push_back(SequenceOf(p.shots, range_.shoulder()));
    auto trials = Evaluate(seqs);
    std::vector<bool> won;
    for (auto& t : trials) won.push_back(t.won);
    return WindowOf(probes, won, o_.windowReach);
  }

  // How many frames earlier and later shot `i` still wins, the others kept.
  TimeWindow Timing(const Sequence& seq, size_t i) {
    const int wait = seq[i].wait;
    std::vector<Sequence> seqs;
    std::vector<int> at;
    for (int d = -std::min(wait, kWaitReach); d <= kWaitReach; ++d) {
      seqs.push_back(seq);
      seqs.back()[i] = range_.Later(seq[i], d);
      at.push_back(d);
    }
    auto trials = Evaluate(seqs);
    std::map<int, bool> won;
    for (size_t j = 0; j < trials.size(); ++j) won[at[j]] = trials[j].won;
    TimeWindow t;
    if (!won[0]) return t;
    while (won.count(-t.early - 1) && won[-t.early - 1]) ++t.early;
    while (won.count(t.late + 1) && won[t.late + 1]) ++t.late;
    t.capped = t.early == std::min(wait, kWaitReach) || t.late == kWaitReach;
    return t;
  }

  // Of the first-shot aims, the share that is a right first shot: one that
  // wins by itself, or one that the rest of the best win then finishes. When
  // the rest wins by itself too, only first shots that kill somebody count:
  // a miss before it is the rest winning, not a right first shot.
  void FirstShotShare(const Sequence& win) {
    std::vector<Aim> aims = range_.Coarse(o_.coarseStep);
    r_.firstShotAims = static_cast<int>(aims.size());
    if (aims.empty()) return;
    std::vector<Trial> alone;
    for (size_t i = 0; i < aims.size() && i < firstPass_.size(); ++i) alone.push_back(firstPass_[i].trial);
    if (alone.size() != aims.size()) {
      std::vector<Sequence> seqs;
      for (auto& a : aims) seqs.push_back({a});
      alone = Evaluate(seqs);
    }
    bool restWins = win.size() > 1 && Evaluate({Sequence(win.begin() + 1, win.end())})[0].won;
    const Trial& start = Start();
    int wins = 0;
    std::vector<Sequence> rest;
    for (size_t i = 0; i < aims.size(); ++i) {
      wins += alone[i].won;
      if (win.size() > 1 && !alone[i].won && !alone[i].lost && (!restWins || alone[i].alive < start.alive)) {
        rest.push_back(win);
        rest.back()[0] = aims[i];
      }
    }
    if (!rest.empty())
      for (auto& t : Evaluate(rest)) wins += t.won;
    r_.firstShotShare = static_cast<double>(wins) / r_.firstShotAims;
  }

  GameMode mode_;
  int level_;
  SolveOptions o_;
  SolveReport& r_;
  std::function<void(double)> progress_;
  Range range_;
  std::vector<Scored> firstPass_;
  std::optional<Trial> start_;
};

}  // namespace

float SolveReport::minWindow() const {
  float w = best.empty() ? 0 : best[0].window.held();
  for (auto& s : best) w = std::min(w, s.window.held());
  return w;
}

Stability CheckStability(GameMode mode, int level) {
  Stability s;
  std::string error;
  if (!StartLevel(mode, level, error)) {
    s.why = error;
    return s;
  }
  GameManager* gm = CurrentGameManager();
  size_t enemies = gm ? gm->enemylist.size() : 0;
  auto run = [](int frames) {
    for (int i = 0; i < frames; ++i) eng::Runtime::Get().Frame(kFrameTime);
  };
  run(60);
  // Bodies may be destroyed meanwhile (a spawner's, a broken crate's).
  std::vector<std::pair<eng::Ref<eng::Rigidbody2D>, Vector2>> at;
  for (eng::Component* c : eng::Runtime::Get().components())
    if (auto* rb = c && c->IsAlive() ? dynamic_cast<eng::Rigidbody2D*>(c) : nullptr) at.emplace_back(rb, rb->position());
  for (int second = 1; second < 5; ++second) {
    run(60);
    for (auto& [rb, p] : at)
      if (rb) s.maxMove = std::max(s.maxMove, (rb->position() - p).magnitude());
  }
  gm = CurrentGameManager();
  if (!gm || gm->hasWon || gm->hasLost) s.why = "the level was decided without a shot";
  else if (gm->enemylist.size() != enemies) s.why = "an enemy died without a shot";
  else if (s.maxMove > 0.05f) {
    char b[96];
    std::snprintf(b, sizeof b, "a body moved %.2f units after the first second", s.maxMove);
    s.why = b;
  }
  s.stable = s.why.empty();
  return s;
}

namespace {

SolveReport SolveOnce(GameMode mode, int level, const SolveOptions& options, const std::function<void(double)>& progress) {
  SolveReport r;
  r.mode = mode;
  r.level = level;
  Search search(mode, level, options, r, progress);
  if (search.Open())
    if (auto win = search.FindWin()) search.Report(search.Centre(*win));
  return r;
}

}  // namespace

SolveReport SolveLevel(GameMode mode, int level, const SolveOptions& options, const std::function<void(double)>& progress) {
  auto began = std::chrono::steady_clock::now();
  SolveReport r = SolveOnce(mode, level, options, progress);
  // A narrow best may be the coarse grid's luck: a grid four times finer,
  // as deep as the win found, may find a wider way.
  if (r.solved && r.minWindow() < options.fairWindow) {
    SolveOptions fine = options;
    fine.coarseStep /= 4;
    fine.maxShots = static_cast<int>(r.best.size());
    SolveReport f = SolveOnce(mode, level, fine, progress);
    f.simulations += r.simulations;
    f.simulatedFrames += r.simulatedFrames;
    if (f.solved && f.best.size() <= r.best.size() && f.minWindow() > r.minWindow()) r = f;
    else r.simulations = f.simulations, r.simulatedFrames = f.simulatedFrames;
  }
  // A win no player can hold is no solution: look one shot deeper for a
  // fair one (the budget may then need a shot more).
  if (r.solved && r.minWindow() < kMinWindow && static_cast<int>(r.best.size()) < std::min(options.maxShots, r.budget)) {
    SolveOptions deeper = options;
    deeper.minShots = static_cast<int>(r.best.size()) + 1;
    SolveReport d = SolveOnce(mode, level, deeper, progress);
    d.simulations += r.simulations;
    d.simulatedFrames += r.simulatedFrames;
    if (d.solved && d.minWindow() >= kMinWindow) {
      d.narrowerWin = static_cast<int>(r.best.size());
      r = d;
    } else {
      r.simulations = d.simulations, r.simulatedFrames = d.simulatedFrames;
    }
  }
  if (r.error.empty()) r.stability = CheckStability(mode, level);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return r;
}

AimWindow ShotWindow(GameMode mode, int level, const std::vector<ReplayShot>& shots, size_t index, float reach) {
  Range range;
  std::string error;
  if (index >= shots.size() || !range.Open(mode, level, error)) return {};
  auto probes = WindowProbes(range, shots, index, reach);
  std::vector<bool> won;
  for (auto& p : probes) won.push_back(Play(mode, level, p.shots).won);
  return WindowOf(probes, won, reach);
}

double FirstShotShare(GameMode mode, int level, const std::vector<ReplayShot>& win, const SolveOptions& options) {
  SolveReport r;
  Search search(mode, level, options, r, {});
  if (win.empty() || !search.Open()) return 0;
  search.Share(win);
  return r.firstShotShare;
}

std::optional<std::vector<ReplayShot>> TurnShot(GameMode mode, int level, const std::vector<ReplayShot>& shots,
                                                size_t index, float degrees) {
  Range range;
  std::string error;
  if (index >= shots.size() || !range.Open(mode, level, error)) return std::nullopt;
  auto turned = range.Turned(AimOf(shots[index], range.shoulder()), degrees);
  if (!turned) return std::nullopt;
  auto out = shots;
  out[index] = turned->shot;
  return out;
}

namespace {

// A number as a person writes it in a level file: at most 2 decimals.
std::string Number(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string n = b;
  while (n.back() == '0') n.pop_back();
  if (n.back() == '.') n.pop_back();
  return n == "-0" ? "0" : n;
}

std::string ShotText(const ReplayShot& s) {
  std::string point = "[" + Number(s.aim.x) + ", " + Number(s.aim.y) + "]";
  bool plain = s.weapon == 0 && s.frame < 0 && std::abs(s.hold - kDefaultHoldFrames * kFrameTime) < 1e-6f && s.wait <= 0;
  if (plain) return point;
  std::string wait = s.wait > 0 ? ", \"wait\": " + Number(s.wait) : "";
  return std::string("{\"weapon\": \"") + levelfile::WeaponName(s.weapon) + "\", \"aim\": " + point + ", \"hold\": " +
         Number(s.hold) + wait + "}";
}

}  // namespace

std::string WithSolution(const std::string& text, const std::vector<ReplayShot>& shots) {
  std::string list = "[";
  for (size_t i = 0; i < shots.size(); ++i) list += (i ? ", " : "") + ShotText(shots[i]);
  list += "]";
  size_t key = text.find("\"solution\"");
  if (key != std::string::npos) {
    size_t open = text.find('[', key);
    int depth = 0;
    for (size_t i = open; open != std::string::npos && i < text.size(); ++i) {
      depth += text[i] == '[' ? 1 : text[i] == ']' ? -1 : 0;
      if (depth == 0) return text.substr(0, open) + list + text.substr(i + 1);
    }
  }
  size_t end = text.rfind('}');
  if (end == std::string::npos) return text;
  size_t last = text.find_last_not_of(" \t\r\n", end - 1);
  return text.substr(0, last + 1) + ",\n  \"solution\": " + list + "\n" + text.substr(end);
}

}  // namespace automation
