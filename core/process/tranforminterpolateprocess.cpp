/*
 * Turns elapsed time and speed into a fraction of the distance between two points, places the
 * transform there and ends the process once the fraction reaches 1.
 */
#include "core/process/tranforminterpolateprocess.h"

#include "engine/math/mathf.h"

namespace Tavoro::Core::Runtime::Process {

void TranformInterpolateProcess::SetInfo(eng::Transform* _transform, eng::Vector3 _startPosition,
                                         eng::Vector3 _endPosition, float _speed) {
  movetransform = _transform;
  startPos = _startPosition;
  endPos = _endPosition;
  speed = _speed;
  journeyLength = eng::Vector3::Distance(startPos, endPos);
  timer = 0;
}

void TranformInterpolateProcess::Update(float dt) {
  timer += dt;
  // Over 10 units at speed 4, 1.5 seconds cover 6 units, a fraction of 0.6; the end comes at 2.5
  // seconds.
  distCovered = timer * speed;
  // A journey of no length is over at once (and must not divide 0 by 0).
  fracJourney = journeyLength > 0 ? distCovered / journeyLength : 1.0f;
  if (movetransform)
    movetransform->SetPosition(eng::Vector3::LerpUnclamped(startPos, endPos, eng::Mathf::Clamp01(fracJourney)));
  if (fracJourney >= 1) SetState(ProcessState::TERMINATED);
}

}  // namespace Tavoro::Core::Runtime::Process
