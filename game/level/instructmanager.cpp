/*
 * Keeps the player object inactive while the instruction panel is open and active again once it
 * closes.
 */
#include "game/level/instructmanager.h"

#include "engine/reflection/typeregistry.h"

// Covers a panel that is already open when the scene starts, since TurnOnInstructionPanel has not
// run for it.
void InstructManager::Start() {
  if (instructPanel && instructPanel->activeSelf() && player) player->SetActive(false);
}

void InstructManager::TurnOnInstructionPanel() {
  if (instructPanel) instructPanel->SetActive(true);
  if (player) player->SetActive(false);
}

void InstructManager::TurnOffInstructionPanel() {
  if (instructPanel) instructPanel->SetActive(false);
  if (player) player->SetActive(true);
}

ENG_REGISTER(Game, "", InstructManager, eng::Behaviour) {
  t.Method("TurnOnInstructionPanel", &InstructManager::TurnOnInstructionPanel)
      .Method("TurnOffInstructionPanel", &InstructManager::TurnOffInstructionPanel);
}
