#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/linerenderer.h"

namespace eng {
class Collider;
class Collider2D;
}  // namespace eng

// Draws the collision shapes of its object and of the object's active
// children as one line, so a level template (or F3 in the game) shows where
// things collide. The line is rewritten only when the shapes moved.
class ColliderVisualizer : public eng::Behaviour {
  ENG_COMPONENT(ColliderVisualizer)

 public:
  // A segment between two points; mesh outlines keep each one once.
  struct Edge {
    eng::Vector3 start, end;
    Edge(eng::Vector3 a, eng::Vector3 b) : start(a), end(b) {}
    bool operator==(const Edge&) const = default;
  };

  eng::Color lineColor{0, 1, 0.5f, 1};
  float lineWidth = 0.1f;
  int32_t circleSegments = 32;
  // Close each composite path by repeating its first point.
  bool mergeTilemapPaths = true;

  void OnEnable() override;
  void Update() override;

  // The outline points of every collider, in world space, in drawing order.
  std::vector<eng::Vector3> GatherPoints();
  eng::LineRenderer* line() const { return lineRenderer.get(); }

 private:
  void SetUpLine();
  void AddCollider2D(const eng::Collider2D& c, std::vector<eng::Vector3>& out);
  void AddCollider3D(const eng::Collider& c, std::vector<eng::Vector3>& out) const;
  void AddComposite(const eng::Collider2D& c, std::vector<eng::Vector3>& out);
  bool Changed(const std::vector<eng::Vector3>& points) const;

  int32_t sortingOrder = 999;
  eng::Ref<eng::LineRenderer> lineRenderer;
  std::optional<std::vector<eng::Vector3>> lastVertices;
  bool logComplete = false;
};
