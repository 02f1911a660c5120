#pragma once
#include <optional>
#include <string>

#include "content/levelfile.h"

// What a level may hold so that one frame's physics stays short. Ragdolls
// started inside one another push apart through thousands of contacts a
// step (twenty on one spot take seconds a frame, fifty stall the pair
// search for minutes), and a polygon with no area or crossing edges gives
// the physics shapes it cannot resolve. The limits are documented with the
// file format in data/levels/README.md.
namespace levelfile {

inline constexpr int kMaxRagdolls = 20;          // enemies and hostages together
inline constexpr int kRagdollBodies = 10;        // the parts of one ragdoll
inline constexpr int kMaxMovingBodies = 250;     // ragdoll parts, moving boxes and props
inline constexpr float kMaxPolygonReach = 100;   // a wall's points from its position, world units
inline constexpr float kMinPolygonArea = 0.01f;  // square world units
inline constexpr float kMaxStartOverlap = 0.05f; // how deep two moving things may start in each other

struct LimitFault {
  std::string field, problem;
};

// The first limit the level breaks, if any.
std::optional<LimitFault> CheckLimits(const LevelData& d);

}  // namespace levelfile
