#pragma once
#include "engine/core/component.h"

// Loads the scene named "Level" + a number, for a button's click.
class LevelMenu : public eng::Behaviour {
  ENG_COMPONENT(LevelMenu)

 public:
  void OpenScene(int levelId);
};
