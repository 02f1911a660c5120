// The skins shop: a preview of the player in the selected skin with its
// name, and one tile per skin of the catalogue. Skin 9 comes as a daily
// gift and skin 12 for a finished rewarded video; the others are bought.
#include <string>

#include "content/menuscene.h"
#include "content/art/stock.h"
#include "content/buildonshow.h"
#include "content/skinart.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/admanager.h"
#include "game/economy/shopmanager.h"
#include "game/economy/skinshopitem.h"
#include "game/menu/uimanager.h"

using namespace eng;
using namespace uikit;

namespace content::menu {

namespace {

constexpr int kTileColumns = 7;

// Dresses a figure in skin 0 and hands the shop the renderers of its body, head and arm, so those
// three can be given another skin's sprites. The legs are stored in no field and start out with
// skin 0's picture.
GameObject* Preview(Transform* panel, ShopManager* shop) {
  GameObject* stage = Node("Preview", panel, {0, 0.5f}, {460, 700}, {60, -40});
  Picture(stage, RoundedPanel(Color::Hex(0x5fb8ff), Color::Hex(0x2f6fc0), 40));
  Transform* st = stage->transform();
  // Canvas units per world unit of the player's pieces.
  const float k = 280;
  Picture(Node("Legs", st, {0.5f, 0}, {0.36f * k, 0.6f * k}, {0, 90}), art::Get("skin0_leg"));
  // Sizes and heights are world units times k, raised by 90 from the foot of the stage: the body
  // is 0.5 * 280 = 140 wide and sits at 0.45 * 280 + 90 = 216.
  shop->bodyRenderer = Picture(Node("Body", st, {0.5f, 0}, {0.5f * k, 0.8f * k}, {0, 0.45f * k + 90}), art::Get("skin0_body"));
  shop->headRenderer = Picture(Node("Head", st, {0.5f, 0}, {0.6f * k, 0.6f * k}, {6, 1.18f * k + 90}), art::Get("skin0_head"));
  shop->armRenderer = Picture(Node("Arm", st, {0.5f, 0}, {0.2f * k, 0.62f * k}, {20, 0.58f * k + 90}), art::Get("skin0_arm"));
  return stage;
}

// Builds the parts of one tile and hands them to the SkinShopItem on it, which also receives the
// presses. As built the tile shows nothing of its skin yet: the head has an empty sprite and the
// cost reads 0.
SkinShopItem* Tile(Transform* grid, ShopManager* shop, Transform* moneyPanel, Text* nameText, int index) {
  // Index 9 gives row 1, column 2, so x = 10 + 2 * 190 = 390 and y = -20 - 275 = -295. A fifteenth
  // skin would start a third row at y -570, past the grid's height of 560.
  const int row = index / kTileColumns, col = index % kTileColumns;
  Button* tile = MakeButton("Skin" + std::to_string(index), grid, {0, 1}, {180, 250}, {10.0f + col * 190, -20.0f - row * 275},
                            "", Color::Hex(0x8fa3b8));
  Transform* tt = tile->transform();
  auto* item = tile->gameObject()->AddComponent<SkinShopItem>();
  item->skinManager = SkinCatalogue();
  item->skinIndex = index;
  item->shopManager = shop;
  item->skinNameText = nameText;
  item->moneyPanel = moneyPanel;
  // Six units smaller than the tile on each side, so the button's own colour shows as a rim.
  GameObject* back = Node("Background", tt, {0.5f, 0.5f}, {168, 238});
  Picture(back, RoundedPanel(Color::Hex(0x4a5563), Color::Hex(0x2e353f), 26));
  item->backgroundImage = back;
  GameObject* head = Node("Head", tt, {0.5f, 1}, {120, 120}, {0, -16});
  Picture(head, Sprite{});
  item->childObject = head;
  GameObject* lock = Node("Lock", tt, {1, 1}, {44, 55}, {-14, -12});
  Picture(lock, art::Get("lock"));
  item->lockImage = lock;
  GameObject* mark = Node("Equipped", tt, {0.5f, 0.5f}, {180, 250});
  Picture(mark, RoundedPanel(Color(1, 0.9f, 0.3f, 0.35f), Color(1, 0.8f, 0.2f, 0.35f), 30));
  item->equippedIndicator = mark;
  GameObject* banner = Node("EquippedBanner", tt, {0.5f, 0}, {180, 50}, {0, 10});
  Picture(banner, RoundedPanel(kGreen, Color::Hex(0x2f8a3d), 20));
  Label(Fill("Text", banner->transform()), L("Equipped"), 30);
  item->equippedBanner = banner;
  tile->onClick.AddPersistentListener(item, &SkinShopItem::OnSkinPressed);

  // Shares the foot of the tile with the Equipped banner; the two overlap if both are active.
  Button* buy = MakeButton("BuyButton", tt, {0.5f, 0}, {160, 64}, {0, 12}, "", kOrange);
  Picture(Node("Coin", buy->transform(), {0, 0.5f}, {40, 40}, {26, 0}), art::Get("coin"));
  item->costText = Label(Node("Cost", buy->transform(), {0, 0.5f}, {100, 56}, {56, 0}), "0", 34);
  buy->onClick.AddPersistentListener(item, &SkinShopItem::OnBuyButtonPressed);
  item->buyButton = buy;

  // The two special skins: their own way in, besides buying them.
  if (index == SkinManager::kDailyGiftSkin || index == SkinManager::kVideoSkin) {
    const bool gift = index == SkinManager::kDailyGiftSkin;
    // On the not-owned background, so it goes with it once the skin is owned.
    Button* special = MakeButton(gift ? "DailyGiftButton" : "WatchToUnlockButton", back->transform(), {0.5f, 0},
                                 {156, 46}, {0, 74}, L(gift ? "Daily gift" : "Watch to unlock"), gift ? kGreen : kPurple, 24);
    if (gift) {
      // The listener gets its target back as an Object*; the cast is valid because the target
      // registered here is `item`, a SkinShopItem.
      special->onClick.AddPersistentListener(item, [](Object* o) {
        auto* it = static_cast<SkinShopItem*>(o);
        it->skinManager->UnlockSkin(it);
      });
    } else {
      special->onClick.AddPersistentListener(item, [](Object* o) {
        // The tile may be gone by the time the video ends, so the callback holds a Ref and tests
        // it before unlocking. A raw pointer could dangle.
        eng::Ref<SkinShopItem> it = static_cast<SkinShopItem*>(o);
        ADManager::ShowAD(ADManager::ADName::DoubleAwardVideo, [it] {
          if (it) it->skinManager->UnlockSkin2(it.get());
        }, false, L("Unlock skin"));
      });
    }
  }
  return item;
}

void FillShop(GameObject* panel, UIManager* ui, Transform* moneyPanel) {
  Picture(panel, art::Get("white"), Color::Hex(0x15122a), true);
  Transform* pt = panel->transform();
  Label(Node("Title", pt, {0.5f, 1}, {900, 110}, {0, -60}), L("Shop"), 72, Color::Hex(0xffe14a));
  Button* back = MakeButton("BackButton", pt, {0, 1}, {220, 100}, {150, -70}, L("Back"), kGrey, 44);
  back->onClick.AddPersistentListener(ui, &UIManager::TurnOffShopPanel);

  // Added before the preview and the tiles, since Preview() stores its renderers in it and each
  // Tile() keeps a pointer to it.
  auto* shop = panel->AddComponent<ShopManager>();
  shop->skinManager = SkinCatalogue();
  GameObject* stage = Preview(pt, shop);
  // One label under the preview serves all the tiles, so it has to exist before the loop below.
  Text* name = Label(Node("SkinName", stage->transform(), {0.5f, 1}, {440, 80}, {0, -20}), "", 48);
  GameObject* grid = Node("Tiles", pt, {1, 0.5f}, {1320, 560}, {-40, -40});
  for (int i = 0; i < SkinCount(); ++i)
    shop->skinShopItems.emplace_back(Tile(grid->transform(), shop, moneyPanel, name, i));
}

}  // namespace

// Until the first show the panel is empty; FillShop then adds the contents. `ui` and `moneyPanel`
// are captured as plain pointers, so both have to live at least until that show.
GameObject* BuildShopPanel(Transform* canvas, UIManager* ui, Transform* moneyPanel) {
  GameObject* panel = Fill("ShopPanel", canvas);
  BuildOnFirstShow(panel, [ui, moneyPanel](GameObject* p) { FillShop(p, ui, moneyPanel); });
  panel->SetActive(false);
  return panel;
}

}  // namespace content::menu
