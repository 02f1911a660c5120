/*
 * Turns the saved mode and level number into a level instance and connects the HUD to its player.
 * Start() reads the store and the public load methods pass through Load(), which clears away the
 * old level and starts WaitAndLoad(). That coroutine builds the new instance, then runs
 * GetButton() and the GameManager's setup. Stored level numbers count from 1, while the index
 * passed between these methods counts from 0. weaponIndex carries the held weapon from the old
 * player to the new one.
 */
#include "game/level/levelmanager.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/gamemanager.h"
#include "game/level/iconhandler.h"
#include "game/level/playerweapons.h"
#include "game/menu/chapterpanelmanager.h"
#include "game/weapons/changeweapon.h"

using eng::Debug;
using eng::PlayerPrefs;

void LevelManager::Awake() {
  if (!Instance) Instance = this;
}

void LevelManager::Start() {
  if (!PlayerPrefs::HasKey(SaveKeys::kSelectedMode)) {
    Debug::LogError("Không tìm thấy chế độ đã chọn!");
    return;
  }
  std::string mode = PlayerPrefs::GetString(SaveKeys::kSelectedMode);
  Debug::Log("SelectedMode: " + mode);
  // Each branch needs both the mode text and that mode's own level key, so a known mode without
  // its key ends in the error below and loads nothing.
  if (mode == "Classic" && PlayerPrefs::HasKey("SelectedLevel")) {
    levelIndex = PlayerPrefs::GetInt("SelectedLevel");
    Debug::Log(eng::Concat("Level Index đã chọn từ menu: ", levelIndex));
    // The saved number becomes a template index: 7 loads entry 6. Classic has no cap here; a
    // number past the last template is turned down in WaitAndLoad().
    LoadLevel(levelIndex - 1);
  } else if (mode == "Hostage" && PlayerPrefs::HasKey("SelectedHostageLevel")) {
    // Caps only the upper end: with a maximum of 32, a saved 40 becomes 32 and loads index 31. A
    // saved 0 gives index -1, which WaitAndLoad() rejects.
    levelHostageIndex = std::min(PlayerPrefs::GetInt("SelectedHostageLevel"), levelHostageMax);
    Debug::Log(eng::Concat("Hostage Level Index đã chọn từ menu: ", levelHostageIndex));
    LoadHostageLevel(levelHostageIndex - 1);
  } else if (mode == "Nade" && PlayerPrefs::HasKey("SelectedNadeLevel")) {
    levelNadeIndex = std::min(PlayerPrefs::GetInt("SelectedNadeLevel"), levelNadeMax);
    Debug::Log(eng::ToText(levelNadeIndex));
    LoadNadeLevel(levelNadeIndex - 1);
  } else if (mode == "FriendlyFire" && PlayerPrefs::HasKey("SelectedFFLevel")) {
    levelFFIndex = std::min(PlayerPrefs::GetInt("SelectedFFLevel"), levelFFMax);
    Debug::Log(eng::Concat("Friendly Fire Level Index đã chọn từ menu: ", levelFFIndex));
    LoadFFLevel(levelFFIndex - 1);
  } else {
    Debug::LogError("Không tìm thấy level đã chọn!");
  }
}

void LevelManager::LoadLevel(int index) { Load(GameMode::Classic, index); }
void LevelManager::LoadHostageLevel(int index) { Load(GameMode::Hostage, index); }
void LevelManager::LoadNadeLevel(int index) { Load(GameMode::Nade, index); }
void LevelManager::LoadFFLevel(int index) { Load(GameMode::FriendlyFire, index); }

int LevelManager::TemplateCount(GameMode mode) const {
  switch (mode) {
    case GameMode::Hostage: return static_cast<int>(hostageLevelTemplates.size());
    case GameMode::Nade: return static_cast<int>(nadeLevelTemplates.size());
    case GameMode::FriendlyFire: return static_cast<int>(ffLevelTemplates.size());
    case GameMode::Classic: break;
  }
  return static_cast<int>(levelTemplates.size());
}

// Switches on the handler at `index` and the others off. Null entries are skipped, and an index
// outside the list switches them all off and clears activeIconHandler.
void LevelManager::SetActiveIconHandler(int index) {
  for (int i = 0; i < static_cast<int>(iconHandler.size()); ++i)
    if (iconHandler[i]) iconHandler[i]->gameObject()->SetActive(i == index);
  activeIconHandler = index >= 0 && index < static_cast<int>(iconHandler.size()) ? iconHandler[index] : nullptr;
}

void LevelManager::Load(GameMode mode, int index) {
  SetActiveIconHandler(mode == GameMode::Nade ? 1 : 0);
  if (currentLevelInstance) {
    // Has to be read before the old instance is destroyed, since GetButton() passes it to the next
    // player. If the level has no ChangeWeapon, the earlier value stays.
    if (auto* arm = currentLevelInstance->GetComponentInChildren<ChangeWeapon>()) weaponIndex = arm->currentWeaponIndex;
    eng::Destroy(currentLevelInstance);
    // Projectiles still flying in the old level go with it.
    const char* leftover = mode == GameMode::Nade ? "Nade" : "Bullet";
    for (auto* go : eng::GameObject::FindGameObjectsWithTag(leftover)) eng::Destroy(go);
  }
  StartCoroutine(WaitAndLoad(mode, index));
}

