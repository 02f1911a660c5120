/*
 * Starts a level in a freshly reset runtime, feeds it shots as mouse presses and releases timed on
 * the level frame clock, and reads the result from LevelWatch. StartLevel has to succeed before
 * PlayShots, which carries on from the current level frame; PlayReplay and CheckLevel both keep
 * that order. CheckLevel also samples bodies and bounces after each frame, and tests fairness once
 * the solution has won three stars. VerifyLevels runs the checks in this process or in workers
 * that answer in JSON text. Runtime, input, random sequence and store are shared by the whole
 * process, so two plays cannot overlap in it.
 */
#include "automation/session.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "content/levelfile.h"
#include "engine/core/debug.h"
#include "engine/core/jsontext.h"
#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/prefs/playerprefs.h"
#include "automation/forkpool.h"
#include "automation/levelwatch.h"
#include "automation/solver.h"
#include "game/level/gamemanager.h"
#include "game/menu/chapterpanelmanager.h"
#include "game/weapons/bullet.h"
#include "game/weapons/nade.h"
#include "game/weapons/rocket.h"
#include "game/weapons/inputmanager.h"

namespace automation {

namespace {

constexpr int kLevelScene = 1;
// Bounds two separate waits in StartLevel, the level's setup and the end of the chapter intro: 600
// frames are 10 seconds of game time at 1/60 s.
constexpr int kMaxLoadFrames = 600;

// Rounds to the nearest frame, so a hold of 0.1 s at 1/60 s gives 6. A negative hold counts as 0,
// which puts press and release before the same frame.
int HoldFrames(const ReplayShot& s, float frameTime) {
  return std::max(0, static_cast<int>(std::lround(s.hold / frameTime)));
}

bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }

// Asked every frame while a shot waits, of every component: each concrete
// type is compared with the projectile types once, not three times a frame.
bool IsProjectile(const eng::Component& c) {
  // Keyed by the address of the type's type_info. If one type had two such objects it would just
  // get two entries, since the comparison below uses the value and not the address.
  thread_local std::unordered_map<const std::type_info*, bool> known;
  const std::type_info& t = typeid(c);
  auto [it, fresh] = known.try_emplace(&t, false);
  // typeid gives the exact dynamic type, so a class derived from Bullet, Rocket or Nade would not
  // count here and needs adding by name.
  if (fresh) it->second = t == typeid(Bullet) || t == typeid(Rocket) || t == typeid(Nade);
  return it->second;
}

// Bullets, rockets and grenades still on their way.
bool AnyBulletFlying() {
  for (eng::Component* c : eng::Runtime::Get().components()) {
    // The list may hold empty slots and dead components, and a projectile on an inactive object
    // does not count as flying.
    if (!c || !c->IsAlive() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) continue;
    if (IsProjectile(*c)) return true;
  }
  return false;
}

bool ChapterIntroShowing() {
  // With no intro object or no panel the answer is false, so the wait in StartLevel ends at once.
  auto* intro = eng::FindObjectOfType<ChapterPanelManager>();
  return intro && intro->panel && intro->panel->activeInHierarchy();
}

}  // namespace

