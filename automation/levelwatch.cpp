/*
 * Turns what happens on screen into a Replay, one frame at a time. BeforeUpdate compares the
 * current level instance with the one it knows; on a change it closes the old level and resets the
 * per-level state, otherwise it advances the clock. EndFrame then reads the same frame's input and
 * game state, appends a shot or, once the level is won or lost, stores the outcome and hands over
 * the replay. Both work on levelFrame_, so presses, shots and outcomes share one time scale.
 */
#include "automation/levelwatch.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "content/levelfile.h"
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/prefs/playerprefs.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/eventsystem.h"
#include "game/level/gamemanager.h"
#include "game/level/levelmanager.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/inputmanager.h"

namespace automation {

using eng::Vector2;

// Fnv1a over zero bytes returns its start value, so a scene without bodies still gives a fixed
// hash. The order of the components and of the six values is part of the result: changing either
// makes earlier recorded hashes stop matching.
uint64_t PhysicsStateHash(int* bodies) {
  uint64_t h = Fnv1a(nullptr, 0);
  int n = 0;
  // Hashes the bytes of the float, not its value, so even 0.0 and -0.0 give different results.
  auto mix = [&h](float f) { h = Fnv1a(&f, sizeof f, h); };
  for (eng::Component* c : eng::Runtime::Get().components()) {
    auto* rb = c && c->IsAlive() ? eng::ComponentCast<eng::Rigidbody2D>(c) : nullptr;
    if (!rb) continue;
    Vector2 p = rb->position(), v = rb->velocity();
    mix(p.x);
    mix(p.y);
    mix(rb->rotation());
    mix(v.x);
    mix(v.y);
    mix(rb->angularVelocity());
    ++n;
  }
  if (bodies) *bodies = n;
  return h;
}

GameManager* CurrentGameManager() { return GameManager::Instance.get(); }

ChangeWeapon* PlayerWeaponChanger() {
  eng::GameObject* player = eng::GameObject::FindWithTag("Player");
  if (!player) return nullptr;
  eng::Transform* arm = player->transform()->Find("ArmWithGun");
  return arm ? arm->gameObject()->GetComponent<ChangeWeapon>() : nullptr;
}

// Any number other than 1 or 2, negative ones included, selects the first weapon.
void SelectWeapon(int weapon) {
  ChangeWeapon* changer = PlayerWeaponChanger();
  if (!changer || changer->currentWeaponIndex == weapon) return;
  if (weapon == 1) changer->SwitchToGun2();
  else if (weapon == 2) changer->SwitchToNade();
  else changer->SwitchToFirstWeapon();
}

// On false `screen` is left as it was, so callers must test the result before using it.
bool WorldToScreen(Vector2 world, Vector2& screen) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  eng::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  screen = {s.x, s.y};
  return true;
}

// The projection comes last in the condition, so the raycast below runs only with `screen` filled
// in. Shots left are not part of this test; WhyCannotShoot looks at them.
bool ReadyToShoot(Vector2 aim) {
  GameManager* gm = CurrentGameManager();
  Vector2 screen;
  if (!gm || !gm->canShot || gm->hasWon || gm->hasLost || !WorldToScreen(aim, screen)) return false;
  return eng::EventSystem::current()->RaycastScreenPoint(screen) == nullptr;
}

// Returns the first reason that applies, so the order matters: an open tutorial panel is named
// before the general canShot message, which would otherwise hide it.
std::string WhyCannotShoot(Vector2 aim, int weapon) {
  GameManager* gm = CurrentGameManager();
  Vector2 screen;
  if (!gm) return "no level is being played";
  if (gm->hasWon || gm->hasLost) return std::string("the level is already ") + (gm->hasWon ? "won" : "lost");
  for (const auto* panel : {&gm->tutorialPanel, &gm->tutorialHostagePanel, &gm->tutorialNadePanel, &gm->tutorialFFPanel})
    if (*panel && (*panel)->activeInHierarchy()) return "the tutorial panel " + (*panel)->name() + " is up";
  if (!gm->canShot) return "shooting is off (GameManager.canShot is false: a panel or the chapter intro is up)";
  // The bazooka counts its own rockets; the gun and the grenades spend the level's shots.
  if (weapon < 0)
    if (ChangeWeapon* changer = PlayerWeaponChanger()) weapon = changer->currentWeaponIndex;
  // Without a weapon changer `weapon` may still be -1 here, and is then held to the level's shot
  // count like the gun.
  if (weapon != 1 && !gm->HasEnoughShoot())
    return "no shots left (" + std::to_string(gm->useNumberOfShoot) + " of " + std::to_string(gm->maxNumberOfShoot) + " used)";
  if (!WorldToScreen(aim, screen)) return "there is no main camera to aim with";
  if (eng::GameObject* ui = eng::EventSystem::current()->RaycastScreenPoint(screen))
    return "the UI object " + ui->name() + " covers the aim point";
  return "";
}

