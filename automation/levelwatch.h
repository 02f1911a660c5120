#pragma once
// Watches the level being played, frame by frame: counts level frames from
// the frame a new level instance first shows up, notes every release of the
// pointer over the fireable area as a shot (the recorder), and takes the
// outcome with a hash of the physics state on the frame the level is
// decided. Replays, scripts and the level verifier all count frames through
// it, so a shot recorded at level frame N is played back at level frame N.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/vector2.h"
#include "automation/replay.h"

class GameManager;
class ChangeWeapon;

namespace automation {

// Bit-exact hash of every live Rigidbody2D (position, rotation, velocity,
// angular velocity) in creation order; `bodies` gets the count.
uint64_t PhysicsStateHash(int* bodies = nullptr);

class LevelWatch : public eng::Subsystem {
 public:
  // The watch of the running runtime, added on first use (after the input
  // subsystem, so it sees each frame's input snapshot).
  static LevelWatch& Get();

  void BeforeUpdate() override;
  void EndFrame() override;

  bool inLevel() const { return levelId_ != 0; }
  // The frame number within the level: 0 on the frame the level appeared.
  int64_t levelFrame() const { return levelFrame_; }
  GameMode mode() const { return mode_; }
  int level() const { return level_; }
  const std::optional<Outcome>& outcome() const { return outcome_; }
  // The outcome so far (undecided while playing), hashed now.
  Outcome Current() const;
  const std::vector<ReplayShot>& shots() const { return shots_; }
  // The replay of the level being played (or just decided).
  Replay CurrentReplay() const;

  // A scripted shot says which world point it meant at this screen point, so
  // the recorded aim is the script's own number, and the wait it was given.
  void NoteAim(eng::Vector2 screen, eng::Vector2 world, float wait = 0);

  // Called with the finished replay when a level is decided, and when a
  // level with shots is left undecided for another one.
  std::function<void(const Replay&)> onLevelEnd;
  // The onLevelEnd of this watch and of every watch made after it (the
  // runtime may be reset between levels); empty stops recording.
  static void SetRecorder(std::function<void(const Replay&)> recorder);
  // Reports a level left with shots but undecided (the program ends).
  void FlushUnfinished() {
    if (!reported_ && !shots_.empty() && levelId_) Finish(Current());
  }

 private:
  // `cut`: how an undecided level stood when it was left (none when that
  // can no longer be read).
  void Finish(std::optional<Outcome> cut = std::nullopt);

  int levelId_ = 0;
  int64_t levelFrame_ = -1;
  double levelTime_ = 0;
  std::string levelHash_;
  GameMode mode_ = GameMode::Classic;
  int level_ = 0;
  int64_t pressFrame_ = -1;
  // The weapon in hand at the press: the bazooka and the thrower hand the
  // arm back to the gun on the release itself.
  int32_t pressWeapon_ = 0;
  int32_t rockets_ = 0, grenades_ = 0;  // in stock as the level began
  std::vector<ReplayShot> shots_;
  std::optional<Outcome> outcome_;
  bool reported_ = false;
  eng::Vector2 notedScreen_, notedWorld_;
  float notedWait_ = 0;
  bool noted_ = false;
};

// ---- helpers shared by the shot step, the replay player and the verifier ----

GameManager* CurrentGameManager();
ChangeWeapon* PlayerWeaponChanger();
// Makes `weapon` the active one (0 gun, 1 bazooka, 2 grenades).
void SelectWeapon(int weapon);
// The screen point of a world point on the main camera; false without one.
bool WorldToScreen(eng::Vector2 world, eng::Vector2& screen);
// The gun may fire now at `aim`: shooting is allowed, the level is not
// decided and no UI (a chapter intro, a panel, a button) covers the point.
bool ReadyToShoot(eng::Vector2 aim);
// Why `weapon` (0 gun, 1 bazooka, 2 grenades, -1 the one out) cannot fire at
// `aim` now, in a line for a person; empty when it can.
std::string WhyCannotShoot(eng::Vector2 aim, int weapon);
// A world point that maps exactly to `screen` (so a replay posts the same
// pixel position the player used).
eng::Vector2 ExactWorldAim(eng::Vector2 screen);

}  // namespace automation