// Levels count from 1. On failure `error` is set, but once the range check has passed the old game
// is already gone: there is nothing to go back to.
bool StartLevel(GameMode mode, int level, std::string& error, const StartOptions& o) {
  if (level < 1 || level > SaveKeys::LevelCount(mode)) {
    error = eng::Concat(SaveKeys::ModeText(mode), " has no level ", level);
    return false;
  }
  // Everything from scratch: objects, routines, clocks, the physics step
  // phase, input and the random sequence, so the same start gives the same
  // bits whatever ran before it.
  eng::Runtime::Get().Reset();
  eng::Input::Reset();
  InputManager::ResetSnapshot();
  eng::Random::Seed(o.seed);
  LevelWatch& watch = LevelWatch::Get();
  // The selection and the stock go into the store before the scene loads, so that they are in
  // place when the level sets itself up.
  SaveKeys::WriteSelection(mode, level);
  if (o.rockets) eng::PlayerPrefs::SetInt(SaveKeys::kBazookaCurrentAmmo, *o.rockets);
  if (o.grenades) eng::PlayerPrefs::SetInt(SaveKeys::kCurrentNadeNumber, *o.grenades);
  eng::SceneManager::LoadSceneNow(kLevelScene);
  // Stops at the first frame on which the watch reports the level, so a normal load does not use
  // up the limit.
  for (int i = 0; i < kMaxLoadFrames && !watch.inLevel(); ++i) eng::Runtime::Get().Frame(o.frameTime);
  GameManager* gm = CurrentGameManager();
  if (!watch.inLevel() || !gm) {
    error = eng::Concat(SaveKeys::ModeText(mode), " level ", level, " did not load (see the log)");
    return false;
  }
  if (o.dismissTutorial && (Shown(gm->tutorialPanel) || Shown(gm->tutorialHostagePanel) ||
                            Shown(gm->tutorialNadePanel) || Shown(gm->tutorialFFPanel))) {
    // A player closes the tutorial once the chapter intro has gone (the
    // intro's end keeps the gun off while the tutorial is up).
    for (int i = 0; i < kMaxLoadFrames && ChapterIntroShowing(); ++i) eng::Runtime::Get().Frame(o.frameTime);
    // Looked up again because the frames run for the intro may have replaced or removed the
    // manager found above.
    if ((gm = CurrentGameManager())) gm->TurnOffInstructionPanel();
  }
  return true;
}

// Posts no input of its own. It also ends when the level is left, and a `maxFrames` of 0 or less
// runs nothing.
void RunUntilDecided(float frameTime, int64_t maxFrames) {
  LevelWatch& watch = LevelWatch::Get();
  for (int64_t i = 0; i < maxFrames && watch.inLevel() && !watch.outcome(); ++i) eng::Runtime::Get().Frame(frameTime);
}

