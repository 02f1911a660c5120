/*
 * Lights a row of stars through a coroutine that waits before each one, while ResetStars puts the
 * default sprite back on the whole row at once.
 */
#include "game/menu/stardisplay.h"

#include "engine/reflection/typeregistry.h"
#include "engine/ui/image.h"

void StarDisplay::DisplayStar(int starsNum) { StartCoroutine(Reveal(starsNum)); }

void StarDisplay::ResetStars() {
  lit_ = 0;
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) Show(i, defaultStarSprite);
}

eng::Routine StarDisplay::Reveal(int starsNum) {
  // Asking for 5 with three stars in the row stops after the third; zero or less lights none.
  for (int i = 0; i < starsNum && i < static_cast<int>(stars.size()); ++i) {
    co_await eng::WaitForSeconds{kRevealStep};
    Show(i, starSprite);
    // Counted even if the star has no object or image, which Show skips.
    lit_ = i + 1;
  }
}

void StarDisplay::Show(int index, const eng::Sprite& sprite) {
  auto* go = stars[index].get();
  if (!go) return;
  if (auto* img = go->GetComponent<eng::Image>()) img->sprite = sprite;
}

ENG_REGISTER(Game, "", StarDisplay, eng::Behaviour) {
  t.Property("starCount", [](const StarDisplay& s) { return static_cast<int32_t>(s.stars.size()); })
      .Property("litStars", [](const StarDisplay& s) { return static_cast<int32_t>(s.litStars()); })
      .Method("ResetStars", &StarDisplay::ResetStars);
}
