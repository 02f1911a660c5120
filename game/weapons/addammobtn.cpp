/*
 * Passes a click on to the bazooka, which adds the rockets later, and does nothing without one.
 */
#include "game/weapons/addammobtn.h"

#include "engine/reflection/typeregistry.h"
#include "game/weapons/bazooka.h"

void AddammoBtn::OnPointerClick(const eng::PointerEventData& /*e*/) {
  if (bazooka) bazooka->AddAmmo(kRockets);
}

ENG_REGISTER(Game, "", AddammoBtn, eng::Behaviour) {}
