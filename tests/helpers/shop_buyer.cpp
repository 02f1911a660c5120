// Child process for the purchase kill test: buys skins 1, 2, 3... in the
// shop, one per frame, and acknowledges each on standard output once its
// press returned. The parent kills it at random moments and checks that the
// store never keeps the money spent without the skin it bought.
//
//   shop_buyer <data-dir> <skins> <cost>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/prefs/playerprefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/economy/economymanager.h"
#include "game/economy/skinmanager.h"
#include "game/economy/skinshopitem.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <data-dir> <skins> <cost>\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[2]), cost = std::atoi(argv[3]);
  if (!eng::PlayerPrefs::Open(argv[1])) return 3;
  eng::testing::Harness h;
  auto skins = SkinManager::Load(std::vector<Skin>(static_cast<size_t>(count) + 1, Skin{cost, {}, {}, {}, "Skin"}));
  std::vector<SkinShopItem*> tiles;
  {
    eng::Staging staging;
    eng::GameObject::Create("EconomyManager")->AddComponent<EconomyManager>();
    for (int i = 1; i <= count; ++i) {
      auto* tile = eng::GameObject::CreateUI("Tile" + std::to_string(i))->AddComponent<SkinShopItem>();
      tile->skinManager = skins;
      tile->skinIndex = i;
      tiles.push_back(tile);
    }
  }
  h.Step();
  for (int i = 1; i <= count; ++i) {
    tiles[static_cast<size_t>(i - 1)]->OnBuyButtonPressed();
    const std::string ack = std::to_string(i) + "\n";
    if (write(STDOUT_FILENO, ack.data(), ack.size()) < 0) return 0;
    h.Step();
  }
  for (;;) pause();  // everything bought: wait for the kill
}
