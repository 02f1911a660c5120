/*
 * Builds in code the objects that the shop tests act on. Shop's constructor empties the
 * preferences, writes the balance, loads the catalogue as the skin manager, then creates the money
 * holder, the panel and the tiles. The order matters: Tile() copies skins, shop, name and
 * moneyPanel into each item, so these must be set first. The constructor does not step the
 * harness, so a test can still change preferences or components before its first h.Step().
 * Destruction clears the static skin manager instance and the preferences, which would otherwise
 * outlive the rig.
 */
#pragma once
// A shop built in code: a small catalogue, the money holder and a money
// panel, and one tile per skin with every part the scene gives it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/economymanager.h"
#include "game/economy/shopmanager.h"
#include "game/economy/skinmanager.h"
#include "game/economy/skinshopitem.h"

namespace shoprig {

// The pieces are all the same white unit box, so tests tell them apart by name, as in "head2".
inline eng::Sprite Piece(const std::string& name) {
  return eng::Sprite::FromShapes(name, {1, 1}, {eng::Shape::Box({0, 0, 1, 1}, eng::Color::white())});
}

// Skin i costs costs[i]; its pictures are named "head<i>", "body<i>", "arm<i>".
inline std::vector<Skin> Catalogue(const std::vector<int>& costs) {
  std::vector<Skin> skins;
  for (size_t i = 0; i < costs.size(); ++i) {
    std::string n = std::to_string(i);
    skins.push_back({costs[i], Piece("body" + n), Piece("head" + n), Piece("arm" + n), "Skin " + n});
  }
  return skins;
}

struct Shop {
  // Declared first, so the harness exists before the constructor body creates objects and is
  // destroyed after the other members.
  eng::testing::Harness h;
  std::shared_ptr<SkinManager> skins;
  EconomyManager* money = nullptr;
  ShopManager* shop = nullptr;
  eng::Transform* moneyPanel = nullptr;
  eng::Text* name = nullptr;
  std::vector<SkinShopItem*> tiles;

  explicit Shop(std::vector<int> costs, int balance = 0) {
    eng::PlayerPrefs::ResetForTesting();
    eng::PlayerPrefs::OpenInMemory();
    // Written before the money holder is created, because nothing hands the holder its balance
    // directly.
    eng::PlayerPrefs::SetInt("CurrentMoney", balance);
    SkinManager::Instance.reset();
    skins = SkinManager::Load(Catalogue(costs));
    // Lives until the constructor ends, so it spans both the creation of the objects and the
    // wiring of their fields.
    eng::Staging staging;
    money = eng::GameObject::Create("EconomyManager")->AddComponent<EconomyManager>();
    auto* canvas = eng::GameObject::CreateUI("Canvas");
    moneyPanel = eng::GameObject::CreateUI("MoneyPanel", canvas->transform())->transform();
    moneyPanel->SetLocalPosition({300, 40, 0});
    name = eng::GameObject::CreateUI("SkinName", canvas->transform())->AddComponent<eng::Text>();
    auto* panel = eng::GameObject::CreateUI("ShopPanel", canvas->transform());
    shop = panel->AddComponent<ShopManager>();
    shop->skinManager = skins;
    auto image = [&](const char* n) { return eng::GameObject::CreateUI(n, panel->transform())->AddComponent<eng::Image>(); };
    shop->headRenderer = image("PreviewHead");
    shop->bodyRenderer = image("PreviewBody");
    shop->armRenderer = image("PreviewArm");
    for (size_t i = 0; i < costs.size(); ++i) tiles.push_back(Tile(panel->transform(), static_cast<int>(i)));
  }
  ~Shop() {
    SkinManager::Instance.reset();
    eng::PlayerPrefs::ResetForTesting();
  }

  // Registers the item with the shop itself, while adding it to tiles is left to the caller. The
  // constructor calls it in index order, so tiles[i] shows skin i.
  SkinShopItem* Tile(eng::Transform* parent, int index) {
    auto* go = eng::GameObject::CreateUI("Tile" + std::to_string(index), parent);
    auto child = [&](const char* n) { return eng::GameObject::CreateUI(n, go->transform()); };
    auto* item = go->AddComponent<SkinShopItem>();
    item->skinManager = skins;
    item->skinIndex = index;
    item->shopManager = shop;
    item->skinNameText = name;
    item->moneyPanel = moneyPanel;
    auto* buy = child("Buy");
    buy->AddComponent<eng::Image>();
    item->buyButton = buy->AddComponent<eng::Button>();
    item->costText = child("Cost")->AddComponent<eng::Text>();
    item->equippedIndicator = child("Equipped");
    item->equippedBanner = child("Banner");
    item->backgroundImage = child("Background");
    item->lockImage = child("Lock");
    item->childObject = child("Head");
    item->childObject->AddComponent<eng::Image>();
    shop->skinShopItems.emplace_back(item);
    return item;
  }

  // Needs both markers on; a tile with just one of them counts as not equipped.
  bool Equipped(int i) const { return tiles[i]->equippedIndicator->activeSelf() && tiles[i]->equippedBanner->activeSelf(); }
  bool LooksOwned(int i) const {
    return !tiles[i]->buyButton->gameObject()->activeSelf() && !tiles[i]->lockImage->activeSelf() &&
           !tiles[i]->backgroundImage->activeSelf();
  }
};

}  // namespace shoprig
