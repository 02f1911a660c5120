/*
 * Lets a test play a level's logic without loading a scene or showing a real ad. Rig's constructor
 * clears the preferences, puts recorders in place of the ad and toast hooks, then creates the
 * objects and wires them to the controller. A test calls SetUp to choose mode, level and shot
 * count, acts through the public pointers, and reads the outcome from the panels, ads and toasts.
 * Reward runs the callback of a recorded request, as a finished video would. The hooks capture the
 * Rig's own address, so it must stay where it was constructed.
 */
#pragma once
// A small level scene built in code: the level controller with its panels and
// labels, a loader with one icon row, the money holder, and recorded ads.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/prefs/playerprefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/economymanager.h"
#include "game/level/enemy.h"
#include "game/level/gamemanager.h"
#include "game/level/iconhandler.h"
#include "game/level/levelads.h"
#include "game/level/levelmanager.h"
#include "game/menu/stardisplay.h"

namespace levelrig {

// One ad the game asked for. The reward may be empty, and Rig::Reward passes over such a request.
struct AdRequest {
  LevelAds::Point point;
  std::function<void()> reward;
};

class Rig {
 public:
  // Declared first, so it exists before the constructor body creates any object and is destroyed
  // after the other members.
  eng::testing::Harness h;
  GameManager* gm = nullptr;
  LevelManager* lm = nullptr;
  IconHandler* icons = nullptr;
  EconomyManager* money = nullptr;
  StarDisplay* stars = nullptr;
  eng::GameObject *win = nullptr, *lose = nullptr, *winButton = nullptr;
  eng::Text *winText = nullptr, *moneyText = nullptr, *reloadText = nullptr;
  eng::CanvasGroup* hud = nullptr;
  std::vector<eng::GameObject*> addPanels, tutorials;
  std::vector<AdRequest> ads;
  std::vector<std::string> toasts;

  // Without the loader, lm stays null and SetUp leaves out the level indexes and templates.
  explicit Rig(bool withLoader = true) {
    eng::PlayerPrefs::ResetForTesting();
    eng::PlayerPrefs::OpenInMemory();
    eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
    LevelAds::SetHooksForTesting([this](LevelAds::Point p, std::function<void()> cb) { ads.push_back({p, std::move(cb)}); },
                                 [this](const std::string& t) { toasts.push_back(t); });
    // Staging lasts to the end of the constructor, so the references below are all assigned before
    // it closes.
    eng::Staging staging;
    auto* root = eng::GameObject::Create("Level");
    auto* canvas = eng::GameObject::CreateUI("Canvas", root->transform());
    auto panel = [&](const char* name) {
      auto* go = eng::GameObject::CreateUI(name, canvas->transform());
      // Panels begin hidden, so one found active was shown by the code under test.
      go->SetActive(false);
      return go;
    };
    win = panel("Win");
    auto* wt = eng::GameObject::CreateUI("WinText", win->transform());
    winText = wt->AddComponent<eng::Text>();
    lose = panel("Lose");
    winButton = eng::GameObject::CreateUI("Next", win->transform());
    auto* mt = eng::GameObject::CreateUI("Money", win->transform());
    moneyText = mt->AddComponent<eng::Text>();
    auto* starRow = eng::GameObject::CreateUI("Stars", win->transform());
    stars = starRow->AddComponent<StarDisplay>();
    for (int i = 0; i < 3; ++i) {
      auto* s = eng::GameObject::CreateUI("Star" + std::to_string(i), starRow->transform());
      s->AddComponent<eng::Image>();
      stars->stars.emplace_back(s);
    }
    auto* hudGo = eng::GameObject::CreateUI("HUD", canvas->transform());
    hud = hudGo->AddComponent<eng::CanvasGroup>();
    auto* rt = eng::GameObject::CreateUI("Reloads", hudGo->transform());
    reloadText = rt->AddComponent<eng::Text>();
    // The order of these names matters: the panels are handed to the controller by index further
    // down.
    for (const char* n : {"AddBazooka", "AddNade", "AddBullet", "AddSkip"}) addPanels.push_back(panel(n));
    for (const char* n : {"Tutorial", "TutorialHostage", "TutorialNade", "TutorialFF"}) tutorials.push_back(panel(n));

    auto* gmGo = eng::GameObject::Create("GameManager", root->transform());
    gm = gmGo->AddComponent<GameManager>();
    gm->win = win;
    gm->lose = lose;
    gm->winButton = winButton;
    gm->moneyEarnedText = moneyText;
    gm->reloadText = reloadText;
    gm->starDisplay = stars;
    gm->backgroundUI = hud;
    gm->addBazookaPanel = addPanels[0];
    gm->addNadePanel = addPanels[1];
    gm->addBulletPanel = addPanels[2];
    gm->addSkipPanel = addPanels[3];
    gm->tutorialPanel = tutorials[0];
    gm->tutorialHostagePanel = tutorials[1];
    gm->tutorialNadePanel = tutorials[2];
    gm->tutorialFFPanel = tutorials[3];

    auto* moneyGo = eng::GameObject::Create("EconomyManager");
    money = moneyGo->AddComponent<EconomyManager>();

    auto* row = eng::GameObject::CreateUI("Icons", hudGo->transform());
    icons = row->AddComponent<IconHandler>();
    for (int i = 0; i < 6; ++i) {
      auto* ic = eng::GameObject::CreateUI("Icon" + std::to_string(i), row->transform());
      icons->icons.emplace_back(ic->AddComponent<eng::Image>());
    }
    if (withLoader) {
      auto* lmGo = eng::GameObject::Create("LevelManager", root->transform());
      lm = lmGo->AddComponent<LevelManager>();
      lm->iconHandler.emplace_back(icons);
      lm->activeIconHandler = icons;
      lm->SetEnabled(true);
    }
  }

