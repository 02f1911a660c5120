/*
 * Sizes, reads and writes a square height grid stored row by row; indices outside it read as 0 and
 * are ignored on writing.
 */
#include "engine/physics3d/terraindata.h"

#include <algorithm>

namespace eng {

void TerrainData::SetResolution(int resolution) {
  heightmapResolution = std::max(0, resolution);
  // Casting first makes the product a size_t, not an int. Earlier heights are discarded.
  heights.assign(static_cast<size_t>(heightmapResolution) * heightmapResolution, 0.0f);
}

float TerrainData::GetHeight(int i, int j) const {
  if (i < 0 || j < 0 || i >= heightmapResolution || j >= heightmapResolution) return 0;
  return heights[static_cast<size_t>(i) * heightmapResolution + j];
}

void TerrainData::SetHeight(int i, int j, float h) {
  if (i < 0 || j < 0 || i >= heightmapResolution || j >= heightmapResolution) return;
  heights[static_cast<size_t>(i) * heightmapResolution + j] = h;
}

}  // namespace eng