// Each turn of the loop posts the input due for the coming level frame, runs that frame, then
// tests whether the play has settled. One shot is handled at a time: `pressed` spans press to
// release, and `next` moves on at the release.
Outcome PlayShots(const std::vector<ReplayShot>& shots, float frameTime, int settleFrames, PlayStats* stats,
                  int64_t stopAtFrame, const std::function<void()>& afterFrame) {
  LevelWatch& watch = LevelWatch::Get();
  size_t next = 0;
  bool pressed = false;
  // -1 means "not yet" in all three. `bulletsGone` is the frame on which the last released shot's
  // projectiles were found gone, or given up on; both the next unframed shot and the settling
  // count from it.
  int64_t releaseAt = -1, lastRelease = -1, bulletsGone = -1;
  eng::Vector2 screen;
  PlayStats local;
  PlayStats& st = stats ? *stats : local;
  // Far more than any level needs; guards against a shot that never gets
  // its moment (the gun never allowed again).
  const int64_t frameCap = 20000 + static_cast<int64_t>(shots.size()) * 2000;
  // Three shots give a cap of 20000 + 3 * 2000 = 26000. It counts frames run rather than level
  // frames, so the loop ends even if the level clock stands still.
  for (int64_t guard = 0; guard < frameCap; ++guard) {
    if (!watch.inLevel() || watch.outcome()) break;
    // Waits for the last shot's release even if that lies past `stopAtFrame`, so no button is left
    // down and no shot is dropped.
    if (stopAtFrame >= 0 && next == shots.size() && !pressed && watch.levelFrame() >= stopAtFrame) break;
    int64_t f = watch.levelFrame() + 1;  // the frame about to run
    // A release posted before frame 5 is first looked at when f is 7, after frames 5 and 6 have
    // run with it; looking sooner could find no projectile because none had appeared yet. From f =
    // 247 the shot is treated as gone even if something still flies.
    if (!pressed && lastRelease >= 0 && bulletsGone < 0 && f >= lastRelease + 2 &&
        (!AnyBulletFlying() || f >= lastRelease + 2 + kBulletWaitFrames))
      bulletsGone = f;
    if (!pressed && next < shots.size()) {
      const ReplayShot& s = shots[next];
      int hold = HoldFrames(s, frameTime);
      bool due;
      if (s.frame >= 0) {
        // A shot with frame 95 and a hold of 6 frames is due from frame 89. If play only gets to
        // it later it is still due, and is pressed at once.
        due = f >= s.frame - hold;
      } else {
        // A shot that never gets its moment (its aim outside the fireable
        // area, under a button) is fired anyway after a while, and wasted.
        int64_t earliest = lastRelease < 0 ? kFirstShotFrame : bulletsGone < 0 ? INT64_MAX : bulletsGone + kAfterBulletsFrames;
        // INT64_MAX stands for "projectiles still flying", and adding the wait to it would
        // overflow. For the same reason the test below compares f with `earliest` before it adds
        // kReadyWaitFrames.
        if (earliest != INT64_MAX) earliest += WaitFrames(s, frameTime);
        // Example without waits: the first shot is pressed at frame 2 and released at 5. If its
        // bullets are gone at 7, the second is due from 7 + 30 = 37 once the gun is ready, and
        // from 1237 in any case.
        due = f >= earliest && (ReadyToShoot(s.aim) || f >= earliest + kReadyWaitFrames);
      }
      if (due) {
        SelectWeapon(s.weapon);
        // An aim that cannot be turned into a screen point ends the whole play here, and the
        // remaining shots are not fired.
        if (!WorldToScreen(s.aim, screen)) break;
        eng::Input::PostMouseButton(0, true, screen);
        watch.NoteAim(screen, s.aim, s.wait);
        pressed = true;
        // On time, 89 + 6 gives the recorded 95. Pressed late at 93, the shot keeps its full hold
        // and is released at 99; the recorded frame is the earliest release.
        releaseAt = std::max(f + hold, s.frame);
      }
    }
    // Tested after the press in the same turn, so a shot with a hold of 0 is pressed and released
    // before one frame.
    if (pressed && f >= releaseAt) {
      eng::Input::PostMouseButton(0, false, screen);
      pressed = false;
      lastRelease = f;
      // Forgets the earlier shot's projectiles, so that the next shot and the settling wait for
      // this one's.
      bulletsGone = -1;
      ++next;
      ++st.shotsPlayed;
    }
    eng::Runtime::Get().Frame(frameTime);
    ++st.simulatedFrames;
    if (afterFrame) afterFrame();
    // The settling starts once the last shot's bullets, rockets or grenades
    // are gone: a grenade's fuse may outlast it.
    int64_t settlingFrom = shots.empty() ? -1 : bulletsGone;
    // Does not apply when `stopAtFrame` is set. With no shots at all the count starts from -1, so
    // 900 settle frames end the play at level frame 899.
    if (stopAtFrame < 0 && next == shots.size() && !pressed && (shots.empty() || bulletsGone >= 0) &&
        watch.levelFrame() >= settlingFrom + settleFrames)
      break;
  }
  // A play that was cut short, settled or hit the cap has no decided outcome, so the watch's
  // current reading is returned instead.
  return watch.outcome() ? *watch.outcome() : watch.Current();
}

// Returns nothing only when the level does not start. A changed level file or a different ending
// still gives a result, with the flags telling the caller.
std::optional<ReplayResult> PlayReplay(const Replay& replay, std::string& error) {
  StartOptions o;
  o.frameTime = replay.frameTime;
  o.seed = replay.seed;
  o.rockets = replay.rockets;
  o.grenades = replay.grenades;
  if (!StartLevel(replay.mode, replay.level, error, o)) return std::nullopt;
  ReplayResult r;
  std::string hash = LevelFileHash(replay.mode, replay.level);
  // A replay without a hash skips the test. A level file that cannot be read hashes to an empty
  // string, so it counts as changed.
  r.levelChanged = !replay.levelHash.empty() && hash != replay.levelHash;
  if (r.levelChanged)
    eng::Debug::LogWarning("The replay was recorded on another version of " + replay.levelFile + "; it may end differently");
  // An undecided recording was stopped at some frame, so the replay stops there too; settling for
  // 900 frames would give other frame counts and hashes to compare.
  bool cut = replay.recorded && replay.recorded->outcome == "undecided";
  r.outcome = PlayShots(replay.shots, replay.frameTime, 900, &r.stats, cut ? replay.recorded->frames : -1);
  if (replay.recorded) {
    const Outcome& w = *replay.recorded;
    r.matchesRecording = w.outcome == r.outcome.outcome && w.shots == r.outcome.shots && w.stars == r.outcome.stars &&
                         w.frames == r.outcome.frames && w.physicsHash == r.outcome.physicsHash;
  }
  return r;
}

