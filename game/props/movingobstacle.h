#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"

// Shuttles its object along a chain of waypoints (the children of `ways`,
// in order), turning at both ends: 1, 2, ... last, ... 0, ... last. It starts
// wherever the level put it and heads for waypoint 1 first.
class MovingObstacle : public eng::Behaviour {
  ENG_COMPONENT(MovingObstacle)

 public:
  float speed = 2;
  eng::Vector3 targetPos;
  eng::Ref<eng::GameObject> ways;
  std::vector<eng::Ref<eng::Transform>> waysPoint;
  int32_t pointIndex = 0;
  int32_t pointCount = 0;
  int32_t direction = 1;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void NextPoint();
};
