/*
 * Makes a single sprite object that fills the space behind a level with its theme's picture.
 */
#include "content/backdrops.h"

#include "content/art/scenery.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/render/spriterenderer.h"

namespace content {

eng::GameObject* BuildBackdrop(eng::Transform* parent, const std::string& theme) {
  // Holds back waking until the size and sorting below are set.
  eng::Staging staging;
  auto* go = eng::GameObject::Create("Backdrop", parent);
  go->transform()->SetPosition({0, 0, 5});
  auto* sr = go->AddComponent<eng::SpriteRenderer>(art::Backdrop(theme));
  sr->size = {28.5f, 16};
  sr->SetSortingLayerName("Background");
  sr->sortingOrder = -100;
  return go;
}

}  // namespace content
