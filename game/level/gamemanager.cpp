/*
 * Runs a level from set-up to outcome. SetUpWhenLoadLevel copies the level numbers and mode,
 * resets the shot count and outcome flags, and collects the enemies. Shots arrive through UseShoot
 * and deaths through RemoveEnemy; each can start a delayed check that ends in WinGame or LoseGame,
 * and the first outcome stands. The mode flags and level number together choose the saved keys, so
 * they must be right before a result is stored. Rewards, skips and reloads that depend on a video
 * finish in callbacks.
 */
#include "game/level/gamemanager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/debug.h"
#include "engine/core/findobjects.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particlesystem.h"
#include "engine/time/time.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/text.h"
#include "game/economy/economymanager.h"
#include "game/level/enemy.h"
#include "game/level/iconhandler.h"
#include "game/level/levelads.h"
#include "game/level/levelmanager.h"
#include "game/localization/localizor.h"
#include "game/menu/stardisplay.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/inputmanager.h"

using eng::Debug;
using eng::PlayerPrefs;

namespace {
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void GameManager::Awake() {
  // The first manager to wake stays the shared one while it exists.
  if (!Instance) Instance = this;
  // A body gone non-finite restarts the level; a step over the time budget
  // stops it instead (a restart would only freeze again) and goes back to
  // the menu.
  eng::Physics2D::SetFaultHandler([](eng::Physics2D::Fault kind, const std::string& why) {
    Debug::LogError(why);
    // The handler captures nothing and looks the manager up when the fault occurs, so it does not
    // depend on the one that installed it.
    GameManager* gm = Instance.get();
    if (!gm) return;
    if (kind == eng::Physics2D::Fault::NonFinite) {
      Debug::LogError("The level restarts after a physics fault");
      gm->RestartGame();
    } else {
      Debug::LogError("The level was stopped: its physics takes too long");
      eng::SceneManager::LoadScene(0);
    }
  });
}

// Classic has no flag of its own: it is the answer when the other three are off.
GameMode GameManager::CurrentMode() const {
  if (isPlayingHostageMode) return GameMode::Hostage;
  if (isPlayingNadeMode) return GameMode::Nade;
  if (isPlayingFFMode) return GameMode::FriendlyFire;
  return GameMode::Classic;
}

// Each mode counts its levels separately. Saved win and star keys use this number, so it must be
// read together with CurrentMode.
int GameManager::CurrentLevelNumber() const {
  switch (CurrentMode()) {
    case GameMode::Hostage: return levelHostageIndex;
    case GameMode::Nade: return levelNadeIndex;
    case GameMode::FriendlyFire: return levelFFIndex;
    case GameMode::Classic: break;
  }
  return levelIndex;
}

// ---- set-up ----

void GameManager::SetUpWhenLoadLevel() {
  LevelAds::Show(LevelAds::Point::StartAD);
  std::string mode = PlayerPrefs::GetString(SaveKeys::kSelectedMode);
  if (auto* lm = LevelManager::Instance.get()) {
    // Without a LevelManager the numbers already held here stay in force.
    levelIndex = lm->levelIndex;
    levelHostageIndex = lm->levelHostageIndex;
    levelNadeIndex = lm->levelNadeIndex;
    levelFFIndex = lm->levelFFIndex;
  }

  // No next level after the last one of the mode (Classic has 240, the
  // others 32), nor when this build holds no template for it.
  auto selected = SaveKeys::ParseMode(mode);
  // An unrecognised mode text gives no value, which skips both the last-level test and the
  // tutorial.
  if (selected) {
    int number = *selected == GameMode::Hostage ? levelHostageIndex
                 : *selected == GameMode::Nade   ? levelNadeIndex
                 : *selected == GameMode::FriendlyFire ? levelFFIndex
                                                       : levelIndex;
    bool last = number == SaveKeys::LevelCount(*selected);
    // Level numbers start at 1 and template indices at 0, so with 10 templates level 10 is the
    // last: the next would need index 10. A test template turns this check off, and a number below
    // 1 is not judged.
    if (auto* lm = LevelManager::Instance.get(); lm && number >= 1 && number >= lm->TemplateCount(*selected) &&
                                                 !lm->testLevelTemplate)
      last = true;
    if (last) SetShown(winButton, false);

    if (number == 1) {
      auto& tutorial = *selected == GameMode::Hostage        ? tutorialHostagePanel
                       : *selected == GameMode::Nade         ? tutorialNadePanel
                       : *selected == GameMode::FriendlyFire ? tutorialFFPanel
                                                             : tutorialPanel;
      SetShown(tutorial, true);
      // Stays false until TurnOffInstructionPanel closes the tutorial.
      canShot = false;
      Debug::Log(eng::Concat("canshotlevel1", canShot));
    }
  }

  // Each branch clears the other two flags, so the order of the tests in CurrentMode does not
  // matter.
  if (mode == "Hostage") {
    isPlayingHostageMode = true;
    isPlayingNadeMode = isPlayingFFMode = false;
  } else if (mode == "Nade") {
    isPlayingNadeMode = true;
    isPlayingHostageMode = isPlayingFFMode = false;
  } else if (mode == "FriendlyFire") {
    isPlayingFFMode = true;
    isPlayingHostageMode = isPlayingNadeMode = false;
  }
  Debug::Log(eng::Concat("level index get from levelmanager", levelIndex));

  currentReloadTime = PlayerPrefs::HasKey(ReloadTimeKey) ? PlayerPrefs::GetInt(ReloadTimeKey) : 0;
  UpdateReloadText();

  // A holder must exist before the level can be won, because WinGame pays the reward only when
  // there is one.
  if (!EconomyManager::Instance && economyManagerTemplate) eng::Instantiate(economyManagerTemplate);

  // WinGame and LoseGame both refuse to act while either flag is set, so a new level could not end
  // without this reset.
  hasWon = false;
  hasLost = false;
  useNumberOfShoot = 0;
  if (auto* lm = LevelManager::Instance.get(); lm && lm->activeIconHandler) lm->activeIconHandler->ResetIcons();

  SetShown(win, false);
  SetShown(lose, false);
  // Undoes what EndLevelUI did at the end of the previous level.
  if (backgroundUI) {
    backgroundUI->interactable = true;
    backgroundUI->blocksRaycasts = true;
  }

  FindEnemyAndWeapon();
  if (starDisplay) starDisplay->ResetStars();
  Debug::Log(eng::Concat("maxNumberOfShoot", maxNumberOfShoot));
}

void GameManager::FindEnemyAndWeapon() {
  // Emptied first, since an entry left from the previous level would keep the list from ever
  // running out.
  enemylist.clear();
  // The look-up skips the outgoing level, which is destroyed at the end of
  // the frame in which the next one is created.
  for (Enemy* e : eng::FindObjectsOfType<Enemy>()) {
    enemylist.emplace_back(e);
    Debug::Log("Added enemy to list: " + e->gameObject()->name());
  }
  Debug::Log(eng::Concat("Total number of enemies in list: ", static_cast<int>(enemylist.size())));
}

// ---- shots ----

void GameManager::UseShoot() {
  // Counted before the icon handler is told, so the first shot reports 1.
  useNumberOfShoot += 1;
  if (auto* lm = LevelManager::Instance.get(); lm && lm->activeIconHandler)
    lm->activeIconHandler->UseShot(useNumberOfShoot);
  CheckLastShoot();
}

void GameManager::CheckLastShoot() {
  // Equality starts the check on the shot that uses up the allowance. After PlusBullet sets the
  // count back to 0 the limit can be reached again, which starts another check.
  if (maxNumberOfShoot == useNumberOfShoot) StartCoroutine(CheckAfterLastShoot());
}

eng::Routine GameManager::CheckAfterLastShoot() {
  // The last shot gets time to take effect before the enemies are counted: 5 seconds in Nade mode,
  // 3 in the others.
  co_await eng::WaitForSeconds{isPlayingNadeMode ? 5.0f : 3.0f};
  if (!enemylist.empty()) {
    Debug::Log("Loss");
    LoseGame();
  } else {
    Debug::Log("Win");
    Debug::Log(eng::ToText(useNumberOfShoot));
    WinGame();
  }
}

void GameManager::RemoveEnemy(Enemy* enemy) {
  // An enemy already removed is simply not found, so a repeated report changes nothing in the
  // list.
  auto it = std::find_if(enemylist.begin(), enemylist.end(), [enemy](const eng::Ref<Enemy>& e) { return e.get() == enemy; });
  if (it != enemylist.end()) enemylist.erase(it);
  StartCoroutine(CheckAllEnemyDeath());
}

eng::Routine GameManager::CheckAllEnemyDeath() {
  // Every report starts its own wait. When several end with the list empty, the first one wins the
  // level and WinGame turns the rest away.
  co_await eng::WaitForSeconds{1.5f};
  if (enemylist.empty()) {
    Debug::Log("Win");
    Debug::Log(eng::ToText(useNumberOfShoot));
    WinGame();
  }
}

// ---- outcome ----

void GameManager::EndLevelUI() {
  canShot = false;
  if (backgroundUI) {
    backgroundUI->interactable = false;
    backgroundUI->blocksRaycasts = false;
  }
}

void GameManager::WinGame() {
  // The last-shot check and the enemy-death check can both arrive here, so this guard keeps the
  // reward from being paid twice and a loss from becoming a win.
  if (hasWon || hasLost) return;
  hasWon = true;
  LevelAds::Show(LevelAds::Point::WinAD);

  // With 5 shots allowed and 3 used, 2 stars earn 20. With 1 used, the 4 left are clamped to 3
  // stars and 30. The clamp also keeps starsNum a valid index into the four praise texts below.
  int starsNum = eng::Mathf::Clamp(maxNumberOfShoot - useNumberOfShoot, 0, 3);
  int money = starsNum * 10;
  if (EconomyManager::Instance) EconomyManager::Instance->IncreaseMoney(money);
  Debug::Log(eng::Concat("money: ", money));
  // Only the label counts up; the balance has already received the whole sum.
  StartCoroutine(AnimateMoneyText(money));

  // CheckStar writes without saving, so it has to come before the Save below to reach the disk
  // together with the win.
  CheckStar(starsNum);
  PlayerPrefs::SetInt(SaveKeys::WinKey(CurrentMode(), CurrentLevelNumber()), 1);
  // The level counts as won only once it is on disk; a kill right after the
  // win must not take it back.
  PlayerPrefs::Save();

  SetShown(win, true);
  if (win) {
    if (auto* wt = win->transform()->Find("WinText")) {
      if (auto* label = wt->gameObject()->GetComponent<eng::Text>()) {
        static const char* const kPraise[] = {"GOOD!", "WELL DONE!", "AWESOME!", "FANTASTIC!"};
        // A praise text with no entry in the table leaves the label empty instead of showing the
        // English key.
        label->SetText(Localizor::GetLoc(kPraise[starsNum], true).value_or(""));
      }
    }
  }
  if (starDisplay) starDisplay->DisplayStar(starsNum);
  EndLevelUI();
  CompleteLevel(CurrentLevelNumber(), SaveKeys::ModeText(CurrentMode()));
}

void GameManager::LoseGame() {
  if (hasWon || hasLost) return;
  hasLost = true;
  LevelAds::Show(LevelAds::Point::LoseAD);
  SetShown(lose, true);
  // Zero cannot beat a stored star count, so this only sets currentStarsNum for the level just
  // lost.
  CheckStar(0);
  EndLevelUI();
}

void GameManager::CompleteLevel(int level, const std::string& mode) {
  Debug::Log(eng::Concat("Completed ", mode, " level: ", level));
}

void GameManager::CheckStar(int starsNum) {
  currentStarsNum = starsNum;
  std::string key = SaveKeys::StarKey(CurrentMode(), CurrentLevelNumber());
  // The store keeps the best result: with 2 stars saved, a win with 1 changes nothing and a win
  // with 3 replaces it. currentStarsNum still holds the latest result.
  if (PlayerPrefs::GetInt(key, 0) < starsNum) {
    PlayerPrefs::SetInt(key, currentStarsNum);
    Debug::Log(eng::Concat(isPlayingHostageMode ? "star hostage is " : "star classic is ", PlayerPrefs::GetInt(key, 0)));
  }
}

// ---- money on the win panel ----

void GameManager::SetMoneyLabel(int amount) {
  if (moneyEarnedText) moneyEarnedText->SetText(eng::Concat("+", amount));
}

// Reads the amount back from the label, so "+20" gives 20. A missing label, an empty text, a
// number too large for int or any leftover character gives 0.
int GameManager::MoneyShown() const {
  if (!moneyEarnedText) return 0;
  std::string s = moneyEarnedText->text();
  s.erase(std::remove(s.begin(), s.end(), '+'), s.end());
  int n = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  // Checking the end pointer as well rejects text that merely begins with digits.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
  return n;
}

eng::Routine GameManager::AnimateMoneyText(int moneyEarned) {
  const float duration = 1;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += eng::Time::deltaTime;
    // For a reward of 30 the label shows +15 after half a second. Clamping the fraction stops a
    // long frame from overshooting the sum.
    SetMoneyLabel(static_cast<int>(std::floor(moneyEarned * eng::Mathf::Clamp01(elapsed / duration))));
    co_await eng::NextFrame{};
  }
  SetMoneyLabel(moneyEarned);
}

