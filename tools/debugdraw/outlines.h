#pragma once
// Outline points of collision shapes in their own local space, as the
// collider visualizer draws them: each shape is one run of a polyline.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace eng {
struct ColliderMesh;
struct TerrainData;
}  // namespace eng

namespace debugdraw {

using Points = std::vector<eng::Vector3>;

// Four corners and the first again: 5 points.
void AddBox2D(eng::Vector2 offset, eng::Vector2 size, Points& out);
// segments + 1 points round the circle, the last on the first; none for
// fewer than 1 segment.
void AddCircle(eng::Vector2 offset, float radius, int segments, Points& out);
// Each path in order, closed by its first point unless it already ends there.
void AddPolygonPath(const std::vector<eng::Vector2>& path, Points& out);
// The 8 corners, then the 12 edges as 24 points.
void AddBox3D(eng::Vector3 center, eng::Vector3 size, Points& out);
// Meridians then parallels with the segments clamped to 12 … 64.
void AddSphere(eng::Vector3 center, float radius, int segments, Points& out);
// Side lines and two hemispheres; direction 0 x, 1 y, 2 z.
void AddCapsule(eng::Vector3 center, float radius, float height, int direction, int segments, Points& out);
// Every distinct edge of the triangles, each as its two points.
void AddMeshEdges(const eng::ColliderMesh& mesh, Points& out);
// Short steps where neighbouring heights differ by more than 0.05.
void AddTerrainSteps(const eng::TerrainData& terrain, Points& out);

}  // namespace debugdraw
