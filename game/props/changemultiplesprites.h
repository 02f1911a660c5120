#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace eng {
class SpriteRenderer;
}

// Shows the sprite of the selected skin, and cycles through the skins with
// the space key (a quick way to look at every skin in a scene).
class ChangeMultipleSprites : public eng::Behaviour {
  ENG_COMPONENT(ChangeMultipleSprites)

 public:
  std::vector<eng::Sprite> sprites;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  int32_t currentSpriteIndex = 0;

  void Start() override;
  void Update() override;

 private:
  // An index past the list (a skin without its own picture) shows the first.
  void Show();
};