// Searches outward from the camera's own answer and returns the first point that projects back to
// exactly `screen`. When none does, the unadjusted point is returned; without a camera, a default
// vector.
Vector2 ExactWorldAim(Vector2 screen) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return {};
  eng::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  auto hits = [&](float x, float y) {
    eng::Vector3 s = cam->WorldToScreenPoint({x, y, 0});
    return s.x == screen.x && s.y == screen.y;
  };
  // The mapping there and back may be a rounding step off; look a few
  // representable numbers around for one that lands on the same pixel point.
  auto step = [](float f, int k) {
    // Moves k representable floats up or down: 2 takes two steps up, -1 one step down, 0 changes
    // nothing.
    for (; k > 0; --k) f = std::nextafter(f, INFINITY);
    for (; k < 0; ++k) f = std::nextafter(f, -INFINITY);
    return f;
  };
  for (int r = 0; r <= 4; ++r)
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy) {
        // Tests just the rim of each square, since the inside was covered by smaller r. At r = 2
        // the offset (1, 1) is skipped and (2, 0) is tried; up to r = 4 that makes at most 81
        // points, nearest first.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        float x = step(w.x, dx), y = step(w.y, dy);
        if (hits(x, y)) return {x, y};
      }
  return {w.x, w.y};
}

namespace {
// Kept outside the watch so that it survives a runtime reset and Get can give it to the next
// watch.
std::function<void(const Replay&)>& Recorder() {
  static std::function<void(const Replay&)> recorder;
  return recorder;
}
}  // namespace

LevelWatch& LevelWatch::Get() {
  if (auto* w = eng::Runtime::Get().FindSubsystem<LevelWatch>()) return *w;
  eng::Input::EnsureSubsystem();
  auto w = std::make_shared<LevelWatch>();
  w->onLevelEnd = Recorder();
  eng::Runtime::Get().AddSubsystem(w);
  return *w;
}

// Stores the recorder for later watches and updates the one that exists, without creating a watch.
void LevelWatch::SetRecorder(std::function<void(const Replay&)> recorder) {
  Recorder() = std::move(recorder);
  if (auto* w = eng::Runtime::Get().FindSubsystem<LevelWatch>()) w->onLevelEnd = Recorder();
}

// The note stays in force until the next call or a change of level. EndFrame uses it only when the
// pointer is released at exactly this screen point.
void LevelWatch::NoteAim(Vector2 screen, Vector2 world, float wait) {
  notedScreen_ = screen;
  notedWorld_ = world;
  notedWait_ = wait;
  noted_ = true;
}

// An id of 0 means no level, which includes an instance already marked for destruction.
void LevelWatch::BeforeUpdate() {
  LevelManager* lm = LevelManager::Instance.get();
  eng::GameObject* instance = lm ? lm->currentLevelInstance.get() : nullptr;
  int id = instance && !instance->pendingDestroy() ? instance->GetInstanceID() : 0;
  if (id == levelId_) {
    if (id) {
      // The count follows elapsed time, not calls: a frame lasting three kFrameTime adds three,
      // while a first frame of a third of kFrameTime rounds to 0 and leaves the count at 0.
      levelTime_ += eng::Time::unscaledDeltaTime;
      // Frames by time, so a play in a window (uneven frames) is recorded
      // on the headless clock.
      levelFrame_ = std::llround(levelTime_ / kFrameTime);
    }
    return;
  }
  // Must run before the resets below, because the replay is built from the old level's fields. No
  // cut is passed, as Current() would describe the scene as it is now.
  if (!reported_ && !shots_.empty()) Finish();
  levelId_ = id;
  levelFrame_ = id ? 0 : -1;
  levelTime_ = 0;
  shots_.clear();
  outcome_.reset();
  reported_ = false;
  pressFrame_ = -1;
  noted_ = false;
  levelHash_.clear();
  // Read before any shot of the new level can spend from the stock.
  rockets_ = eng::PlayerPrefs::GetInt(SaveKeys::kBazookaCurrentAmmo, 0);
  grenades_ = eng::PlayerPrefs::GetInt(SaveKeys::kCurrentNadeNumber, 0);
  if (GameManager* gm = CurrentGameManager(); gm && id) {
    mode_ = gm->CurrentMode();
    level_ = gm->CurrentLevelNumber();
    levelHash_ = LevelFileHash(mode_, level_);
  }
}

