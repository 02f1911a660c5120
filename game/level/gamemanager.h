#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "game/level/savekeys.h"

namespace eng {
class Animator;
class CanvasGroup;
class Text;
}  // namespace eng
class Enemy;
class StarDisplay;

// The referee of one level: counts shots, keeps the living enemies, decides
// win or loss, awards stars and money, writes progress, and serves the HUD
// and result-panel buttons. One lives as long as a visit to the level scene;
// levels change under it.
class GameManager : public eng::Behaviour {
  ENG_COMPONENT(GameManager)

 public:
  static inline eng::Ref<GameManager> Instance;
  static inline const std::string ReloadTimeKey = SaveKeys::kCurrentReloadTime;

  // ---- scene ----
  eng::Ref<eng::GameObject> win;  // has a child "WinText" with a text label
  eng::Ref<eng::GameObject> lose;
  int32_t maxReloadTime = 10;
  eng::Ref<eng::Text> reloadText;
  eng::Ref<eng::Text> moneyEarnedText;
  eng::Prefab economyManagerTemplate;
  eng::Ref<eng::CanvasGroup> backgroundUI;
  eng::Ref<eng::GameObject> addBazookaPanel, addNadePanel, addBulletPanel, addSkipPanel;
  eng::Ref<eng::Animator> transitionAnim;
  eng::Ref<eng::GameObject> tutorialPanel, tutorialHostagePanel, tutorialNadePanel, tutorialFFPanel;
  eng::Ref<eng::GameObject> winButton;

  // ---- state ----
  int32_t maxNumberOfShoot = 0;
  int32_t useNumberOfShoot = 0;
  std::vector<eng::Ref<Enemy>> enemylist;
  int32_t currentStarsNum = 0;
  int32_t levelIndex = 0, levelHostageIndex = 0, levelNadeIndex = 0, levelFFIndex = 0;
  eng::Ref<StarDisplay> starDisplay;
  int32_t currentReloadTime = 0;
  bool canReload = true;
  bool hasWon = false;
  bool hasLost = false;
  bool isPlayingHostageMode = false, isPlayingNadeMode = false, isPlayingFFMode = false;
  bool canShot = true;
  bool removeAd = false;

  void Awake() override;

  void SetUpWhenLoadLevel();
  void UseShoot();
  bool HasEnoughShoot() const { return useNumberOfShoot < maxNumberOfShoot; }
  void CheckLastShoot();
  void RemoveEnemy(Enemy* enemy);
  void WinGame();
  void LoseGame();
  void CompleteLevel(int level, const std::string& mode);
  void CheckStar(int starsNum);
  void MultiplyMoney();
  void SkipLevel();
  void RestartGame();
  void NextLevel();
  void LoadMenu();
  void AddReloadTime();
  // The extra-shots panel's video offer: a watched video grants the reload
  // that AddReloadTime grants at once when ads are removed.
  void WatchReloadVideo();
  void PlusBullet();
  bool RaycastForCanFire() const;
  void TurnOnAddPanel(const std::string& panelName);
  void TurnOffAddPanel();
  void TurnOffInstructionPanel();

  // The mode being played, from the mode flags (none set: Classic).
  GameMode CurrentMode() const;
  // The 1-based number of the level being played in that mode.
  int CurrentLevelNumber() const;
  // The money shown on the win panel ("+30" -> 30; anything else -> 0).
  int MoneyShown() const;

 private:
  void FindEnemyAndWeapon();
  void UpdateReloadText();
  void SaveReloadTime();
  void DisableAllPanels();
  void DestroyAllParticleSystems();
  void CloseRewardCallback();
  void CloseRewardCallbackSkip();
  void VideoCloseRewardCallbackSkip();
  void CloseRewardCallbackReload();
  void EndLevelUI();
  eng::Routine CheckAfterLastShoot();
  eng::Routine CheckAllEnemyDeath();
  eng::Routine AnimateMoneyText(int moneyEarned);
  eng::Routine AnimateMultiplyMoney(int currentMoney, int targetMoney);
  eng::Routine TurnOnPlayerGun();
  eng::Routine TurnOnCanShot();
  void SetMoneyLabel(int amount);
};
