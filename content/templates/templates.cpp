/*
 * Runs the game's registration functions in a fixed order, so a name registered twice keeps the
 * later builder.
 */
#include "content/templates.h"

#include "content/menuscene.h"

namespace content {

void RegisterTemplates() {
  RegisterPlayerTemplates();
  RegisterRagdollTemplates();
  RegisterBulletTemplates();
  RegisterEffectTemplates();
  RegisterEconomyTemplates();
  menu::RegisterMenuTemplates();
  RegisterWeaponTemplates();
  RegisterPropTemplates();
}

}  // namespace content
