/*
 * Registers the builder for the money holder, which calls AssignMoneyText on the new component
 * before the object is returned.
 */
#include "content/templates.h"

#include "content/templates/registry.h"
#include "engine/core/gameobject.h"
#include "game/economy/economymanager.h"

using namespace eng;

namespace content {

void RegisterEconomyTemplates() {
  templates::RegisterForCode("EconomyManager", [] {
    Staging staging;
    GameObject* go = GameObject::Create("EconomyManager");
    auto* money = go->AddComponent<EconomyManager>();
    money->AssignMoneyText();
    return go;
  });
}

}  // namespace content
