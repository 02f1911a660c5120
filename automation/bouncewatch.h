#pragma once
// Where the bullets and rockets of a play meet something, and which of
// those meetings a player cannot see (under a HUD button or panel) or can
// hardly see (in the band along the top of the view that the HUD's row of
// buttons shares). A bank shot the player is meant to find bounces in plain
// sight.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vector2.h"

namespace automation {

// The height of the band along the top of the view, world units, where the
// eye meets the HUD's row of buttons rather than the level.
inline constexpr float kHudBand = 2.2f;

struct HudRect {
  std::string name;  // the HUD piece
  eng::Vector2 lo, hi;
  bool Contains(eng::Vector2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

// The HUD pieces of the running level scene that stand over the play area,
// in world units (pieces not shown in this mode are left out).
std::vector<HudRect> HudRects();

struct Bounce {
  eng::Vector2 at;
  int64_t levelFrame = 0;
  std::string hiddenBy;  // the HUD piece it lies under; empty when in sight
  bool inTopBand = false;
};

// As the level check reports them: [{x, y, frame, hiddenBy?, topBand?}].
nlohmann::json BouncesToJson(const std::vector<Bounce>& bounces);
std::vector<Bounce> BouncesFromJson(const nlohmann::json& j);

class BounceWatch {
 public:
  // Takes the HUD and the view of the running level scene.
  BounceWatch();

  // Call after every frame: notes each bounce of a bullet (a bounce used up)
  // and where each rocket went off, up to the last enemy's death.
  void Frame();

  // The bounces up to the frame the last enemy so far died: the ones that
  // can have led to a kill. A bullet flies on after its last kill and
  // bounces round the level, out of sight or not, to no purpose.
  std::vector<Bounce> bounces() const {
    return {bounces_.begin(), bounces_.begin() + static_cast<std::ptrdiff_t>(used_)};
  }
  // The first of those a player cannot see, or nullptr.
  const Bounce* FirstHidden() const;
  // The first of those in the top band, or nullptr.
  const Bounce* FirstInTopBand() const;
  // Says where and when that first hidden (or first top band) bounce is,
  // or is empty.
  std::string DescribeHidden() const;
  std::string DescribeTopBand() const;

 private:
  void Note(eng::Vector2 at);
  const Bounce* First(bool (*what)(const Bounce&)) const;

  std::vector<HudRect> hud_;
  float bandFrom_ = 1e9f;  // the top band's lower edge
  struct Seen {
    const void* what;
    float bounces;
    eng::Vector2 at, heading;
    bool alive;
  };
  std::vector<Seen> bullets_, rockets_;
  std::vector<Bounce> bounces_;
  size_t used_ = 0;
  size_t enemies_ = 0;
};

}  // namespace automation
