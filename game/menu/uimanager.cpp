/*
 * Runs the menu from saved progress: each frame it sums stars and counts wins per mode, then
 * writes the results to the labels. The overall total also decides, through the map buttons, which
 * maps may be opened. Opening a map hides the map view, slides that map's level panel in and
 * refreshes its buttons; going back reverses this. A map index links the lists of maps, panels,
 * positions and labels, so they must share one order. Starting a level writes the selection and
 * then loads the scene.
 */
#include "game/menu/uimanager.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/recttransform.h"
#include "engine/core/scene.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/screen.h"
#include "engine/time/time.h"
#include "game/ads/admanager.h"
#include "game/economy/economymanager.h"
#include "game/menu/levelselection.h"
#include "game/menu/mapselection.h"

using eng::PlayerPrefs;

namespace {

// Levels count from 1, and one with no saved stars adds 0.
int SumStars(GameMode mode) {
  int sum = 0;
  for (int n = 1; n <= SaveKeys::LevelCount(mode); ++n) sum += PlayerPrefs::GetInt(SaveKeys::StarKey(mode, n), 0);
  return sum;
}

int CountWon(GameMode mode) {
  int count = 0;
  for (int n = 1; n <= SaveKeys::LevelCount(mode); ++n)
    if (PlayerPrefs::GetInt(SaveKeys::WinKey(mode, n), 0) == 1) ++count;
  return count;
}

// A label that is not set is skipped, so callers need not test for it.
void Show(eng::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Null when the object's transform is not a RectTransform; the object itself must not be null.
eng::RectTransform* Rect(eng::GameObject* go) { return dynamic_cast<eng::RectTransform*>(go->transform()); }

template <typename T>
void Refresh(eng::GameObject* panel) {
  // Status goes before image, because the image shows either the lock or the stars depending on
  // the state the status call has just set.
  for (T* b : panel->GetComponentsInChildren<T>()) {
    b->UpdateLevelStatus();
    b->UpdateLevelImage();
  }
}

}  // namespace

GameMode UIManager::MapMode(int mapIndex) {
  static const GameMode modes[kMapCount] = {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire};
  // Out-of-range indices are clamped, not rejected: -1 gives Classic and 7 gives FriendlyFire.
  // Callers that must tell such maps apart check the range themselves.
  return modes[std::clamp(mapIndex, 0, kMapCount - 1)];
}

void UIManager::Awake() {
  // Old installations kept hostage progress under classic keys; move it
  // before anything here reads progress.
  SaveKeys::TransferAndDeletePrefs();
  if (!Instance) {
    Instance = this;
  } else if (Instance.get() != this) {
    // A second menu removes its own object and leaves before recording any positions; the first
    // stays the instance.
    eng::Destroy(gameObject());
    return;
  }
  initialPositions.clear();
  // The laid-out positions are recorded here, before a slide moves any panel, as they are the
  // slide's targets. A missing panel still gets a zero entry, so that the indices stay aligned
  // with the panel list.
  for (auto& panel : levelSelectionPanels) {
    eng::Vector2 p = panel && Rect(panel.get()) ? Rect(panel.get())->anchoredPosition() : eng::Vector2{};
    initialPositions.push_back({p.x, p.y, 0});
  }
}

void UIManager::Start() {
  if (EconomyManager::Instance) EconomyManager::Instance->AssignMoneyText();
}

void UIManager::Update() {
  UpdateLockedStarUI();
  UpdateUnlockedStarUI();
  UpdateStarUI();
  Show(completedLevelsMap1Text.get(), std::to_string(GetCompletedLevels1Count()) + "/240");
  Show(completedLevelsMap2Text.get(), std::to_string(GetCompletedLevels2Count()) + "/32");
  Show(completedLevelsMap3Text.get(), std::to_string(GetCompletedLevels3Count()) + "/32");
  Show(completedLevelsMap4Text.get(), std::to_string(GetCompletedLevels4Count()) + "/32");
  // UpdateUnlockedStarUI fills these four sums, so their labels have to be written after it.
  Show(starMap1Text.get(), std::to_string(starMap1));
  Show(starMap2Text.get(), std::to_string(starMap2));
  Show(starMap3Text.get(), std::to_string(starMap3));
  Show(starMap4Text.get(), std::to_string(starMap4));
}

void UIManager::UpdateLockedStarUI() {
  // Uses the total of the previous frame: the overall sum comes later.
  for (size_t i = 0; i < mapSelection.size(); ++i) {
    MapSelection* map = mapSelection[i].get();
    if (!map) continue;
    // With 12 stars and questNum 30 this reads "12/30".
    if (i < questStarsText.size()) Show(questStarsText[i].get(), std::to_string(stars) + "/" + std::to_string(map->questNum));
    // Only closed maps get this label. Its target is three stars for every level up to endLevel:
    // 12 stars and endLevel 32 read "12/96".
    if (!map->isUnlock && i < lockedStarsText.size())
      Show(lockedStarsText[i].get(), std::to_string(stars) + "/" + std::to_string(3 * map->endLevel));
  }
}

void UIManager::UpdateUnlockedStarUI() {
  int32_t* sums[kMapCount] = {&starMap1, &starMap2, &starMap3, &starMap4};
  for (size_t i = 0; i < unlockedStarsText.size(); ++i) {
    // The first four entries are the maps' own sums, and a sum is stored even if its label is
    // missing. A list shorter than four leaves the remaining sums untouched.
    if (i < kMapCount) {
      *sums[i] = SumStars(MapMode(static_cast<int>(i)));
      Show(unlockedStarsText[i].get(), std::to_string(*sums[i]));
    } else {
      // Entries past the four maps show the overall total, still last frame's because UpdateStarUI
      // runs afterwards.
      Show(unlockedStarsText[i].get(), std::to_string(stars));
    }
  }
}

void UIManager::UpdateStarUI() {
  // Rebuilt from zero each time, since adding to the old value would count every star again on
  // each frame.
  stars = 0;
  for (int i = 0; i < kMapCount; ++i) stars += SumStars(MapMode(i));
  Show(startText.get(), std::to_string(stars) + "/" + std::to_string(kMaxStars));
}

int32_t UIManager::GetCompletedLevels1Count() const { return CountWon(GameMode::Classic); }
int32_t UIManager::GetCompletedLevels2Count() const { return CountWon(GameMode::Hostage); }
int32_t UIManager::GetCompletedLevels3Count() const { return CountWon(GameMode::Nade); }
int32_t UIManager::GetCompletedLevels4Count() const { return CountWon(GameMode::FriendlyFire); }

void UIManager::PressMapButton(int mapIndex) {
  // The index is used on both lists below, so it has to fit the shorter one.
  if (mapIndex < 0 || mapIndex >= static_cast<int>(mapSelection.size()) ||
      mapIndex >= static_cast<int>(levelSelectionPanels.size())) {
    eng::Debug::LogWarning("Invalid mapIndex: " + std::to_string(mapIndex));
    return;
  }
  // A missing or closed map returns before anything is hidden, so the map view stays up.
  if (!mapSelection[mapIndex] || !mapSelection[mapIndex]->isUnlock) {
    eng::Debug::Log("You cannot open this map now");
    return;
  }
  SetActive(mapSelectionPanel, false);
  SetActive(otherMissionPanel, false);
  eng::GameObject* panel = levelSelectionPanels[mapIndex].get();
  if (!panel) return;
  StartCoroutine(SlideIn(panel, mapIndex));
  // A fifth map could still slide in, but it has no mode of its own; without this test MapMode
  // would clamp it to FriendlyFire.
  if (mapIndex < kMapCount) RefreshLevelButtons(mapIndex);
  else eng::Debug::LogWarning("Invalid mapIndex: " + std::to_string(mapIndex));
}

// Needs an index below kMapCount and a panel that exists; PressMapButton has checked both. Only
// the button class of the map's mode is looked for, so other classes in the panel are not
// refreshed.
void UIManager::RefreshLevelButtons(int mapIndex) {
  eng::GameObject* panel = levelSelectionPanels[mapIndex].get();
  switch (MapMode(mapIndex)) {
    case GameMode::Classic: Refresh<LevelSelection>(panel); break;
    case GameMode::Hostage: Refresh<HostageLevelSelection>(panel); break;
    case GameMode::Nade: Refresh<NadeLevelSelection>(panel); break;
    case GameMode::FriendlyFire: Refresh<FFLevelSelection>(panel); break;
  }
}

eng::Routine UIManager::SlideIn(eng::GameObject* panelObject, int mapIndex) {
  // Kept as a reference that can be tested after each wait, because the panel may be destroyed
  // while the slide is suspended and its rect must not be touched then.
  eng::Ref<eng::GameObject> panel = panelObject;
  panelObject->SetActive(true);
  eng::RectTransform* rt = Rect(panelObject);
  if (!rt) co_return;
  // The slide starts one screen height below the anchor: on a screen 1080 high, at (0, -1080).
  const eng::Vector2 start{0, -static_cast<float>(eng::Screen::height())};
  const eng::Vector3 t3 = mapIndex < static_cast<int>(initialPositions.size()) ? initialPositions[mapIndex] : eng::Vector3{};
  const eng::Vector2 target{t3.x, t3.y};
  const float duration = 0.5f;
  float elapsed = 0;
  rt->SetAnchoredPosition(start);
  while (elapsed < duration) {
    float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    if (!panel) co_return;
    // Linear in time: from -1080 to a target of 0, the panel is at -540 after 0.25 s.
    rt->SetAnchoredPosition(start + (target - start) * t);
    elapsed += eng::Time::deltaTime;
    co_await eng::NextFrame{};
  }
  // The loop ends short of the target. With frames of 0.125 s its last step has t = 0.75, so this
  // line covers the rest and lands exactly.
  if (panel) rt->SetAnchoredPosition(target);
}

void UIManager::BackMapButton() {
  for (auto& map : mapSelection) {
    if (!map) continue;
    // Brought up to date before the view is shown, so no button appears with an outdated look.
    map->UpdateMapStatus();
    map->UnlockMap();
  }
  SetActive(mapSelectionPanel, true);
  SetActive(otherMissionPanel, true);
  for (auto& panel : levelSelectionPanels) SetActive(panel, false);
}

void UIManager::OtherMissionBtnClick() { ADManager::ShowAD(ADManager::ADName::OtherMissionAD, nullptr, false); }

int UIManager::FirstLevelToPlay(GameMode mode, int start, int end) {
  int k = start;
  // Stops at the first gap: with 1, 2 and 4 won it returns 3. A won level without a stars entry
  // reads as 0 and is passed over.
  for (; k <= end; ++k)
    if (PlayerPrefs::GetInt(SaveKeys::StarKey(mode, k), 0) < 0 || PlayerPrefs::GetInt(SaveKeys::WinKey(mode, k), 0) != 1)
      break;
  return k;
}

void UIManager::LoadHighest(GameMode mode, int start, int end) {
  int k = FirstLevelToPlay(mode, start, end);
  eng::Debug::Log("Loading highest unlocked level: " + std::to_string(k));
  // The selection is stored before the load, because the scene change follows and only the saved
  // state carries the choice across.
  SaveKeys::WriteSelection(mode, k);
  eng::SceneManager::LoadScene(1);
}

void UIManager::LoadHighestUnlockedLevel(int start, int end) { LoadHighest(GameMode::Classic, start, end); }
void UIManager::LoadHighestHostageUnlockedLevel(int start, int end) { LoadHighest(GameMode::Hostage, start, end); }
void UIManager::LoadHighestNadeUnlockedLevel(int start, int end) { LoadHighest(GameMode::Nade, start, end); }
void UIManager::LoadHighestFFUnlockedLevel(int start, int end) { LoadHighest(GameMode::FriendlyFire, start, end); }
// The four ranges match the totals on the labels: 240 + 3 * 32 = 336 levels, which at three stars
// each gives kMaxStars, 1008.
void UIManager::LoadHighestUnlockedLevelMode1() { LoadHighestUnlockedLevel(1, 240); }
void UIManager::LoadHighestUnlockedLevelMode2() { LoadHighestHostageUnlockedLevel(1, 32); }
void UIManager::LoadHighestUnlockedLevelMode3() { LoadHighestNadeUnlockedLevel(1, 32); }
void UIManager::LoadHighestUnlockedLevelMode4() { LoadHighestFFUnlockedLevel(1, 32); }

void UIManager::TurnOnSettingPanel() {
  // Unlike opening a map, this leaves otherMissionPanel as it is.
  SetActive(mapSelectionPanel, false);
  SetActive(settingPanel, true);
}

void UIManager::TurnOffSettingPanel() {
  SetActive(mapSelectionPanel, true);
  SetActive(settingPanel, false);
}

void UIManager::TurnOnShopPanel() {
  SetActive(mapSelectionPanel, false);
  SetActive(shopPanel, true);
  ADManager::ShowAD(ADManager::ADName::ShopPanelAD, nullptr, false);
}

void UIManager::TurnOffShopPanel() {
  SetActive(mapSelectionPanel, true);
  SetActive(shopPanel, false);
}

ENG_REGISTER(Game, "", UIManager, eng::Behaviour) {
  t.Field("stars", &UIManager::stars)
      .Field("starMap1", &UIManager::starMap1)
      .Field("starMap2", &UIManager::starMap2)
      .Field("starMap3", &UIManager::starMap3)
      .Field("starMap4", &UIManager::starMap4)
      .StaticInstance("Instance", &UIManager::Instance)
      .Method("BackMapButton", &UIManager::BackMapButton)
      .Method("BackOtherMissionPanel", &UIManager::BackOtherMissionPanel)
      .Method("OtherMissionBtnClick", &UIManager::OtherMissionBtnClick)
      .Method("LoadHighestUnlockedLevelMode1", &UIManager::LoadHighestUnlockedLevelMode1)
      .Method("LoadHighestUnlockedLevelMode2", &UIManager::LoadHighestUnlockedLevelMode2)
      .Method("LoadHighestUnlockedLevelMode3", &UIManager::LoadHighestUnlockedLevelMode3)
      .Method("LoadHighestUnlockedLevelMode4", &UIManager::LoadHighestUnlockedLevelMode4)
      .Method("TurnOnSettingPanel", &UIManager::TurnOnSettingPanel)
      .Method("TurnOffSettingPanel", &UIManager::TurnOffSettingPanel)
      .Method("TurnOnShopPanel", &UIManager::TurnOnShopPanel)
      .Method("TurnOffShopPanel", &UIManager::TurnOffShopPanel)
      .Method("UpdateLockedStarUI", &UIManager::UpdateLockedStarUI)
      .Method("UpdateUnlockedStarUI", &UIManager::UpdateUnlockedStarUI)
      .Method("UpdateStarUI", &UIManager::UpdateStarUI);
}