void GameManager::MultiplyMoney() {
  // The label is the only record of the amount to double, so 0 here also covers a missing or
  // unreadable label.
  if (MoneyShown() == 0) {
    // The text table has it in both languages, under its English key.
    LevelAds::Toast(Localizor::GetLoc("No reward to double", true).value_or("奖励为0不可翻倍"));
    return;
  }
  // The callback may run after this manager is gone. The reference is tested first, where a bare
  // this pointer could not be.
  eng::Ref<GameManager> self(this);
  LevelAds::Show(LevelAds::Point::DoubleAwardVideo, [self] {
    if (self) self->CloseRewardCallback();
  });
}

void GameManager::CloseRewardCallback() {
  if (!moneyEarnedText) return;
  int n = MoneyShown();
  // A label of "+20" counts from 20 up to 40.
  StartCoroutine(AnimateMultiplyMoney(n, 2 * n));
}

eng::Routine GameManager::AnimateMultiplyMoney(int currentMoney, int targetMoney) {
  const float duration = 1;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += eng::Time::deltaTime;
    float t = eng::Mathf::Clamp01(elapsed / duration);
    SetMoneyLabel(static_cast<int>(std::floor(currentMoney + (targetMoney - currentMoney) * t)));
    co_await eng::NextFrame{};
  }
  SetMoneyLabel(targetMoney);
  // WinGame has already paid the first part, so only the difference is added: going from 20 to 40
  // pays another 20.
  if (EconomyManager::Instance) EconomyManager::Instance->IncreaseMoney(targetMoney - currentMoney);
}

