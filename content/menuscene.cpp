#include "content/menuscene.h"

#include <string>

#include "content/art/stock.h"
#include "content/levelfile.h"
#include "content/levelscene.h"
#include "content/menukeys.h"
#include "content/quitprompt.h"
#include "content/templates/registry.h"
#include "content/uikit.h"
#include "engine/audio/audiosource.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/nativetimer.h"
#include "game/economy/economymanager.h"
#include "game/level/savekeys.h"
#include "game/menu/mapselection.h"
#include "game/menu/soundmanager.h"
#include "game/menu/uimanager.h"

using namespace eng;
using namespace uikit;

namespace content {

namespace {

struct MapLook {
  const char* mode;
  Color colour;
  const char* emblem;  // a sprite of the stock
  int endLevel;        // three stars in each level up to this one open the map
};

// Classic is open from the start; the others open as stars grow over the
// first chapters (three stars a level up to `endLevel`).
const MapLook kMaps[UIManager::kMapCount] = {
    {"Classic", Color::Hex(0x3d8bd9), "gun", 0},
    {"Hostage", Color::Hex(0xf29b30), "hostage_head", 2},
    {"Nade", Color::Hex(0x49b85a), "grenade", 8},
    {"FriendlyFire", Color::Hex(0xd9503d), "bazooka", 15},
};

Text* Caption(Transform* parent, const std::string& name, const std::string& text, Vector2 anchor, Vector2 size,
              Vector2 offset, int fontSize, Color colour = Color::white()) {
  return Label(Node(name, parent, anchor, size, offset), text, fontSize, colour);
}

// An icon and a number side by side, on a dark rounded strip.
// A balance in the top bar: its icon, then the label from just after the
// icon to before the round end; `width` leaves the label room for its
// longest text.
Text* Counter(const std::string& name, Transform* parent, Vector2 offset, const char* icon, float width) {
  GameObject* box = Node(name, parent, {1, 1}, {width, 90}, offset);
  Picture(box, RoundedPanel(Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.5f), 40));
  Picture(Node("Icon", box->transform(), {0, 0.5f}, {70, 70}, {50, 0}), art::Get(icon));
  GameObject* label = Node(name + "Text", box->transform(), {0, 0.5f}, {width - 110, 80}, {92, 0});
  return Label(label, "0", 42, Color::Hex(0xffe14a), TextAnchor::MiddleCenter);
}

void BuildMapCard(Transform* view, UIManager* ui, int i) {
  const MapLook& look = kMaps[i];
  const float x = (i - 1.5f) * 450;
  Button* card = MakeButton(std::string("Map") + look.mode, view, {0.5f, 0.5f}, {410, 600}, {x, -10}, "", look.colour);
  card->onClick.AddPersistentListener(ui, &UIManager::PressMapButton, i);
  auto* map = card->gameObject()->AddComponent<MapSelection>();
  map->questNum = 3 * look.endLevel;
  map->startLevel = 1;
  map->endLevel = look.endLevel;
  Transform* ct = card->transform();

  GameObject* open = Fill("Unlocked", ct);
  Transform* ot = open->transform();
  Caption(ot, "Name", L(look.mode), {0.5f, 1}, {390, 80}, {0, -30}, 54);
  Picture(Node("Emblem", ot, {0.5f, 1}, {220, 160}, {0, -130}), art::Get(look.emblem))->preserveAspect = true;
  Text* completed = Caption(ot, "Completed", "0/0", {0.5f, 1}, {390, 70}, {0, -310}, 48);
  GameObject* starRow = Node("Stars", ot, {0.5f, 1}, {390, 70}, {0, -385});
  Picture(Node("Icon", starRow->transform(), {0.5f, 0.5f}, {60, 60}, {-70, 0}), art::Get("star"));
  Text* starTotal = Label(Node("StarsText", starRow->transform(), {0.5f, 0.5f}, {160, 70}, {40, 0}), "0", 48,
                          Color::Hex(0xffe14a), TextAnchor::MiddleLeft);
  Button* play = MakeButton("PlayButton", ot, {0.5f, 0}, {300, 110}, {0, 40}, L("Play"), kGreen, 50);
  static void (UIManager::*const playNext[UIManager::kMapCount])() = {
      &UIManager::LoadHighestUnlockedLevelMode1, &UIManager::LoadHighestUnlockedLevelMode2,
      &UIManager::LoadHighestUnlockedLevelMode3, &UIManager::LoadHighestUnlockedLevelMode4};
  // Once every level in the data folder is won there is nothing to play yet.
  play->onClick.AddPersistentListener(ui, [i](Object* o) {
    const GameMode mode = UIManager::MapMode(i);
    if (UIManager::FirstLevelToPlay(mode, 1, SaveKeys::LevelCount(mode)) > levelfile::CountLevels(mode))
      return menu::ShowHint(L("Coming soon"));
    (static_cast<UIManager*>(o)->*playNext[i])();
  });

  // The closed look covers the open one and takes its presses for the card,
  // which says what opens the map.
  GameObject* closed = Fill("Locked", ct);
  Picture(closed, RoundedPanel(Color::Hex(0x5a6270), Color::Hex(0x2e333b), 30), Color::white(), true);
  Transform* lt = closed->transform();
  Caption(lt, "Name", L(look.mode), {0.5f, 1}, {390, 80}, {0, -30}, 54, Color::Hex(0xc9ced6));
  Picture(Node("Lock", lt, {0.5f, 0.5f}, {150, 190}, {0, 60}), art::Get("lock"));
  Text* lockedStars = Caption(lt, "LockedStars", "0/0", {0.5f, 0}, {390, 70}, {0, 150}, 46, Color::Hex(0xffe14a));
  Text* quest = Caption(lt, "QuestStars", "0/0", {0.5f, 0}, {390, 60}, {0, 80}, 36, Color::Hex(0xc9ced6));
  closed->SetActive(false);
  map->unlocked = open;
  map->locked = closed;

  ui->mapSelection.emplace_back(map);
  ui->questStarsText.emplace_back(quest);
  ui->lockedStarsText.emplace_back(lockedStars);
  ui->unlockedStarsText.emplace_back(starTotal);
  eng::Ref<Text>* completedSlots[] = {&ui->completedLevelsMap1Text, &ui->completedLevelsMap2Text,
                                      &ui->completedLevelsMap3Text, &ui->completedLevelsMap4Text};
  eng::Ref<Text>* starSlots[] = {&ui->starMap1Text, &ui->starMap2Text, &ui->starMap3Text, &ui->starMap4Text};
  *completedSlots[i] = completed;
  *starSlots[i] = starTotal;
  card->onClick.AddPersistentListener(map, [questNum = map->questNum](Object* o) {
    if (!static_cast<MapSelection*>(o)->isUnlock)
      menu::ShowHint(menu::WithNumber(L("Collect %d stars to unlock"), questNum));
  });
}

}  // namespace

