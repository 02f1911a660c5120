#pragma once
// The real level scene in the headless harness, with a shipped level chosen
// as the menu chooses it, and shots fired through real pointer input.
#include <string>
#include <vector>

#include "automation/session.h"
#include "content/levelfile.h"
#include "content/levelinfo.h"
#include "content/levelscene.h"
#include "engine/core/findobjects.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "game/level/enemy.h"
#include "game/level/gamemanager.h"
#include "game/level/hostages.h"
#include "game/level/levelads.h"
#include "game/level/levelmanager.h"
#include "game/weapons/bullet.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/nade.h"
#include "game/weapons/rocket.h"
#include "game/weapons/inputmanager.h"

namespace shipped {

// Every level file that ships, mode by mode, for tests that run on each.
inline std::vector<std::pair<GameMode, int>> AllLevels() {
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  std::vector<std::pair<GameMode, int>> out;
  for (GameMode m : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire})
    for (int n = 1; n <= levelfile::CountLevels(m); ++n) out.emplace_back(m, n);
  return out;
}

// A test name for one of them: "classic7".
inline std::string LevelName(const std::pair<GameMode, int>& level) {
  return std::string(levelfile::ModeFolder(level.first)) + std::to_string(level.second);
}

class Play {
 public:
  eng::testing::Harness h;

  Play() {
    eng::PlayerPrefs::ResetForTesting();
    eng::PlayerPrefs::OpenInMemory();
    eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
    // No ads in tests: every request is refused.
    LevelAds::SetHooksForTesting([](LevelAds::Point, std::function<void()>) {}, [](const std::string&) {});
    InputManager::ResetSnapshot();
    content::RegisterGameScenes();
  }
  ~Play() {
    LevelAds::ClearHooksForTesting();
    eng::PlayerPrefs::ResetForTesting();
  }

  // Opens the level scene on the level and waits until it may be shot:
  // tutorials closed, chapter intros over.
  bool Open(GameMode mode, int level) {
    mode_ = mode;
    level_ = level;
    SaveKeys::WriteSelection(mode, level);
    eng::SceneManager::LoadSceneNow(1);
    h.Step(2);
    if (!gm() || !info()) return false;
    // The chapter intro covers the tutorial; the tutorial is closed after it.
    for (int i = 0; i < 400 && ChapterShowing(); ++i) h.Step();
    gm()->TurnOffInstructionPanel();
    for (int i = 0; i < 400 && !gm()->canShot; ++i) h.Step();
    return gm()->canShot;
  }

  bool ChapterShowing() const {
    auto* panel = eng::GameObject::Find("ChapterPanel");
    return panel && panel->activeInHierarchy();
  }

  GameManager* gm() const { return GameManager::Instance.get(); }
  LevelInfo* info() const { return eng::FindObjectOfType<LevelInfo>(); }

  eng::Vector2 Screen(eng::Vector2 world) const {
    eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }

  // Holds the pointer on the aim point for a few frames, releases, then
  // waits for the bullets to finish and the bodies to settle.
  void Shoot(eng::Vector2 aim) {
    h.PointerDown(Screen(aim));
    h.Step(3);
    h.PointerUp(Screen(aim));
    h.Step(2);
    for (int i = 0; i < 300 && InFlight(); ++i) h.Step();
    h.Advance(0.5f);
  }

  // Bullets, rockets and grenades still on their way.
  static bool InFlight() {
    return !eng::FindObjectsOfType<Bullet>().empty() || !eng::FindObjectsOfType<Rocket>().empty() ||
           !eng::FindObjectsOfType<Nade>().empty();
  }

  // Waits for the level's decision (the controller's checks take up to 3 s).
  void Settle() {
    for (int i = 0; i < 60 * 6 && !gm()->hasWon && !gm()->hasLost; ++i) h.Step();
  }

  // Plays the stored solution; true when the level is won within its shots.
  // Each shot with its weapon, picked as the HUD's buttons pick it.
  // A shot's wait (for something moving out of the way) is read from the
  // file as the level check reads it.
  bool PlaySolution() {
    const LevelInfo& level = *info();
    std::string error;
    auto stored = automation::StoredSolution(mode_, level_, error);
    for (size_t i = 0; i < level.solution.size(); ++i) {
      if (gm()->hasWon || gm()->hasLost) break;
      int weapon = i < level.solutionWeapons.size() ? level.solutionWeapons[i] : 0;
      auto* arm = eng::FindObjectOfType<ChangeWeapon>();
      if (arm && weapon == 1) arm->SwitchToGun2();
      if (arm && weapon == 2) arm->SwitchToNade();
      if (stored && i < stored->size() && (*stored)[i].wait > 0) h.Advance((*stored)[i].wait);
      Shoot(level.solution[i]);
    }
    Settle();
    return gm()->hasWon;
  }

  int AliveEnemies() const { return static_cast<int>(gm()->enemylist.size()); }

 private:
  GameMode mode_ = GameMode::Classic;
  int level_ = 0;
};

}  // namespace shipped