// ---- skip ----

void GameManager::SkipLevel() {
  // A level with a stored win is skipped at once; otherwise the skip waits for the callback of an
  // ad.
  if (PlayerPrefs::GetInt(SaveKeys::WinKey(CurrentMode(), CurrentLevelNumber()), 0) != 0)
    CloseRewardCallbackSkip();
  else
    VideoCloseRewardCallbackSkip();
}

void GameManager::VideoCloseRewardCallbackSkip() {
  eng::Ref<GameManager> self(this);
  LevelAds::Show(LevelAds::Point::LoseAD, [self] {
    if (self) self->CloseRewardCallbackSkip();
  });
}

// Records the level as won with no stars and no money. CheckStar(0) leaves a better stored star
// count as it is.
void GameManager::CloseRewardCallbackSkip() {
  if (lose && lose->activeSelf()) lose->SetActive(false);
  // Adding 0 keeps the balance but still refreshes the holder's label and saves the store.
  if (EconomyManager::Instance) EconomyManager::Instance->IncreaseMoney(0);
  Debug::Log(eng::Concat("money: ", 0));
  SetMoneyLabel(0);
  CheckStar(0);
  PlayerPrefs::SetInt(SaveKeys::WinKey(CurrentMode(), CurrentLevelNumber()), 1);
  PlayerPrefs::Save();
  SetShown(win, true);
  if (starDisplay) starDisplay->DisplayStar(0);
  canShot = false;
  SetShown(addSkipPanel, false);
  if (backgroundUI) {
    backgroundUI->interactable = false;
    backgroundUI->blocksRaycasts = false;
  }
}

