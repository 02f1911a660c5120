/*
 * Infers where shots met something by comparing the live bullets and rockets with what was
 * recorded at the previous call of Frame. A drop in a bullet's bounceNumber, or a rocket that is
 * no longer found, becomes a noted place, tagged with the HUD piece over it and whether it lies in
 * the top band. When the enemy count falls, used_ moves to the end of the list, and the queries
 * look only at the places before that mark. The JSON functions carry such lists out and back.
 */
#include "automation/bouncewatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "automation/levelwatch.h"
#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "game/level/gamemanager.h"
#include "game/weapons/bullet.h"
#include "game/weapons/rocket.h"

namespace automation {

namespace {

// The HUD pieces that stand over the play area.
constexpr const char* kHudPieces[] = {"MenuButton",      "HudRestartButton", "ShotIcons", "ReloadButton",
                                      "AddReloadButton", "SkipButton",       "Money"};

eng::Vector2 ToWorld(eng::Camera& cam, eng::Vector2 screen) {
  eng::Vector3 w = cam.ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y};
}

// Takes two opposite corners in any order, since Contains needs lo below hi on both axes: (3, -1)
// and (1, 2) give lo (1, -1) and hi (3, 2).
HudRect Spanning(std::string name, eng::Vector2 a, eng::Vector2 b) {
  return {std::move(name), {std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

eng::Vector2 PositionOf(eng::Component& c) {
  eng::Vector3 p = c.transform()->position();
  return {p.x, p.y};
}

float Cross(eng::Vector2 a, eng::Vector2 b) { return a.x * b.y - a.y * b.x; }

// A bullet flies straight: the bounce is where the line it came in on (from
// `was`, heading `in`) meets the line it leaves on (back from `now`, heading
// `out`). Where the two hardly differ in direction, or the corner is
// farther than `flight` (the most a frame's steps carry it) from either
// place, where it is now.
eng::Vector2 Corner(eng::Vector2 was, eng::Vector2 in, eng::Vector2 now, eng::Vector2 out, float flight) {
  float turn = Cross(in, out);
  // Both headings are unit vectors, so turn is the sine of the angle between them. It is also near
  // zero for an exact reversal, so a head-on bounce is placed at `now`.
  if (std::abs(turn) < 1e-3f) return now;
  // Crossing with `out` removes the unknown distance on the outgoing line. From (0, 0) heading (1,
  // 0) to (3, 1) heading (0, 1), turn is 1 and along is 3, so the corner is (3, 0).
  float along = Cross(now - was, out) / turn;
  eng::Vector2 corner = was + in * along;
  return along >= 0 && along <= flight && (now - corner).magnitude() <= flight ? corner : now;
}

// Two physics steps of flight: a frame of the headless runner runs one at most.
float StepsAFrame() { return 2 * eng::Time::fixedDeltaTime; }

}  // namespace

std::vector<HudRect> HudRects() {
  std::vector<HudRect> out;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return out;
  for (const char* name : kHudPieces) {
    eng::GameObject* go = eng::GameObject::Find(name);
    if (!go) continue;
    auto* canvas = go->GetComponentInParent<eng::Canvas>();
    if (!canvas) continue;
    // Both corners go from canvas to screen to world, so the rectangles compare directly with
    // bullet positions.
    eng::Rect r = eng::Canvas::RectOf(static_cast<eng::RectTransform*>(go->transform()));
    out.push_back(Spanning(name, ToWorld(*cam, canvas->CanvasToScreenPoint(r.min())),
                           ToWorld(*cam, canvas->CanvasToScreenPoint(r.max()))));
  }
  return out;
}

// The HUD and the view are measured once, here, so build this when the level's camera and canvas
// are in place. With no main camera the HUD list is empty and bandFrom_ keeps its huge default.
BounceWatch::BounceWatch() : hud_(HudRects()) {
  if (eng::Camera* cam = eng::Camera::main()) {
    HudRect view = Spanning("view", ToWorld(*cam, {0, 0}),
                            ToWorld(*cam, {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())}));
    bandFrom_ = view.hi.y - kHudBand;
  }
}

// Where HUD pieces overlap, the one earlier in kHudPieces gives the name. The band test is
// separate, so a bounce can be both hidden and in the top band.
void BounceWatch::Note(eng::Vector2 at) {
  Bounce b{at, LevelWatch::Get().levelFrame(), "", at.y >= bandFrom_};
  for (const HudRect& r : hud_)
    if (r.Contains(at)) {
      b.hiddenBy = r.name;
      break;
    }
  bounces_.push_back(b);
}

void BounceWatch::Frame() {
  // Clear the marks, set them on what is still found, then erase the rest. The stored pointer is
  // only compared, not followed, since its object may be gone.
  for (Seen& s : bullets_) s.alive = false;
  for (Bullet* b : eng::FindObjectsOfType<Bullet>()) {
    auto it = std::find_if(bullets_.begin(), bullets_.end(), [&](const Seen& s) { return s.what == b; });
    eng::Vector2 heading = b->direction.normalized();
    if (it == bullets_.end()) {
      bullets_.push_back({b, b->bounceNumber, PositionOf(*b), heading, true});
      continue;
    }
    // The record still holds the previous frame's place and heading here, so this must come before
    // they are overwritten. One corner cannot stand for several bounces: a count going from 5 to 3
    // notes the present place twice.
    eng::Vector2 at = it->bounces - b->bounceNumber > 1 ? PositionOf(*b) : Corner(it->at, it->heading, PositionOf(*b), heading, b->speed * StepsAFrame());
    for (; it->bounces > b->bounceNumber; it->bounces -= 1) Note(at);
    it->at = PositionOf(*b);
    it->heading = heading;
    it->alive = true;
  }
  std::erase_if(bullets_, [](const Seen& s) { return !s.alive; });
  // A rocket goes off where it meets something and is gone by the end of
  // that frame: the blast is where it was last seen.
  for (Seen& s : rockets_) s.alive = false;
  for (Rocket* r : eng::FindObjectsOfType<Rocket>()) {
    auto it = std::find_if(rockets_.begin(), rockets_.end(), [&](const Seen& s) { return s.what == r; });
    if (it == rockets_.end()) it = rockets_.insert(rockets_.end(), {r, 0, {}, {}, true});
    it->at = PositionOf(*r);
    it->alive = true;
  }
  // Must run before the erase below, which drops the last known places.
  for (const Seen& s : rockets_)
    if (!s.alive) Note(s.at);
  std::erase_if(rockets_, [](const Seen& s) { return !s.alive; });
  GameManager* gm = CurrentGameManager();
  size_t enemies = gm ? gm->enemylist.size() : 0;
  // This frame's bounces are already noted, so the one that led to the kill is counted. If enemies
  // go from 3 to 2 with 5 bounces listed, used_ becomes 5, and later bounces stay out until the
  // count falls again.
  if (enemies < enemies_) used_ = bounces_.size();
  enemies_ = enemies;
}

nlohmann::json BouncesToJson(const std::vector<Bounce>& bounces) {
  nlohmann::json out = nlohmann::json::array();
  for (const Bounce& b : bounces) {
    // To 0.01 units, as level files give places.
    nlohmann::json j = {{"x", std::round(b.at.x * 100) / 100}, {"y", std::round(b.at.y * 100) / 100}, {"frame", b.levelFrame}};
    // Written only when set; BouncesFromJson fills in an empty name and false for the missing
    // keys.
    if (!b.hiddenBy.empty()) j["hiddenBy"] = b.hiddenBy;
    if (b.inTopBand) j["topBand"] = true;
    out.push_back(j);
  }
  return out;
}

std::vector<Bounce> BouncesFromJson(const nlohmann::json& j) {
  std::vector<Bounce> out;
  if (!j.is_array()) return out;
  for (const auto& b : j)
    if (b.is_object())
      out.push_back({{b.value("x", 0.0f), b.value("y", 0.0f)}, b.value("frame", int64_t{0}), b.value("hiddenBy", ""),
                     b.value("topBand", false)});
  return out;
}

// The pointer leads into bounces_, which may move when Note adds to it, so don't keep it past the
// next Frame. The test is a plain function pointer, so a lambda passed here cannot capture.
const Bounce* BounceWatch::First(bool (*what)(const Bounce&)) const {
  auto end = bounces_.begin() + static_cast<std::ptrdiff_t>(used_);
  auto it = std::find_if(bounces_.begin(), end, what);
  return it == end ? nullptr : &*it;
}

const Bounce* BounceWatch::FirstHidden() const {
  return First([](const Bounce& b) { return !b.hiddenBy.empty(); });
}

const Bounce* BounceWatch::FirstInTopBand() const {
  return First([](const Bounce& b) { return b.inTopBand; });
}

namespace {

std::string Where(const Bounce* b, const std::string& what) {
  if (!b) return "";
  char text[160];
  std::snprintf(text, sizeof text, "a shot bounces at (%.1f, %.1f) %s, level frame %lld", b->at.x, b->at.y, what.c_str(),
                static_cast<long long>(b->levelFrame));
  return text;
}

}  // namespace

std::string BounceWatch::DescribeHidden() const {
  const Bounce* b = FirstHidden();
  return Where(b, b ? "under the HUD's " + b->hiddenBy : "");
}

std::string BounceWatch::DescribeTopBand() const { return Where(FirstInTopBand(), "in the top band beside the HUD's buttons"); }

}  // namespace automation
