#pragma once
#include <vector>

#include "engine/math/vector3.h"

namespace eng {

// A square height map: resolution × resolution samples, each a height from 0
// to 1 of size.y; sample [i][j] stands at (size.x i / resolution, ...,
// size.z j / resolution) in the terrain's own space.
struct TerrainData {
  int heightmapResolution = 0;
  Vector3 size{1, 1, 1};
  std::vector<float> heights;  // row i, column j at [i * resolution + j]

  // Sets the resolution and every height to 0.
  void SetResolution(int resolution);
  // 0 outside the map.
  float GetHeight(int i, int j) const;
  void SetHeight(int i, int j, float h);
};

}  // namespace eng