// ---- navigation ----

void GameManager::DestroyAllParticleSystems() {
  // Searches for particle systems by type, not under the level object, so effects spawned
  // elsewhere go too.
  for (auto* ps : eng::FindObjectsOfType<eng::ParticleSystem>()) eng::Destroy(ps->gameObject());
}

void GameManager::NextLevel() {
  DestroyAllParticleSystems();
  // Pending win and loss checks belong to the level being left; if they kept running they could
  // end the next one.
  StopAllCoroutines();
  if (auto* cw = eng::FindObjectOfType<ChangeWeapon>()) cw->PrepareForNextLevel();
  if (transitionAnim) transitionAnim->SetTrigger("End");
  auto* lm = LevelManager::Instance.get();
  // The loaders take an index counted from 0, while the stored numbers count from 1, so passing
  // the number unchanged loads the following level: from level 5, index 5 is level 6.
  switch (CurrentMode()) {
    case GameMode::Hostage:
      if (lm) lm->LoadHostageLevel(levelHostageIndex);
      Debug::Log(eng::Concat("Next Hostage level: ", levelHostageIndex));
      break;
    case GameMode::Nade:
      if (lm) lm->LoadNadeLevel(levelNadeIndex);
      Debug::Log(eng::Concat("Next Nade level: ", levelNadeIndex));
      break;
    case GameMode::FriendlyFire:
      if (lm) lm->LoadFFLevel(levelFFIndex);
      break;
    case GameMode::Classic:
      if (lm) lm->LoadLevel(levelIndex);
      Debug::Log(eng::Concat("Next Normal level: ", levelIndex));
      break;
  }
  Debug::Log(eng::Concat("level index khi ++", levelIndex));
  if (transitionAnim) transitionAnim->SetTrigger("Start");
}

