/*
 * Opens a level scene by its name: id 3 loads "Level3".
 */
#include "game/menu/levelmenu.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/reflection/typeregistry.h"

void LevelMenu::OpenScene(int levelId) { eng::SceneManager::LoadScene("Level" + std::to_string(levelId)); }

ENG_REGISTER(Game, "", LevelMenu, eng::Behaviour) {}
