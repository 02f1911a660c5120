/*
 * Moves an object from waypoint to waypoint at a steady speed. Awake collects the waypoints, Start
 * picks the first target, and Update steps toward it and calls NextPoint on arrival. The target is
 * a position copied when it is chosen, so a waypoint that moves afterwards is not chased.
 */
#include "game/props/movingobstacle.h"

#include "engine/core/debug.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"

void MovingObstacle::Awake() {
  waysPoint.clear();
  if (!ways) return;
  eng::Transform* t = ways->transform();
  for (int i = 0; i < t->childCount(); ++i) waysPoint.emplace_back(t->GetChild(i));
}

void MovingObstacle::Start() {
  pointIndex = 1;
  pointCount = static_cast<int32_t>(waysPoint.size());
  if (pointCount < 2) {
    eng::Debug::LogWarning("MovingObstacle " + gameObject()->name() + " needs two waypoints; it stays put.");
    return;
  }
  targetPos = waysPoint[1]->position();
}

void MovingObstacle::Update() {
  // Also protects NextPoint, whose index would leave the list with fewer than two points.
  if (pointCount < 2) return;
  transform()->SetPosition(eng::Vector3::MoveTowards(transform()->position(), targetPos, speed * eng::Time::deltaTime));
  if ((transform()->position() - targetPos).sqrMagnitude() < 1e-10f) NextPoint();
}

void MovingObstacle::NextPoint() {
  // With three points the index runs 1, 2, 1, 0, 1; with two it starts on the last one and turns
  // back at once.
  if (pointIndex == pointCount - 1) direction = -1;
  if (pointIndex == 0) direction = 1;
  pointIndex += direction;
  // If the waypoint is gone, the old target stays. It is already reached, so the next Update steps
  // on past the gap.
  if (waysPoint[pointIndex]) targetPos = waysPoint[pointIndex]->position();
}

ENG_REGISTER(Game, "", MovingObstacle, eng::Behaviour) {
  t.Field("speed", &MovingObstacle::speed)
      .Field("pointIndex", &MovingObstacle::pointIndex)
      .Field("pointCount", &MovingObstacle::pointCount)
      .Field("direction", &MovingObstacle::direction);
}