void GameManager::RestartGame() {
  // As in NextLevel, a check still waiting must not decide the fresh attempt.
  StopAllCoroutines();
  if (auto* cw = eng::FindObjectOfType<ChangeWeapon>()) cw->PrepareForNextLevel();
  if (transitionAnim) transitionAnim->SetTrigger("End");
  auto* lm = LevelManager::Instance.get();
  // Subtracting 1 turns the level number into its own index, so level 5 loads index 4 again.
  switch (CurrentMode()) {
    case GameMode::Hostage:
      if (lm) lm->LoadHostageLevel(levelHostageIndex - 1);
      Debug::Log(eng::Concat("Next Hostage level: ", levelHostageIndex));
      break;
    case GameMode::Nade:
      if (lm) lm->LoadNadeLevel(levelNadeIndex - 1);
      Debug::Log(eng::Concat("Next Nade level: ", levelNadeIndex));
      break;
    case GameMode::FriendlyFire:
      if (lm) lm->LoadFFLevel(levelFFIndex - 1);
      break;
    case GameMode::Classic:
      if (lm) lm->LoadLevel(levelIndex - 1);
      Debug::Log(eng::Concat("Next Normal level: ", levelIndex));
      break;
  }
  Debug::Log(eng::Concat("level index khi ++", levelIndex));
  if (transitionAnim) transitionAnim->SetTrigger("Start");
}

