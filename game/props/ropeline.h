#pragma once
#include "engine/core/component.h"

namespace eng {
class LineRenderer;
}
class Rope2DCreator;

// Draws the rope as one line through its segments, every frame.
class RopeLine : public eng::Behaviour {
  ENG_COMPONENT(RopeLine)

 public:
  eng::Ref<Rope2DCreator> rope;
  eng::Ref<eng::LineRenderer> line;

  void Awake() override;
  void Update() override;
};
