#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/gameobject.h"
#include "engine/render/sprite.h"

// The star row of the win panel: earned stars light up one after another.
class StarDisplay : public eng::Behaviour {
  ENG_COMPONENT(StarDisplay)

 public:
  // Star images in order; each carries an Image whose sprite is switched.
  std::vector<eng::Ref<eng::GameObject>> stars;
  eng::Sprite starSprite;
  eng::Sprite defaultStarSprite;

  static constexpr float kRevealStep = 0.3f;

  // Starts the reveal and returns at once; star k lights 0.3 s * k later.
  void DisplayStar(int starsNum);
  void ResetStars();
  // Stars lit since the last reset.
  int litStars() const { return lit_; }

 private:
  eng::Routine Reveal(int starsNum);
  void Show(int index, const eng::Sprite& sprite);
  int32_t lit_ = 0;
};