void GameManager::LoadMenu() {
  LevelAds::Show(LevelAds::Point::BackAD);
  eng::SceneManager::LoadScene(0);
}

// ---- reloads ----

void GameManager::UpdateReloadText() {
  if (reloadText) reloadText->SetText(std::to_string(currentReloadTime));
}

// Flushed at once, so a reload gained or spent survives a sudden exit.
void GameManager::SaveReloadTime() {
  PlayerPrefs::SetInt(ReloadTimeKey, currentReloadTime);
  PlayerPrefs::Save();
}

void GameManager::PlusBullet() {
  // A reload is spent only when at least one shot has been fired, so a full magazine does not
  // waste it.
  if (useNumberOfShoot <= 0 || !canReload) {
    Debug::Log("Không thể thêm");
    return;
  }
  // Returns the whole allowance, not a single shot, which is why every icon is restored below.
  useNumberOfShoot = 0;
  currentReloadTime = eng::Mathf::Clamp(currentReloadTime - 1, 0, maxReloadTime);
  UpdateReloadText();
  SaveReloadTime();
  // Spending the last reload closes the way here until CloseRewardCallbackReload grants another.
  if (currentReloadTime == 0) canReload = false;
  if (auto* lm = LevelManager::Instance.get(); lm && lm->activeIconHandler) {
    auto* h = lm->activeIconHandler.get();
    for (int i = 0; i < static_cast<int>(h->icons.size()); ++i) h->RestoreIcon(i);
  }
  Debug::Log(eng::Concat("Số lần bắn còn lại: ", maxNumberOfShoot - useNumberOfShoot));
}

void GameManager::AddReloadTime() {
  // Grants the reload without a video when removeAd is set and otherwise does nothing;
  // WatchReloadVideo is the route through an ad.
  if (removeAd) CloseRewardCallbackReload();
}

void GameManager::WatchReloadVideo() {
  eng::Ref<GameManager> self(this);
  LevelAds::Show(LevelAds::Point::AddBulletVideo, [self] {
    if (self) self->CloseRewardCallbackReload();
  });
}

void GameManager::CloseRewardCallbackReload() {
  // The stock stops at maxReloadTime, so a grant beyond it leaves the count unchanged.
  currentReloadTime = eng::Mathf::Clamp(currentReloadTime + 1, 0, maxReloadTime);
  if (currentReloadTime > 0) canReload = true;
  UpdateReloadText();
  SaveReloadTime();
  // Closes the panel and lets canShot return after the delay in TurnOnPlayerGun.
  TurnOffAddPanel();
}

// ---- panels ----

void GameManager::DisableAllPanels() {
  SetShown(addBazookaPanel, false);
  SetShown(addNadePanel, false);
  SetShown(addBulletPanel, false);
  SetShown(addSkipPanel, false);
}

void GameManager::TurnOnAddPanel(const std::string& panelName) {
  LevelAds::Show(LevelAds::Point::PopInGameAD);
  // Closing all four first means that at most one is open afterwards. An unknown name opens none.
  DisableAllPanels();
  if (panelName == "GetBazookaPanel") SetShown(addBazookaPanel, true);
  else if (panelName == "GetNadePanel") SetShown(addNadePanel, true);
  else if (panelName == "GetBulletPanel") SetShown(addBulletPanel, true);
  else if (panelName == "GetSkipPanel") SetShown(addSkipPanel, true);
  // Stays false until TurnOffAddPanel is called and its delay has passed.
  canShot = false;
}

void GameManager::TurnOffAddPanel() {
  DisableAllPanels();
  StartCoroutine(TurnOnPlayerGun());
}

eng::Routine GameManager::TurnOnPlayerGun() {
  // canShot stays false for another half second after the panels have closed.
  co_await eng::WaitForSeconds{0.5f};
  canShot = true;
}

