/*
 * Shows the active scene's level number on a label at start, using the English wording if no
 * translation is found.
 */
#include "game/menu/levelnumber.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/reflection/typeregistry.h"
#include "game/localization/localizor.h"

void LevelNumber::Start() {
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  if (!levelNumber || !scene) return;
  // Build index 32 shows 32, and 33 shows 1.
  const int n = NumberOf(scene->buildIndex());
  levelNumber->SetText(Localizor::GetLoc("Level ", true).value_or("Level ") + std::to_string(n));
}

ENG_REGISTER(Game, "", LevelNumber, eng::Behaviour) {}
