// The level-select panels: one per map, their pages made when the panel is
// first shown, the level buttons named by number in pages of 40 (each made
// when first shown), turned by buttons, the mouse wheel and the keyboard.
#include <string>

#include "content/menukeys.h"
#include "content/art/stock.h"
#include "content/buildonshow.h"
#include "content/levelfile.h"
#include "content/menuscene.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/menu/levelselection.h"
#include "game/menu/uimanager.h"

using namespace eng;
using namespace uikit;

namespace content::menu {

namespace {

constexpr int kColumns = 8, kRows = 5, kPerPage = kColumns * kRows;

const Color kModeColours[UIManager::kMapCount] = {kBlue, kOrange, kGreen, kRed};

LevelButton* AddButtonClass(GameObject* go, GameMode mode) {
  switch (mode) {
    case GameMode::Hostage: return go->AddComponent<HostageLevelSelection>();
    case GameMode::Nade: return go->AddComponent<NadeLevelSelection>();
    case GameMode::FriendlyFire: return go->AddComponent<FFLevelSelection>();
    case GameMode::Classic: break;
  }
  return go->AddComponent<LevelSelection>();
}

// The lock over a level button's number.
GameObject* Lock(Transform* button) {
  GameObject* lock = Node("Lock", button, {0.5f, 0.5f}, {175, 132});
  Picture(lock, RoundedPanel(Color::Hex(0x6b7580, 0.9f), Color::Hex(0x3a3f47, 0.95f), 30));
  Picture(Node("Icon", lock->transform(), {0.5f, 0.5f}, {64, 80}), art::Get("lock"));
  return lock;
}

void LevelButtonAt(Transform* page, GameMode mode, int n, Color colour, int shipped) {
  const int slot = (n - 1) % kPerPage, row = slot / kColumns, col = slot % kColumns;
  Vector2 at{(col - (kColumns - 1) / 2.0f) * 205, 300 - row * 148.0f};
  Button* button = MakeButton(std::to_string(n), page, {0.5f, 0.5f}, {175, 132}, at, "", colour);
  Transform* bt = button->transform();
  Label(Node("Number", bt, {0.5f, 0.5f}, {170, 80}, {0, 14}), std::to_string(n), 54);
  if (n > shipped) {
    // Not in the data folder yet: a lock that never opens, rather than a
    // button that would load an empty level once the one before is won.
    Lock(bt);
    button->onClick.AddListener([] { ShowHint(L("Coming soon")); });
    return;
  }
  LevelButton* level = AddButtonClass(button->gameObject(), mode);
  level->unlocked = n == 1;
  level->starSprite = art::Get("star");
  for (int s = 0; s < 3; ++s) {
    GameObject* star = Node("Star" + std::to_string(s + 1), bt, {0.5f, 0}, {44, 44}, {(s - 1) * 46.0f, 8});
    Picture(star, art::Get("star_empty"));
    level->stars.emplace_back(star);
  }
  // The lock covers the number and says, when pressed, what opens it.
  level->lockImage = Lock(bt)->GetComponent<Image>();
  button->onClick.AddPersistentListener(level, [](Object* o) {
    if (!static_cast<LevelButton*>(o)->unlocked) ShowHint(L("Win the level before it to unlock"));
  });
}

// The pages and the page buttons.
void FillLevelPages(GameObject* panel, int mapIndex) {
  const GameMode mode = UIManager::MapMode(mapIndex);
  Transform* pt = panel->transform();
  auto* pages = panel->AddComponent<LevelPages>();
  const int count = SaveKeys::LevelCount(mode);
  const int shipped = levelfile::CountLevels(mode);
  for (int first = 1; first <= count; first += kPerPage)
    pages->pages.emplace_back(Node("Page" + std::to_string(first / kPerPage + 1), pt, {0.5f, 0.5f}, {1700, 800}, {0, -20}));
  pages->fill = [mode, count, shipped, colour = kModeColours[mapIndex]](int index, Transform* page) {
    for (int n = index * kPerPage + 1; n <= (index + 1) * kPerPage && n <= count; ++n) LevelButtonAt(page, mode, n, colour, shipped);
  };
  // The page buttons sit under the last row of levels, the first row under Back.
  if (pages->pages.size() > 1) {
    Button* prev = MakeButton("PreviousPage", pt, {0.5f, 0}, {120, 100}, {-260, 40}, "<", kGrey, 60);
    Button* next = MakeButton("NextPage", pt, {0.5f, 0}, {120, 100}, {260, 40}, ">", kGrey, 60);
    prev->onClick.AddPersistentListener(pages, &LevelPages::PreviousPage);
    next->onClick.AddPersistentListener(pages, &LevelPages::NextPage);
    pages->pageText = Label(Node("PageText", pt, {0.5f, 0}, {300, 90}, {0, 45}), "1 / 1", 48);
  }
}

}  // namespace

GameObject* BuildLevelPanel(Transform* canvas, UIManager* ui, int mapIndex) {
  const std::string modeText = SaveKeys::ModeText(UIManager::MapMode(mapIndex));
  GameObject* panel = Node(modeText + "LevelPanel", canvas, {0.5f, 0.5f}, {1920, 1080});
  Picture(panel, art::Get("white"), Color(0.06f, 0.09f, 0.18f, 0.88f), true);
  Transform* pt = panel->transform();
  // Between Back and the menu's star and money balances, which stay on top.
  Label(Node("Title", pt, {0, 1}, {660, 110}, {400, -60}), L(modeText), 72, Color::Hex(0xffe14a));
  Button* back = MakeButton("BackButton", pt, {0, 1}, {220, 100}, {150, -70}, L("Back"), kGrey, 44);
  back->onClick.AddPersistentListener(ui, &UIManager::BackMapButton);
  BuildOnFirstShow(panel, [mapIndex](GameObject* p) { FillLevelPages(p, mapIndex); });
  panel->SetActive(false);
  return panel;
}

}  // namespace content::menu
