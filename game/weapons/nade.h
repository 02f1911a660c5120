#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/prefab.h"

namespace eng {
class Rigidbody2D;
}
class Explosive;

// A thrown grenade: a free body that explodes 3.5 s after the throw, or at
// once when another grenade's blast reaches it. Contacts never set it off.
class Nade : public eng::Behaviour {
  ENG_COMPONENT(Nade)

 public:
  static constexpr float kFuse = 3.5f;

  eng::Prefab explosionEffect;  // may be none
  eng::Prefab destroyVFXTemplate;
  eng::Ref<eng::Rigidbody2D> rb;
  eng::Ref<Explosive> explosive;  // may be none: then it harms and pushes nothing
  float radius = 5;
  bool hasExploded = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The sweep, once; the grenade then removes itself.
  void Explode();

 private:
  eng::Coroutine countdown;
  eng::Routine Countdown(float delay);
};
