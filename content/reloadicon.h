#pragma once
// The picture on the reload button shows what a reload gives back: bullets,
// or grenades in the levels whose shots are grenade throws. It follows the
// shot row the level shows, which the loader picks by mode.
#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace content {

class ReloadIcon : public eng::Behaviour {
  ENG_COMPONENT(ReloadIcon)

 public:
  eng::Ref<eng::GameObject> bullet, grenade;  // the two pictures
  eng::Ref<eng::GameObject> grenadeRow;       // the shot row of grenade levels

  void LateUpdate() override;
};

}  // namespace content
