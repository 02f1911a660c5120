#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/gameobject.h"
#include "engine/math/vector3.h"
#include "engine/ui/text.h"
#include "game/level/savekeys.h"

class MapSelection;

// The menu scene's controller. It shows the four maps (one per mode) with
// their won-level counts and star totals, opens a map's level-select panel,
// the settings and the shop, and plays the next level not yet won of a
// mode. Everything it shows is read from the saved state every frame.
class UIManager : public eng::Behaviour {
  ENG_COMPONENT(UIManager)

 public:
  static inline eng::Ref<UIManager> Instance;
  static constexpr int kMapCount = 4;
  static constexpr int kMaxStars = 1008;  // 336 levels, three stars each

  eng::Ref<eng::Text> completedLevelsMap1Text, completedLevelsMap2Text, completedLevelsMap3Text,
      completedLevelsMap4Text;
  eng::Ref<eng::Text> starMap1Text, starMap2Text, starMap3Text, starMap4Text;
  eng::Ref<eng::GameObject> mapSelectionPanel;
  eng::Ref<eng::GameObject> otherMissionPanel;
  std::vector<eng::Ref<eng::GameObject>> levelSelectionPanels;  // one per map, in map order
  eng::Ref<eng::GameObject> settingPanel;
  eng::Ref<eng::GameObject> shopPanel;
  int32_t stars = 0;  // overall total, recomputed every frame
  std::vector<eng::Ref<MapSelection>> mapSelection;
  std::vector<eng::Ref<eng::Text>> questStarsText;
  std::vector<eng::Ref<eng::Text>> lockedStarsText;
  std::vector<eng::Ref<eng::Text>> unlockedStarsText;
  eng::Ref<eng::Text> startText;
  std::vector<eng::Vector3> initialPositions;
  int32_t starMap1 = 0, starMap2 = 0, starMap3 = 0, starMap4 = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void PressMapButton(int mapIndex);
  void BackMapButton();
  void BackOtherMissionPanel() {}
  void OtherMissionBtnClick();
  void LoadHighestUnlockedLevelMode1();
  void LoadHighestUnlockedLevelMode2();
  void LoadHighestUnlockedLevelMode3();
  void LoadHighestUnlockedLevelMode4();
  void TurnOnSettingPanel();
  void TurnOffSettingPanel();
  void TurnOnShopPanel();
  void TurnOffShopPanel();
  int32_t GetCompletedLevels1Count() const;
  int32_t GetCompletedLevels2Count() const;
  int32_t GetCompletedLevels3Count() const;
  int32_t GetCompletedLevels4Count() const;
  void UpdateLockedStarUI();
  void UpdateUnlockedStarUI();
  void UpdateStarUI();

  // The mode of map 0..3.
  static GameMode MapMode(int mapIndex);
  // The first level of `mode` in start..end whose stars key reads below 0 or
  // whose win key is not 1; end + 1 when every one is won.
  static int FirstLevelToPlay(GameMode mode, int start, int end);

 private:
  void LoadHighestUnlockedLevel(int start, int end);
  void LoadHighestHostageUnlockedLevel(int start, int end);
  void LoadHighestNadeUnlockedLevel(int start, int end);
  void LoadHighestFFUnlockedLevel(int start, int end);
  void LoadHighest(GameMode mode, int start, int end);
  void RefreshLevelButtons(int mapIndex);
  eng::Routine SlideIn(eng::GameObject* panel, int mapIndex);
};
