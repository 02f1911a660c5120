/*
 * Copies the selected skin's body, arm and head onto whichever renderers are set, once at Start,
 * so a later selection does not reach this character.
 */
#include "game/economy/playerskin.h"

#include "engine/reflection/typeregistry.h"

void PlayerSkin::Start() {
  const Skin* s = skinManager ? skinManager->GetSelectedSkin() : nullptr;
  if (!s) return;
  if (bodyRenderer) bodyRenderer->sprite = s->Body;
  if (armRenderer) armRenderer->sprite = s->Arm;
  if (headRenderer) headRenderer->sprite = s->Head;
}

ENG_REGISTER(Game, "", PlayerSkin, eng::Behaviour) {}