// An empty list means the file has no solution, which is not an error. No value means the file or
// one of its shots could not be read, and `error` says why.
std::optional<std::vector<ReplayShot>> StoredSolution(GameMode mode, int level, std::string& error) {
  auto text = eng::Resources::LoadText(levelfile::ResourcePath(mode, level));
  if (!text) {
    error = "cannot read " + levelfile::ResourcePath(mode, level) + ".json";
    return std::nullopt;
  }
  // This text remains for a file that parses but holds, say, a list at its top level.
  std::string why = "not a JSON object";
  auto parsed = eng::ParseJson(*text, &why);
  if (!parsed || !parsed->is_object()) {
    error = levelfile::ResourcePath(mode, level) + ".json: " + why;
    return std::nullopt;
  }
  nlohmann::json& j = *parsed;
  std::vector<ReplayShot> shots;
  if (!j.contains("solution")) return shots;
  if (!j["solution"].is_array()) {
    error = "solution: must be a list of shots";
    return std::nullopt;
  }
  for (size_t i = 0; i < j["solution"].size(); ++i) {
    ReplayShot s;
    std::string why;
    if (!ShotFromJson(j["solution"][i], s, why)) {
      error = "solution[" + std::to_string(i) + "]: " + why;
      return std::nullopt;
    }
    shots.push_back(s);
  }
  return shots;
}

namespace {

// Stable when left alone, and every shot of the solution holds an aim
// window of at least kMinWindow, measured as the solver measures it.
void CheckFairness(const std::vector<ReplayShot>& solution, LevelCheck& c) {
  Stability s = CheckStability(c.mode, c.level);
  c.stable = s.stable;
  c.unstable = s.why;
  // Ends at the first narrow shot, since one is enough to fail the level and each window has to be
  // measured.
  for (size_t i = 0; i < solution.size() && c.narrowShot < 0; ++i) {
    AimWindow w = ShotWindow(c.mode, c.level, solution, i, kMinWindow / 2);
    if (w.held() < kMinWindow) {
      c.narrowShot = static_cast<int>(i);
      c.narrowWindow = w.held();
    }
  }
}

// Watches every body through a play for what only a physics fault does: a
// body far faster than any blast or bullet throws one, or one well outside
// the view (through an outer wall, or flung out of sight).
class GlitchWatch {
 public:
  // Reads the view once, so it must be built after StartLevel has loaded the scene and its camera.
  // Without a main camera the bounds stay at a billion units either way, and no body in a normal
  // range counts as outside.
  GlitchWatch() {
    if (eng::Camera* cam = eng::Camera::main()) {
      eng::Vector3 a = cam->ScreenToWorldPoint({0, 0, 0});
      eng::Vector3 b = cam->ScreenToWorldPoint({static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()), 0});
      lo_ = {std::min(a.x, b.x), std::min(a.y, b.y)};
      hi_ = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
  }

  void Frame() {
    for (eng::Component* c : eng::Runtime::Get().components()) {
      auto* rb = c && c->IsAlive() ? eng::ComponentCast<eng::Rigidbody2D>(c) : nullptr;
      // Projectiles are left out because they are meant to be fast and would hide the speed of the
      // bodies they hit.
      if (!rb || rb->bodyType() != eng::RigidbodyType2D::Dynamic || Projectile(rb->gameObject())) continue;
      // Only a strictly higher speed replaces the record, so the name and frame kept are those of
      // the first time the top speed was reached.
      if (float v = rb->velocity().magnitude(); v > speed_) {
        speed_ = v;
        fastest_ = rb->gameObject()->name() + " at level frame " + std::to_string(LevelWatch::Get().levelFrame());
      }
      eng::Vector2 p = rb->position();
      // The largest overshoot past any one edge, not the diagonal distance. With the right edge at
      // 10, a body at x = 12.5 is 2.5 out, more than kMaxOutside; a body inside gives 0.
      float out = std::max({lo_.x - p.x, p.x - hi_.x, lo_.y - p.y, p.y - hi_.y, 0.0f});
      outside_ = std::max(outside_, out);
    }
  }