void BuildMenuScene() {
  Staging staging;
  CreateMainCamera(Color::Hex(0x2f6fc0), Color::Hex(0x1b2f5a));

  GameObject* canvas = uikit::Canvas("Canvas", 0);
  Transform* ct = canvas->transform();
  auto* uiGo = GameObject::Create("UIManager");

  // Filled in below, before the controller wakes at the end of the block.
  auto* ui = uiGo->AddComponent<UIManager>();

  GameObject* view = Fill("MapSelectionPanel", ct);
  Label(Node("Title", view->transform(), {0, 1}, {800, 150}, {80, -30}), "RICOCHET", 110, Color::Hex(0xffe14a),
        TextAnchor::MiddleLeft);
  for (int i = 0; i < UIManager::kMapCount; ++i) BuildMapCard(view->transform(), ui, i);
  // On the map view, so back asks to quit only there; the menu's keys close
  // the other panels first.
  AddQuitPrompt(view->transform());
  ui->mapSelectionPanel = view;
  Button* settings = MakeButton("SettingButton", view->transform(), {0, 0}, {260, 110}, {170, 80}, L("Settings"), kGrey, 44);
  settings->onClick.AddPersistentListener(ui, &UIManager::TurnOnSettingPanel);
  Button* shop = MakeButton("ShopButton", view->transform(), {1, 0}, {260, 110}, {-170, 80}, L("Shop"), kPurple, 48);
  shop->onClick.AddPersistentListener(ui, &UIManager::TurnOnShopPanel);
  ui->otherMissionPanel = menu::BuildOtherMissionPanel(ct, ui);

  for (int i = 0; i < UIManager::kMapCount; ++i) ui->levelSelectionPanels.emplace_back(menu::BuildLevelPanel(ct, ui, i));
  ui->settingPanel = menu::BuildSettingPanel(ct, ui);

  // Money and stars stay in view over every panel.
  GameObject* top = uikit::Canvas("TopBar", 10);
  Transform* tt = top->transform();
  Text* money = Counter("Money", tt, {-170, -70}, "coin", 310);  // "999999"
  money->gameObject()->SetName("MoneyText");
  ui->startText = Counter("TotalStars", tt, {-500, -70}, "star", 370);  // "1008/1008"
  ui->shopPanel = menu::BuildShopPanel(ct, ui, money->transform()->parent());

  auto* holder = GameObject::Create("EconomyManager");
  holder->AddComponent<EconomyManager>()->moneyText = money;
  auto* sound = GameObject::Create("SoundManager");
  auto* soundManager = sound->AddComponent<SoundManager>();
  soundManager->SFXSource = sound->AddComponent<AudioSource>();
  soundManager->SFXSource->playOnAwake = false;
  soundManager->bounce = SoundBank::Get("bounce");
  soundManager->explosion = SoundBank::Get("explosion");
  soundManager->gunShot = SoundBank::Get("gunshot");

  auto* timerGo = GameObject::Create("NativeTimer");
  auto* timer = timerGo->AddComponent<NativeTimer>();
  timer->interval = 120;
  timer->popPanelTemplate = templates::Load("Menu/RewardBoxOffer");

  menu::BuildHintLine(tt);
  AddMenuKeys(ui);
  AddAudioSettings();
}

}  // namespace content
