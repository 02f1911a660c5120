#include "content/templates.h"

namespace content {

void RegisterTemplates() {
  RegisterPlayerTemplates();
  RegisterRagdollTemplates();
  RegisterBulletTemplates();
  RegisterEffectTemplates();
  RegisterEconomyTemplates();
}

}  // namespace content