  float fastest() const { return speed_; }
  const std::string& fastestBody() const { return fastest_; }
  float farthestOutside() const { return outside_; }

 private:
  static bool Projectile(eng::GameObject* go) {
    return go && (go->GetComponent<Bullet>() || go->GetComponent<Rocket>() || go->GetComponent<Nade>());
  }

  eng::Vector2 lo_{-1e9f, -1e9f}, hi_{1e9f, 1e9f};
  float speed_ = 0, outside_ = 0;
  std::string fastest_;
};

std::string GlitchOf(const LevelCheck& c) {
  // Stays empty when both values are within their limits, which passed() reads as no glitch. A
  // body over both limits is reported for its speed alone, and a very long name is cut to fit.
  char b[200] = "";
  if (c.fastestBody > kMaxBodySpeed)
    std::snprintf(b, sizeof b, "a body went %.0f units a second (%s), faster than anything the game throws", c.fastestBody,
                  c.fastestWhat.c_str());
  else if (c.farthestOutside > kMaxOutside)
    std::snprintf(b, sizeof b, "a body got %.1f units outside the view: through a wall or out of the level", c.farthestOutside);
  return b;
}

LevelCheck CheckLevel(GameMode mode, int level) {
  LevelCheck c;
  c.mode = mode;
  c.level = level;
  auto began = std::chrono::steady_clock::now();
  // The counter runs on through the resets in StartLevel, so the difference covers each play of
  // this check.
  const int64_t framesBefore = eng::Runtime::framesRun();
  // Every check starts from a new player's empty store, so no check depends
  // on saved progress or on which levels were checked before it.
  eng::PlayerPrefs::OpenInMemory();
  auto solution = StoredSolution(mode, level, c.error);
  // A level that does not load is a fault whether or not it has a solution.
  if (solution) {
    auto text = eng::Resources::LoadText(levelfile::ResourcePath(mode, level));
    std::string why;
    // The full parse also reaches levels with no stored solution, whose faults would otherwise go
    // unreported as nothing plays them.
    if (text && !levelfile::Parse(*text, levelfile::ResourcePath(mode, level) + ".json", &why)) c.error = why;
  }
  if (solution && !solution->empty() && c.error.empty()) {
    c.hasSolution = true;
    c.solutionShots = static_cast<int>(solution->size());
    if (StartLevel(mode, level, c.error)) {
      // Both watches are made once the level is up and are fed after each frame of the play, so
      // frames run while loading are not judged.
      GlitchWatch glitches;
      BounceWatch bounces;
      c.outcome = PlayShots(*solution, kFrameTime, 900, nullptr, -1, [&] {
        glitches.Frame();
        bounces.Frame();
      });
      c.bounces = bounces.bounces();
      c.hiddenBounce = bounces.DescribeHidden();
      c.topBandBounce = bounces.DescribeTopBand();
      c.fastestBody = glitches.fastest();
      c.fastestWhat = glitches.fastestBody();
      c.farthestOutside = glitches.farthestOutside();
      c.glitch = GlitchOf(c);
      // Short of three stars the fairness fields keep their defaults, stable and no narrow shot;
      // that does not let the level pass, because passed() asks for three stars first.
      if (c.threeStars()) CheckFairness(*solution, c);
    }
  }
  // Everything simulated for the check: loading, the solution and the
  // fairness replays.
  c.simulatedFrames = eng::Runtime::framesRun() - framesBefore;
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return c;
}

// A check travels from a worker process to the verifier as JSON.
std::string CheckToText(const LevelCheck& c) {
  // Mode and level are not sent, as the receiver knows them from the job's index. A field added to
  // LevelCheck must be added here and in CheckFromText, or it is lost when `jobs` is above 1.
  return nlohmann::json{{"hasSolution", c.hasSolution},
                        {"solutionShots", c.solutionShots},
                        {"error", c.error},
                        {"outcome", OutcomeToJson(c.outcome)},
                        {"seconds", c.seconds},
                        {"simulatedFrames", c.simulatedFrames},
                        {"stable", c.stable},
                        {"unstable", c.unstable},
                        {"narrowShot", c.narrowShot},
                        {"narrowWindow", c.narrowWindow},
                        {"fastestBody", c.fastestBody},
                        {"fastestWhat", c.fastestWhat},
                        {"farthestOutside", c.farthestOutside},
                        {"glitch", c.glitch},
                        {"bounces", BouncesToJson(c.bounces)},
                        {"hiddenBounce", c.hiddenBounce},
                        {"topBandBounce", c.topBandBounce}}
      .dump();
}

void CheckFromText(const std::string& text, LevelCheck& c) {
  // The last argument turns exceptions off: broken text gives a discarded value, which is not an
  // object and is caught below.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    c.error = "the check's worker process sent an unreadable answer";
    return;
  }
  c.hasSolution = j.value("hasSolution", false);
  c.solutionShots = j.value("solutionShots", 0);
  c.error = j.value("error", "");
  c.seconds = j.value("seconds", 0.0);
  c.simulatedFrames = j.value("simulatedFrames", int64_t{0});
  // Missing reads as false although the struct's default is true, so an incomplete answer cannot
  // pass as stable.
  c.stable = j.value("stable", false);
  c.unstable = j.value("unstable", "");
  c.narrowShot = j.value("narrowShot", -1);
  c.narrowWindow = j.value("narrowWindow", 0.0f);
  c.fastestBody = j.value("fastestBody", 0.0f);
  c.fastestWhat = j.value("fastestWhat", "");
  c.farthestOutside = j.value("farthestOutside", 0.0f);
  c.glitch = j.value("glitch", "");
  c.hiddenBounce = j.value("hiddenBounce", "");
  c.topBandBounce = j.value("topBandBounce", "");
  if (j.contains("bounces")) c.bounces = BouncesFromJson(j["bounces"]);
  // Both branches yield a temporary, which the const reference keeps alive to the end of the
  // function. A missing outcome becomes an empty object, and the defaults below fill it.
  const auto& o = j.contains("outcome") && j["outcome"].is_object() ? j["outcome"] : nlohmann::json::object();
  c.outcome.outcome = o.value("outcome", "undecided");
  c.outcome.shots = o.value("shots", 0);
  c.outcome.maxShots = o.value("maxShots", 0);
  c.outcome.stars = o.value("stars", 0);
  c.outcome.frames = o.value("frames", int64_t{0});
  c.outcome.physicsHash = o.value("physicsHash", "");
}

}  // namespace

