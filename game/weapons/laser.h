#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"

namespace eng {
class LineRenderer;
}

// The sight line drawn from a weapon toward the aim point while the pointer
// is held; it stops at the first wall, fall box or rope joint in its way.
class Laser : public eng::Behaviour {
  ENG_COMPONENT(Laser)

 public:
  static constexpr float kLength = 50;
  // The line begins this far in front of `laserPos`, clear of the gun.
  static constexpr float kStartOffset = 1;

  eng::Ref<eng::LineRenderer> lineRenderer;
  eng::Ref<eng::Transform> laserPos;
  // The aim marker, wired by the player's template.
  eng::Ref<eng::Transform> target;

  void Update() override;
  // Hides the line when the pointer was released this frame.
  void DeactivateLaser();

  // Layers the sight looks through: the fireable area it starts in, the
  // player, and bullets in flight never stop it.
  static int RayMask();

 private:
  eng::Vector2 TargetPos() const;
};
