#pragma once
// Small components of our own that only the content uses: they make the
// templates look and sound right and take no part in the rules.
#include <vector>

#include "engine/audio/audioclip.h"
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/math/vector3.h"

namespace eng {
class LineRenderer;
class Transform;
}  // namespace eng

namespace content {

// Keeps the parts of one ragdoll from colliding with each other, so limbs
// can overlap the torso as a side view needs and a ragdoll never hurts
// itself, and lets it stand until something disturbs it. Runs when created,
// before the first physics step.
class RagdollRig : public eng::Behaviour {
  ENG_COMPONENT(RagdollRig)

 public:
  void Awake() override;
};

// A knock sound when the object hits something harder than `minSpeed`
// (a grenade clattering, a bomb dropping).
class ImpactSound : public eng::Behaviour {
  ENG_COMPONENT(ImpactSound)

 public:
  eng::AudioClip clip;
  float minSpeed = 1.5f;

  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

// A short tracer behind a flying bullet, and sparks and a click where it
// bounces.
class BulletFeedback : public eng::Behaviour {
  ENG_COMPONENT(BulletFeedback)

 public:
  eng::Ref<eng::LineRenderer> trail;
  eng::Ref<eng::Transform> sprite;  // turned to point along the flight
  eng::AudioClip bounceClip;
  eng::Prefab hitEffect;  // sparks where it bounces
  int points = 6;

  void LateUpdate() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;

 private:
  std::vector<eng::Vector3> history_;
};

// Shows the money balance of the shared holder on a label of its object.
class MoneyLabel : public eng::Behaviour {
  ENG_COMPONENT(MoneyLabel)

 public:
  void Update() override;
};

}  // namespace content
