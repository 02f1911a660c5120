#pragma once
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace eng {

enum class LineTextureMode { Stretch, Tile };

// A polyline through points, with width and colour blended from the first
// point to the last. Used for aim lines, lasers, ropes and collider outlines.
class LineRenderer : public Renderer {
  ENG_COMPONENT(LineRenderer)

 public:
  int positionCount() const { return static_cast<int>(points_.size()); }
  // New points start at (0, 0, 0); negative counts count as 0.
  void SetPositionCount(int n);
  // Out-of-range indices log an error and change nothing (GetPosition gives zero).
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  // Replaces all points (and the count).
  void SetPositions(const std::vector<Vector3>& points);
  const std::vector<Vector3>& GetPositions() const { return points_; }

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  // World-space points; otherwise the points are in the object's local space.
  bool useWorldSpace = true;
  bool loop = false;       // joins the last point back to the first
  bool roundCaps = false;
  // Tints both colours.
  Material material;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  bool castShadows = false;
  bool receiveShadows = false;

  // Points as drawn (through the transform when not in world space).
  std::vector<Vector3> WorldPoints() const;

  void Draw(Painter& p, const Camera& camera) override;
  bool WorldBounds(Rect& out) const override;

 private:
  std::vector<Vector3> points_;
};

}  // namespace eng