void GameManager::TurnOffInstructionPanel() {
  SetShown(tutorialPanel, false);
  SetShown(tutorialHostagePanel, false);
  SetShown(tutorialNadePanel, false);
  SetShown(tutorialFFPanel, false);
  // Closes all four tutorials without asking which mode opened one, then sets canShot on the next
  // frame rather than in this call.
  StartCoroutine(TurnOnCanShot());
}

eng::Routine GameManager::TurnOnCanShot() {
  co_await eng::NextFrame{};
  canShot = true;
}

bool GameManager::RaycastForCanFire() const {
  auto* cam = eng::Camera::main();
  if (!cam) return false;
  // Colliders live in world space, so the pointer's screen position has to be converted before the
  // overlap test.
  eng::Vector3 p = cam->ScreenToWorldPoint({InputManager::MousePosition.x, InputManager::MousePosition.y, 0});
  // Every collider under the point counts, so a ragdoll standing in the
  // area does not hide it.
  for (auto* c : eng::Physics2D::OverlapPointAll({p.x, p.y}, eng::Physics2D::AllLayers))
    if (c->CompareTag("CanFire")) return true;
  return false;
}

ENG_REGISTER(Game, "", GameManager, eng::Behaviour) {
  // The enemy list is exposed as its size alone, and moneyEarned is parsed from the label, so it
  // follows the running animation rather than the balance.
  t.Field("maxReloadTime", &GameManager::maxReloadTime)
      .Field("maxNumberOfShoot", &GameManager::maxNumberOfShoot)
      .Field("useNumberOfShoot", &GameManager::useNumberOfShoot)
      .Property("enemylist", [](const GameManager& g) { return static_cast<int32_t>(g.enemylist.size()); })
      .Field("currentStarsNum", &GameManager::currentStarsNum)
      .Field("levelIndex", &GameManager::levelIndex)
      .Field("levelHostageIndex", &GameManager::levelHostageIndex)
      .Field("levelNadeIndex", &GameManager::levelNadeIndex)
      .Field("levelFFIndex", &GameManager::levelFFIndex)
      .Field("currentReloadTime", &GameManager::currentReloadTime)
      .Field("canReload", &GameManager::canReload)
      .Field("hasWon", &GameManager::hasWon)
      .Field("hasLost", &GameManager::hasLost)
      .Field("isPlayingHostageMode", &GameManager::isPlayingHostageMode)
      .Field("isPlayingNadeMode", &GameManager::isPlayingNadeMode)
      .Field("isPlayingFFMode", &GameManager::isPlayingFFMode)
      .Field("canShot", &GameManager::canShot)
      .Field("removeAd", &GameManager::removeAd)
      .Property("moneyEarned", [](const GameManager& g) { return static_cast<int32_t>(g.MoneyShown()); })
      .StaticInstance("Instance", &GameManager::Instance)
      .Method("SetUpWhenLoadLevel", &GameManager::SetUpWhenLoadLevel)
      .Method("UseShoot", &GameManager::UseShoot)
      .Method("WinGame", &GameManager::WinGame)
      .Method("LoseGame", &GameManager::LoseGame)
      .Method("MultiplyMoney", &GameManager::MultiplyMoney)
      .Method("SkipLevel", &GameManager::SkipLevel)
      .Method("RestartGame", &GameManager::RestartGame)
      .Method("NextLevel", &GameManager::NextLevel)
      .Method("LoadMenu", &GameManager::LoadMenu)
      .Method("AddReloadTime", &GameManager::AddReloadTime)
      .Method("WatchReloadVideo", &GameManager::WatchReloadVideo)
      .Method("PlusBullet", &GameManager::PlusBullet)
      .Method("TurnOnAddPanel", &GameManager::TurnOnAddPanel)
      .Method("TurnOffAddPanel", &GameManager::TurnOffAddPanel)
      .Method("TurnOffInstructionPanel", &GameManager::TurnOffInstructionPanel);
}