std::vector<LevelCheck> VerifyLevels(const std::vector<GameMode>& modes,
                                     const std::function<void(size_t, size_t, const LevelCheck&)>& progress, int jobs) {
  std::vector<std::pair<GameMode, int>> todo;
  for (GameMode m : modes)
    for (int i = 1, n = levelfile::CountLevels(m); i <= n; ++i) todo.emplace_back(m, i);
  // The checks never write progress, and no store connection may cross a fork.
  if (eng::PlayerPrefs::IsPersistent()) eng::PlayerPrefs::OpenInMemory();
  std::vector<LevelCheck> out;
  // Takes the check by value and reports the stored copy. The reference given to `progress` holds
  // only until the next check is added, as the vector may then move its elements.
  auto finished = [&](LevelCheck c) {
    out.push_back(std::move(c));
    if (progress) progress(out.size(), todo.size(), out.back());
  };
  if (jobs <= 1 || todo.size() <= 1) {
    for (auto [mode, level] : todo) finished(CheckLevel(mode, level));
    return out;
  }
  RunInProcesses(
      todo.size(), jobs, [&](size_t i) { return CheckToText(CheckLevel(todo[i].first, todo[i].second)); },
      [&](size_t i, std::optional<std::string> text) {
        // Begins as a blank check that knows its level, so a worker that died still yields an
        // entry and the result has one check per level.
        LevelCheck c;
        c.mode = todo[i].first;
        c.level = todo[i].second;
        if (text) CheckFromText(*text, c);
        else c.error = "the check's worker process ended before it answered (see the log)";
        finished(std::move(c));
      });
  return out;
}

}  // namespace automation