void LevelWatch::EndFrame() {
  GameManager* gm = CurrentGameManager();
  if (!levelId_ || !gm || outcome_) return;
  // The frame and weapon are held until the release, when the weapon in hand may already be
  // another one.
  if (InputManager::wasLeftMouseButtonPressed) {
    pressFrame_ = levelFrame_;
    ChangeWeapon* changer = PlayerWeaponChanger();
    pressWeapon_ = changer ? changer->currentWeaponIndex : 0;
  }
  if (InputManager::wasLeftMouseButtonReleased && !TouchUI::IsPointerOverUI() && gm->RaycastForCanFire()) {
    ReplayShot s;
    s.frame = levelFrame_;
    s.weapon = pressWeapon_;
    Vector2 screen = InputManager::MousePosition;
    // Exact comparison is intended: a script's noted point must match the pointer to the bit,
    // otherwise the aim is worked out from the screen position.
    bool scripted = noted_ && screen.x == notedScreen_.x && screen.y == notedScreen_.y;
    s.aim = scripted ? notedWorld_ : ExactWorldAim(screen);
    s.wait = scripted ? notedWait_ : 0;
    // A press at frame 100 and a release at 130 give a hold of 30 times kFrameTime. A release with
    // no press noted counts as 0.
    int64_t held = pressFrame_ >= 0 ? levelFrame_ - pressFrame_ : 0;
    s.hold = static_cast<float>(held) * kFrameTime;
    shots_.push_back(s);
    pressFrame_ = -1;
  }
  // Tested after the shot is stored, so a shot on the deciding frame is still in the replay.
  // outcome_ is set before Finish, which copies it, and from then on the check at the top ends
  // recording.
  if (gm->hasWon || gm->hasLost) {
    outcome_ = Current();
    Finish();
  }
}

Outcome LevelWatch::Current() const {
  Outcome o;
  o.frames = levelFrame_ < 0 ? 0 : levelFrame_;
  o.physicsHash = Hex64(PhysicsStateHash());
  GameManager* gm = CurrentGameManager();
  if (!gm) return o;
  o.outcome = gm->hasWon ? "won" : gm->hasLost ? "lost" : "undecided";
  o.shots = gm->useNumberOfShoot;
  o.maxShots = gm->maxNumberOfShoot;
  o.stars = gm->hasWon ? gm->currentStarsNum : 0;
  return o;
}

// A level number not yet known is written as 1, because ReplayFromJson accepts no lower one.
Replay LevelWatch::CurrentReplay() const {
  Replay r;
  r.version = ProgramVersion();
  r.mode = mode_;
  r.level = level_ > 0 ? level_ : 1;
  r.levelFile = levelfile::ResourcePath(mode_, r.level) + ".json";
  r.levelHash = levelHash_;
  r.rockets = rockets_;
  r.grenades = grenades_;
  r.shots = shots_;
  r.recorded = outcome_;
  return r;
}

// reported_ is set even without a recorder, so the same level is not handed over twice.
void LevelWatch::Finish(std::optional<Outcome> cut) {
  reported_ = true;
  if (!onLevelEnd) return;
  Replay r = CurrentReplay();
  if (!r.recorded) r.recorded = cut;
  // Last resort after outcome_ and `cut`: only the watch's own frame and shot counts are still
  // reliable, so the other fields keep their defaults.
  if (!r.recorded) {
    Outcome o;
    o.frames = levelFrame_;
    o.shots = static_cast<int32_t>(shots_.size());
    r.recorded = o;
  }
  onLevelEnd(r);
}

}  // namespace automation
