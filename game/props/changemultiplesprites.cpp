/*
 * Shows the picture of the saved skin at start, and on each press of the space key moves to the
 * next one and saves it as the selected skin.
 */
#include "game/props/changemultiplesprites.h"

#include "engine/core/gameobject.h"
#include "engine/input/input.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/spriterenderer.h"
#include "game/level/savekeys.h"

void ChangeMultipleSprites::Start() {
  spriteRenderer = GetComponent<eng::SpriteRenderer>();
  currentSpriteIndex = eng::PlayerPrefs::GetInt(SaveKeys::kSelectedSkin, 0);
  if (!sprites.empty()) Show();
}

void ChangeMultipleSprites::Update() {
  if (!eng::Input::GetKeyDown(eng::Key::Space) || sprites.empty()) return;
  // Wraps around: with three sprites, index 2 is followed by 0.
  currentSpriteIndex = (currentSpriteIndex + 1) % static_cast<int32_t>(sprites.size());
  Show();
  eng::PlayerPrefs::SetInt(SaveKeys::kSelectedSkin, currentSpriteIndex);
}

void ChangeMultipleSprites::Show() {
  if (!spriteRenderer) return;
  // The saved index may be negative or past the list. The fallback still needs one sprite, so both
  // callers make sure the list is not empty.
  bool known = currentSpriteIndex >= 0 && currentSpriteIndex < static_cast<int32_t>(sprites.size());
  spriteRenderer->sprite = sprites[known ? currentSpriteIndex : 0];
}

ENG_REGISTER(Game, "", ChangeMultipleSprites, eng::Behaviour) {
  t.Field("currentSpriteIndex", &ChangeMultipleSprites::currentSpriteIndex);
}