eng::Routine LevelManager::WaitAndLoad(GameMode mode, int index) {
  // The build waits for the end of the frame, so a caller of Load() gets control back before
  // currentLevelInstance holds the new level.
  co_await eng::EndOfFrame{};
  auto* gm = GameManager::Instance.get();
  // A test template overrides the requested mode and index.
  if (testLevelTemplate) {
    currentLevelInstance = eng::Instantiate(testLevelTemplate);
    levelIndex = 0;
    if (activeIconHandler) activeIconHandler->SetMaxNumberOfShoot(4);
    if (gm) gm->maxNumberOfShoot = 4;
    Debug::Log("Test level template in use, 4 shots");
  } else {
    // These start out as the Classic set and the switch swaps in another mode's. `number` points
    // at the member to update, so a load changes only its own mode's level number.
    const std::vector<eng::Prefab>* templates = &levelTemplates;
    const std::vector<int32_t>* shots = &maxNumberOfShoots;
    int32_t* number = &levelIndex;
    int chapter = ChapterPanelManager::ChapterIndex(mode, index + 1);
    const char* outOfRange = "Index out of bounds!";
    const char* shotsLabel = "so dan";
    switch (mode) {
      case GameMode::Hostage:
        templates = &hostageLevelTemplates, shots = &hostageMaxNumberOfShoots, number = &levelHostageIndex;
        outOfRange = "Index out of bounds for hostage levels!";
        shotsLabel = "Số đạn: ";
        break;
      case GameMode::Nade:
        templates = &nadeLevelTemplates, shots = &nadeMaxNumberOfShoots, number = &levelNadeIndex;
        outOfRange = "";
        shotsLabel = "Số đạn: ";
        break;
      case GameMode::FriendlyFire:
        templates = &ffLevelTemplates, shots = &ffMaxNumberOfShoots, number = &levelFFIndex;
        outOfRange = "";
        shotsLabel = "Số đạn: ";
        break;
      case GameMode::Classic: break;
    }
    // An index out of range builds nothing and leaves the level number as it was; the steps after
    // this block still run.
    if (index < 0 || index >= static_cast<int>(templates->size())) {
      Debug::LogError(outOfRange);
    } else {
      currentLevelInstance = eng::Instantiate((*templates)[index]);
      *number = index + 1;
      if (chapterPanelManager) chapterPanelManager->Initialize(chapter);
      Debug::Log(eng::Concat("Level ", *number, ": ",
                             currentLevelInstance ? currentLevelInstance->name() : std::string("(not built)")));
      // A shot list shorter than the template list gives 0 shots: with 10 templates and 8 counts,
      // index 8 gets 0.
      int s = index < static_cast<int>(shots->size()) ? (*shots)[index] : 0;
      if (activeIconHandler) activeIconHandler->SetMaxNumberOfShoot(s);
      if (gm) gm->maxNumberOfShoot = s;
      Debug::Log(eng::Concat(shotsLabel, s));
    }
  }
  // Comes after the build because it finds the player by tag, and the new level's player exists
  // only from then on.
  GetButton();
  if (gm) gm->SetUpWhenLoadLevel();
}

void LevelManager::GetButton() {
  eng::GameObject* player = eng::GameObject::FindWithTag("Player");
  eng::Ref<ChangeWeapon> changer;
  if (player)
    if (auto* arm = player->transform()->Find("ArmWithGun")) changer = arm->gameObject()->GetComponent<ChangeWeapon>();
  PlayerWeapons::AmmoActions ammo = PlayerWeapons::Wire(
      player, {ammoText.get(), nadeText.get(), weaponButtons.get(), gun2Background.get(), nadeBackground.get()}, weaponIndex);

  // The same buttons are wired again on every load, so old listeners go first; otherwise one click
  // after three loads would run three actions. A button without an action is still cleared and
  // then does nothing when clicked.
  auto rewire = [this](const eng::Ref<eng::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [action] {
      if (action) action();
    });
  };
  rewire(addAmmoButton, ammo.addAmmo);
  rewire(addNadeButton, ammo.addNade);
  // Held as a Ref and tested on each click, because the player may be gone by then.
  rewire(switchBazookaButton, [changer] {
    if (changer) changer->SwitchToGun2();
  });
  rewire(switchNadeButton, [changer] {
    if (changer) changer->SwitchToNade();
  });
}

ENG_REGISTER(Game, "", LevelManager, eng::Behaviour) {
  t.Field("levelIndex", &LevelManager::levelIndex)
      .Field("levelHostageIndex", &LevelManager::levelHostageIndex)
      .Field("levelNadeIndex", &LevelManager::levelNadeIndex)
      .Field("levelFFIndex", &LevelManager::levelFFIndex)
      .Field("levelHostageMax", &LevelManager::levelHostageMax)
      .Field("levelNadeMax", &LevelManager::levelNadeMax)
      .Field("levelFFMax", &LevelManager::levelFFMax)
      .Property("currentLevelInstance",
                [](const LevelManager& l) { return l.currentLevelInstance ? l.currentLevelInstance->name() : std::string(); })
      .Property("levelTemplates", [](const LevelManager& l) { return static_cast<int32_t>(l.levelTemplates.size()); })
      .Property("hostageLevelTemplates",
                [](const LevelManager& l) { return static_cast<int32_t>(l.hostageLevelTemplates.size()); })
      .StaticInstance("Instance", &LevelManager::Instance);
}