  // The hooks go before the members do, since they write to ads and toasts through this object.
  ~Rig() {
    LevelAds::ClearHooksForTesting();
    eng::PlayerPrefs::ResetForTesting();
  }

  // A level with `enemies` enemy roots (no bodies) under one instance.
  std::vector<Enemy*> AddEnemies(int enemies) {
    eng::Staging staging;
    std::vector<Enemy*> out;
    for (int i = 0; i < enemies; ++i) {
      auto* go = eng::GameObject::Create("Enemy" + std::to_string(i));
      out.push_back(go->AddComponent<Enemy>());
    }
    return out;
  }

  // Sets the selection as the menu would and sets up a level of `shots`
  // shots without a loader round trip.
  void SetUp(GameMode mode, int level, int shots) {
    eng::PlayerPrefs::SetString("SelectedMode", SaveKeys::ModeText(mode));
    if (lm) {
      // All four indexes are cleared first, so a second SetUp in another mode leaves no index from
      // the first.
      lm->levelIndex = lm->levelHostageIndex = lm->levelNadeIndex = lm->levelFFIndex = 0;
      switch (mode) {
        case GameMode::Classic: lm->levelIndex = level; break;
        case GameMode::Hostage: lm->levelHostageIndex = level; break;
        case GameMode::Nade: lm->levelNadeIndex = level; break;
        case GameMode::FriendlyFire: lm->levelFFIndex = level; break;
      }
      // Enough templates that the level is never the last one available.
      auto& list = mode == GameMode::Classic  ? lm->levelTemplates
                   : mode == GameMode::Hostage ? lm->hostageLevelTemplates
                   : mode == GameMode::Nade    ? lm->nadeLevelTemplates
                                               : lm->ffLevelTemplates;
      // Only the shortfall is added, so calling SetUp again for the same mode leaves the list as
      // it is.
      while (static_cast<int>(list.size()) < SaveKeys::LevelCount(mode))
        list.emplace_back("Empty", [] { return eng::GameObject::Create("EmptyLevel"); });
    }
    // The controller and the icon row each keep a shot count; both get the same one before the
    // level is set up.
    gm->maxNumberOfShoot = shots;
    icons->SetMaxNumberOfShoot(shots);
    gm->SetUpWhenLoadLevel();
  }

  int Count(LevelAds::Point p) const {
    int n = 0;
    for (auto& a : ads) n += a.point == p;
    return n;
  }
  // Plays the reward of the last request of that kind.
  bool Reward(LevelAds::Point p) {
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
      if (it->point == p && it->reward) {
        // The callback is copied because running it may record another ad, and growing the vector
        // would invalidate the iterator. The request stays in the list, so a second Reward for the
        // same point can run it again.
        auto cb = it->reward;
        cb();
        return true;
      }
    // No request of this kind carried a callback, so nothing was run.
    return false;
  }
};

}  // namespace levelrig
