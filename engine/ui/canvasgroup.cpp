/*
 * Folds the canvas groups on an object and its parents into one result, walking upwards from the
 * object itself. A null object gives the defaults, opaque and unlocked.
 */
#include "engine/ui/canvasgroup.h"

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"

namespace eng {

CanvasGroup::Combined CanvasGroup::For(const GameObject* go) {
  Combined out;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (auto& c : t->gameObject()->components()) {
      if (c->kind() != Kind::CanvasGroup) continue;  // no casts: buttons ask this every frame
      auto* g = static_cast<CanvasGroup*>(c.get());
      if (g->destroyed() || !g->enabled()) continue;
      out.alpha *= g->alpha;
      out.interactable = out.interactable && g->interactable;
      out.blocksRaycasts = out.blocksRaycasts && g->blocksRaycasts;
      // The walk ends only after this object's other groups are folded in: with alpha 0.5 here and
      // 0.5 on the parent, the result is 0.5, not 0.25.
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return out;
}

ENG_REGISTER(Engine, "eng", CanvasGroup, eng::Behaviour) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace eng
