#include "game/economy/economymanager.h"

#include <string>

#include "engine/core/gameobject.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/savekeys.h"

void EconomyManager::Awake() {
  // Read the saved balance at once, so money earned before the first frame
  // (a reward arriving right after creation) adds to it instead of replacing it.
  currentMoney = eng::PlayerPrefs::GetInt(SaveKeys::kCurrentMoney, 0);
  if (Instance) return;
  Instance = this;
  // Only a root object can survive scene loads; a holder nested in a scene
  // still serves as the shared one for as long as that scene lives.
  if (gameObject()->transform()->parent() == nullptr) eng::DontDestroyOnLoad(gameObject());
}

void EconomyManager::Start() {
  currentMoney = eng::PlayerPrefs::GetInt(SaveKeys::kCurrentMoney, 0);
  UpdateMoney();
}

void EconomyManager::IncreaseMoney(int money) {
  currentMoney += money;
  eng::PlayerPrefs::SetInt(SaveKeys::kCurrentMoney, currentMoney);
  eng::PlayerPrefs::Save();
  UpdateMoney();
}

void EconomyManager::BuySkin(int cost) { IncreaseMoney(-cost); }

void EconomyManager::ResetMoney() {
  currentMoney = 0;
  UpdateMoney();
}

void EconomyManager::UpdateMoney() {
  if (moneyText) moneyText->SetText(std::to_string(currentMoney));
  eng::PlayerPrefs::SetInt(SaveKeys::kCurrentMoney, currentMoney);
  eng::PlayerPrefs::Save();
}

void EconomyManager::AssignMoneyText() {
  if (moneyText) return;
  if (auto* go = eng::GameObject::Find("MoneyText")) moneyText = go->GetComponent<eng::Text>();
}

ENG_REGISTER(Game, "", EconomyManager, eng::Behaviour) {
  t.Field("currentMoney", &EconomyManager::currentMoney)
      .Property("hasMoneyText", [](const EconomyManager& e) { return static_cast<bool>(e.moneyText); })
      .StaticInstance("Instance", &EconomyManager::Instance)
      .Method("UpdateMoney", &EconomyManager::UpdateMoney)
      .Method("ResetMoney", &EconomyManager::ResetMoney)
      .Method("AssignMoneyText", &EconomyManager::AssignMoneyText);
}
