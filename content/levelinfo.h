#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector2.h"

// On the root of a built level: where it came from and the stored solution
// (the aim point of each shot of a known win), for replays and checks.
class LevelInfo : public eng::Behaviour {
  ENG_COMPONENT(LevelInfo)

 public:
  std::string path;
  std::string levelName;
  std::string theme;
  int32_t shots = 0;
  std::vector<eng::Vector2> solution;
  std::vector<int32_t> solutionWeapons;  // of each shot: 0 the first weapon, 1 the bazooka, 2 the grenades
  eng::Vector2 player;  // feet of the shooter
};
