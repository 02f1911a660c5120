#include "content/templates.h"

#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "game/economy/economymanager.h"

using namespace eng;

namespace content {

void RegisterEconomyTemplates() {
  Resources::RegisterTemplate("EconomyManager", [] {
    Staging staging;
    GameObject* go = GameObject::Create("EconomyManager");
    auto* money = go->AddComponent<EconomyManager>();
    money->AssignMoneyText();
    return go;
  });
}

}  // namespace content
