#pragma once
// Panels whose contents are made the first time they are shown. The menu is
// made anew at every visit, and most visits open neither the shop (a tile
// per skin) nor the settings: building them only when asked for saves
// thousands of objects made and thrown away per visit.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace content {

class BuildOnShow : public eng::Behaviour {
  ENG_COMPONENT(BuildOnShow)

 public:
  // Makes the panel's contents under it, once.
  std::function<void(eng::GameObject* panel)> build;

  void OnEnable() override;
};

// Gives `panel` contents made by `build` when it is first shown.
void BuildOnFirstShow(eng::GameObject* panel, std::function<void(eng::GameObject* panel)> build);

}  // namespace content
