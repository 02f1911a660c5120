/*
 * Polls the keyboard each frame from a component on its own object and hands a press straight to
 * the current GameManager.
 */
#include "content/levelshortcuts.h"

#include "engine/core/gameobject.h"
#include "engine/input/input.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/gamemanager.h"

namespace content {
namespace {

class LevelShortcuts : public eng::Behaviour {
  ENG_COMPONENT(LevelShortcuts)

 public:
  void Update() override {
    GameManager* gm = GameManager::Instance.get();
    // Presses made while no manager exists are dropped.
    if (!gm) return;
    using eng::Input;
    using eng::Key;
    // Leaving wins when both keys go down in one frame.
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::AndroidBack)) gm->LoadMenu();
    else if (Input::GetKeyDown(Key::R)) gm->RestartGame();
  }
};

}  // namespace

void AddLevelShortcuts() { eng::GameObject::Create("LevelShortcuts")->AddComponent<LevelShortcuts>(); }

}  // namespace content

ENG_REGISTER(Game, "content", content::LevelShortcuts, eng::Behaviour) {}
