#include "content/levelsceneparts.h"

#include "content/art/stock.h"
#include "content/helpers.h"
#include "content/levelfile.h"
#include "content/reloadicon.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/ui/button.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/image.h"
#include "game/level/iconhandler.h"

using namespace eng;
using namespace uikit;

namespace content {

namespace {

// One row of shot icons across the top of the screen.
IconHandler* IconRow(const char* name, Transform* parent, const char* sprite, Vector2 iconSize) {
  // Left-aligned after the menu buttons: the first shots are always there.
  GameObject* row = Node(name, parent, {0, 1}, {800, 110}, {470, -75});
  auto* h = row->AddComponent<IconHandler>();
  h->usedColor = Color(0.25f, 0.25f, 0.28f, 0.45f);
  const int n = levelfile::kMaxShots;
  for (int i = 0; i < n; ++i) {
    GameObject* ic = Node("Icon" + std::to_string(i), row->transform(), {0, 0.5f}, iconSize, {i * 80.0f, 0});
    h->icons.emplace_back(Picture(ic, art::Get(sprite)));
  }
  return h;
}

}  // namespace

// The canvas and what is shown during play: shots, menu, restart, skip,
// money, reloads and the weapon buttons.
void BuildLevelHud(LevelSceneParts& s) {
  GameObject* canvas = uikit::Canvas("Canvas", 0);
  s.canvas = canvas->transform();
  Transform* ct = s.canvas;
  GameObject* hudGo = Fill("HUD", ct);
  s.hud.group = hudGo->AddComponent<CanvasGroup>();
  Transform* ht = hudGo->transform();

  s.hud.shotRow = IconRow("ShotIcons", ht, "bullet", {70, 32});
  s.hud.nadeRow = IconRow("NadeIcons", ht, "grenade", {46, 58});
  s.hud.nadeRow->gameObject()->SetActive(false);

  s.hud.menu = MakeButton("MenuButton", ht, {0, 1}, {150, 110}, {95, -75}, L("Menu"), kGrey, 36);
  s.hud.restart = MakeButton("HudRestartButton", ht, {0, 1}, {150, 110}, {260, -75}, L("Restart"), kBlue, 32);
  s.hud.skip = MakeButton("SkipButton", ht, {1, 1}, {170, 110}, {-105, -75}, L("Skip"), kOrange, 40);

  // Money balance under the skip button.
  GameObject* moneyBox = Node("Money", ht, {1, 1}, {260, 80}, {-150, -175});
  Picture(moneyBox, RoundedPanel(Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.45f), 30));
  GameObject* coin = Node("Coin", moneyBox->transform(), {0, 0.5f}, {60, 60}, {45, 0});
  Picture(coin, art::Get("coin"));
  GameObject* moneyLabel = Node("MoneyText", moneyBox->transform(), {0, 0.5f}, {170, 70}, {160, 0});
  Label(moneyLabel, "0", 44, Color::Hex(0xffe14a), TextAnchor::MiddleLeft);
  moneyLabel->AddComponent<MoneyLabel>();

  // Reloads: the counter on the reload button, and a "+" for more, at the
  // top where they never cover the shooter.
  s.hud.reload = MakeButton("ReloadButton", ht, {1, 1}, {220, 110}, {-520, -75}, "", kGreen);
  auto* reloadIcon = s.hud.reload->gameObject()->AddComponent<ReloadIcon>();
  reloadIcon->bullet = Node("Icon", s.hud.reload->transform(), {0, 0.5f}, {64, 30}, {22, 22});
  Picture(reloadIcon->bullet.get(), art::Get("bullet"));
  reloadIcon->grenade = Node("GrenadeIcon", s.hud.reload->transform(), {0, 0.5f}, {34, 43}, {32, 22});
  Picture(reloadIcon->grenade.get(), art::Get("grenade"));
  reloadIcon->grenade->SetActive(false);
  reloadIcon->grenadeRow = s.hud.nadeRow->gameObject();
  // Count above the caption, so neither covers the other in either language.
  GameObject* reloadCaption = Node("Caption", s.hud.reload->transform(), {0.5f, 0}, {200, 36}, {0, 20});
  Label(reloadCaption, L("Reload"), 26);
  GameObject* reloadCount = Node("ReloadText", s.hud.reload->transform(), {1, 0.5f}, {80, 50}, {-22, 22});
  s.hud.reloadText = Label(reloadCount, "0", 40, Color::Hex(0xffe14a));
  s.hud.addReload = MakeButton("AddReloadButton", ht, {1, 1}, {100, 100}, {-350, -75}, "+", kOrange, 60);

  // Rockets and grenades: counters, "more" buttons and the weapon switches.
  // The loader shows them whenever the player carries those weapons. One row
  // in the ground band along the bottom, beside the hints, so they never
  // cover the bodies standing on the floor at the right.
  GameObject* weaponsBar = Node("WeaponButtons", ht, {1, 0}, {940, 104}, {-20, 14});
  s.hud.addAmmo = MakeButton("AddAmmoButton", weaponsBar->transform(), {0, 0}, {220, 84}, {0, 10}, L("Rockets") + " +3", kOrange, 30);
  s.hud.switchBazooka = MakeButton("SwitchBazookaButton", weaponsBar->transform(), {0, 0}, {220, 104}, {240, 0}, "", kPurple);
  // The icons sit left of centre, clear of their counts at the right.
  Picture(Node("Icon", s.hud.switchBazooka->transform(), {0.5f, 0.5f}, {132, 37}, {-36, 0}), art::Get("bazooka"));
  s.hud.ammoText = Label(Node("AmmoText", s.hud.switchBazooka->transform(), {1, 1}, {80, 50}, {-10, -20}), "0", 40);
  s.hud.switchNade = MakeButton("SwitchNadeButton", weaponsBar->transform(), {0, 0}, {220, 104}, {480, 0}, "", kPurple);
  Picture(Node("Icon", s.hud.switchNade->transform(), {0.5f, 0.5f}, {54, 68}, {-20, 0}), art::Get("grenade"));
  s.hud.nadeText = Label(Node("NadeText", s.hud.switchNade->transform(), {1, 1}, {80, 50}, {-10, -20}), "0", 40);
  s.hud.addNade = MakeButton("AddNadeButton", weaponsBar->transform(), {0, 0}, {220, 84}, {720, 10}, L("Grenades") + " +3", kOrange, 30);
  // The highlight of the weapon in hand, behind its icon and count; the arm's
  // switcher shows and hides them.
  s.hud.gun2Background = Node("Gun2Background", s.hud.switchBazooka->transform(), {0.5f, 0.5f}, {232, 116});
  Picture(s.hud.gun2Background, RoundedPanel(Color(1, 1, 0.6f, 0.5f), Color(1, 0.9f, 0.3f, 0.5f), 30));
  s.hud.gun2Background->transform()->SetSiblingIndex(0);
  s.hud.nadeBackground = Node("NadeBackground", s.hud.switchNade->transform(), {0.5f, 0.5f}, {232, 116});
  Picture(s.hud.nadeBackground, RoundedPanel(Color(1, 1, 0.6f, 0.5f), Color(1, 0.9f, 0.3f, 0.5f), 30));
  s.hud.nadeBackground->transform()->SetSiblingIndex(0);
  s.hud.weaponButtons = weaponsBar;
  weaponsBar->SetActive(false);
}

}  // namespace content
