#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"

namespace eng {
class LineRenderer;
}

// A hanging rope of hinge-jointed segments from pointA toward pointB, each
// segment hinged to the one before it. The segments are made once, when the
// level is built (Generate), and live as the rope object's children.
class Rope2DCreator : public eng::Behaviour {
  ENG_COMPONENT(Rope2DCreator)

 public:
  int32_t segmentsCount = 2;
  eng::Ref<eng::Transform> pointA, pointB;
  eng::Prefab hingeTemplate;  // one segment: a hinge joint with its body
  eng::Ref<eng::Transform> trackedObject;
  eng::Ref<eng::LineRenderer> line;
  std::vector<eng::Ref<eng::Transform>> segments;

  void Awake() override;
  void Update() override;

  // Where segment i sits: a step of 1/segmentsCount along A to B per index,
  // so segment 0 is on A and none lands on B itself.
  eng::Vector2 SegmentPosition(int i) const;
  // Builds the segments under the rope object (level building time).
  void Generate();
  // Destroys every child of the rope at once, last first, and forgets them.
  void Delete();
};
