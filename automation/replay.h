#pragma once
// A replay: the shots of one play of one level as game actions, with what
// is needed to tell whether it still fits the level (the level file's hash,
// the program version) and, when it was recorded, how that play ended.
//
//   {"replay": 1, "version": "0.1.0", "mode": "Classic", "level": 3,
//    "levelFile": "levels/classic/003.json", "levelHash": "fnv1a64:...",
//    "frameTime": 0.016666668, "seed": 1, "rockets": 0, "grenades": 0,
//    "shots": [{"frame": 95, "weapon": "gun", "aim": [4.5, -2], "hold": 0.1, "wait": 0.5}],
//    "recorded": {"outcome": "won", "shots": 1, "stars": 2, "frames": 290,
//                 "physicsHash": "..."}}
//
// A level file's stored solution is the "shots" list alone; there each
// entry may also be a bare aim point [x, y] (a gun shot fired as soon as
// the previous one has had its time, see kBulletWaitFrames), and an object
// may carry a "wait" in seconds before it is pressed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vector2.h"
#include "game/level/savekeys.h"

namespace automation {

inline constexpr float kFrameTime = 1.0f / 60.0f;
inline constexpr int32_t kReplaySeed = 1;
// Shots without a frame of their own (stored solutions) are played the way
// a patient player would: each is held kDefaultHoldFrames, and the next one
// is pressed once the gun is ready, the bullets of the one before are gone
// (at most kBulletWaitFrames after its release) and kAfterBulletsFrames more
// have passed for the bodies to settle. The first waits kFirstShotFrame.
inline constexpr int kFirstShotFrame = 2;
inline constexpr int kDefaultHoldFrames = 3;
inline constexpr int kBulletWaitFrames = 240;
inline constexpr int kAfterBulletsFrames = 30;
// How long such a shot waits for the gun to be ready (shooting allowed, no
// UI over its aim) before it is fired regardless.
inline constexpr int kReadyWaitFrames = 1200;

struct ReplayShot {
  int64_t frame = -1;  // level frame of the release; -1: as soon as allowed
  int32_t weapon = 0;  // 0 gun, 1 bazooka, 2 grenades
  eng::Vector2 aim;    // world units
  float hold = kDefaultHoldFrames * kFrameTime;  // seconds from press to release
  // Seconds a shot without a frame waits, once it could be pressed, before
  // it is: the moment for a moving obstacle or a spinning bar. A recorded
  // shot keeps the wait its script gave it; its frame already holds it.
  float wait = 0;
};

// The wait of a shot in whole frames.
int WaitFrames(const ReplayShot& s, float frameTime = kFrameTime);

struct Outcome {
  std::string outcome = "undecided";  // "won", "lost" or "undecided"
  int32_t shots = 0;                  // level shots used
  int32_t maxShots = 0;
  int32_t stars = 0;
  int64_t frames = 0;  // level frames until the outcome (or the end of play)
  std::string physicsHash;
  bool won() const { return outcome == "won"; }
};

struct Replay {
  std::string version;
  GameMode mode = GameMode::Classic;
  int32_t level = 1;
  std::string levelFile;
  std::string levelHash;
  float frameTime = kFrameTime;
  int32_t seed = kReplaySeed;
  // Rockets and grenades in stock when the level began (they live in the
  // saved store, which a tool run starts empty).
  int32_t rockets = 0, grenades = 0;
  std::vector<ReplayShot> shots;
  std::optional<Outcome> recorded;
};

inline constexpr const char* kWeaponProblem = "'weapon' must be \"gun\", \"bazooka\" or \"grenade\" (or 0, 1, 2)";

nlohmann::json ShotToJson(const ReplayShot& s);
// A shot object or a bare [x, y]; false with `error` naming the problem.
bool ShotFromJson(const nlohmann::json& j, ReplayShot& out, std::string& error);
nlohmann::json OutcomeToJson(const Outcome& o);
nlohmann::json ReplayToJson(const Replay& r);
std::optional<Replay> ReplayFromJson(const nlohmann::json& j, std::string& error);
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);
bool WriteReplayFile(const std::string& path, const Replay& r, std::string& error);

// 64-bit FNV-1a, printed as 16 hex digits.
uint64_t Fnv1a(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);
std::string Hex64(uint64_t v);
// "fnv1a64:<hex>" of the level file's bytes; empty when it cannot be read.
std::string LevelFileHash(GameMode mode, int level);

std::string ProgramVersion();

}  // namespace automation
