#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace eng {
class LineRenderer;
}
class NadeThrower;

// The flight a throw would take now, drawn as a dotted arc while the aiming
// line shows: the same direction, strength and gravity as the real throw,
// stepped the way the physics steps it, up to the first solid thing in the
// way.
class NadeArcPreview : public eng::Behaviour {
  ENG_COMPONENT(NadeArcPreview)

 public:
  eng::Ref<NadeThrower> thrower;
  eng::Ref<eng::LineRenderer> line;
  float mass = 1;         // the grenade's
  float seconds = 1.2f;   // how far ahead the arc reaches

  void LateUpdate() override;

 private:
  std::vector<eng::Vector3> points_;  // kept: aiming redraws the arc every frame
};
