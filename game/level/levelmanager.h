#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "game/level/savekeys.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class IconHandler;
class ChapterPanelManager;

// Turns the menu's choice into a playable level in the level scene: picks
// the template of the chosen mode and number, replaces the previous level
// instance with it, hands the shot count to the level controller, starts the
// chapter intro and re-wires the HUD's weapon buttons. Next and restart come
// back here too.
class LevelManager : public eng::Behaviour {
  ENG_COMPONENT(LevelManager)

 public:
  static inline eng::Ref<LevelManager> Instance;

  // Entry 0 serves Classic, Hostage and FriendlyFire; entry 1 serves Nade.
  std::vector<eng::Ref<IconHandler>> iconHandler;
  eng::Ref<ChapterPanelManager> chapterPanelManager;
  std::vector<eng::Prefab> levelTemplates, hostageLevelTemplates, nadeLevelTemplates, ffLevelTemplates;
  eng::Ref<eng::GameObject> currentLevelInstance;
  int32_t levelIndex = 0, levelHostageIndex = 0, levelNadeIndex = 0, levelFFIndex = 0;
  int32_t levelHostageMax = 32, levelNadeMax = 32, levelFFMax = 32;
  eng::Ref<eng::Button> addAmmoButton, addNadeButton, switchBazookaButton, switchNadeButton;
  eng::Ref<eng::Text> ammoText, nadeText;
  // The HUD's weapon group and its two highlights, handed to each player.
  eng::Ref<eng::GameObject> weaponButtons, gun2Background, nadeBackground;
  // The weapon the outgoing player held, for the next one.
  int32_t weaponIndex = 0;
  std::vector<int32_t> maxNumberOfShoots, hostageMaxNumberOfShoots, nadeMaxNumberOfShoots, ffMaxNumberOfShoots;
  eng::Ref<IconHandler> activeIconHandler;
  eng::Prefab testLevelTemplate;

  void Awake() override;
  void Start() override;

  void LoadLevel(int index);
  void LoadHostageLevel(int index);
  void LoadNadeLevel(int index);
  void LoadFFLevel(int index);
  int GetLevelIndex() const { return levelIndex; }
  int GetHostageLevelIndex() const { return levelHostageIndex; }
  int GetNadeLevelIndex() const { return levelNadeIndex; }
  int GetFFLevelIndex() const { return levelFFIndex; }

  // How many level templates the mode has.
  int TemplateCount(GameMode mode) const;

 private:
  void Load(GameMode mode, int index);
  void SetActiveIconHandler(int index);
  void GetButton();
  eng::Routine WaitAndLoad(GameMode mode, int index);
};
