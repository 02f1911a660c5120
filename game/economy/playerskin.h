#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/spriterenderer.h"
#include "game/economy/skinmanager.h"

// Dresses the player character of a level in the selected skin when it is
// first activated; with no valid selection it keeps its template's pictures.
class PlayerSkin : public eng::Behaviour {
  ENG_COMPONENT(PlayerSkin)

 public:
  std::shared_ptr<SkinManager> skinManager;
  eng::Ref<eng::SpriteRenderer> bodyRenderer, armRenderer, headRenderer;

  void Start() override;
};
