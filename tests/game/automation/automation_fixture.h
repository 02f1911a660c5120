#pragma once
// A small level scene built in code and registered as scene 1: camera, the
// pointer snapshot, the level controller with its tutorial panel, and the
// loader with every level found in a data folder the test writes. The
// levels are real level files, built by the game's own level builder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "content/levelbuilder.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/playerinput.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "game/economy/economymanager.h"
#include "game/level/gamemanager.h"
#include "game/level/levelads.h"
#include "game/level/levelmanager.h"
#include "game/weapons/inputmanager.h"

namespace autotest {

// Flat ground, the shooter on the left, one enemy on the right at (6, -4).
// A shot at its chest wins; a shot into the open sky does nothing.
inline std::string OpenFieldLevel(int shots, const std::string& solution = "[[6, -2.9]]") {
  return R"({"format": 1, "name": "Open field", "shots": )" + std::to_string(shots) + R"(,
  "player": {"x": -8, "y": -4},
  "walls": [{"x": 0, "y": -4.15, "w": 30, "h": 0.3, "look": "ground"}],
  "enemies": [{"x": 6, "y": -4}],
  "solution": )" + solution + "}";
}

// One enemy on the ground, one on a ledge above it: one shot each. Walls
// at the sides keep a body knocked off the ledge in the level.
inline std::string TwoEnemyLevel(const std::string& solution, int shots = 3) {
  return R"({"format": 1, "shots": )" + std::to_string(shots) + R"(, "player": {"x": -8, "y": -4},
  "walls": [{"x": 0, "y": -4.15, "w": 30, "h": 0.3}, {"x": 8, "y": -0.15, "w": 3, "h": 0.3},
            {"x": -14.1, "y": 0, "w": 0.3, "h": 8}, {"x": 14.1, "y": 0, "w": 0.3, "h": 8}],
  "boxes": [{"x": 1, "y": -3.75, "w": 0.5, "h": 0.5, "tag": "Box"}],
  "enemies": [{"x": 4, "y": -4}, {"x": 8, "y": 0}],
  "solution": )" + solution + "}";
}

inline const char* kSkyShot = "[-8, 7.5]";

class LevelScene : public ::testing::Test {
 protected:
  // levels: resource path below levels/ ("classic/001") -> file text.
  void WriteLevels(const std::map<std::string, std::string>& levels) {
    for (auto& [name, text] : levels) {
      auto path = dataDir / "levels" / (name + ".json");
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path) << text;
    }
  }

  void SetUp() override {
    char tmpl[] = "/tmp/ricochet-auto-XXXXXX";
    dataDir = mkdtemp(tmpl);
    eng::PlayerPrefs::ResetForTesting();
    eng::PlayerPrefs::OpenInMemory();
    eng::Resources::SetDataRoot(dataDir.string());
    LevelAds::SetHooksForTesting([](LevelAds::Point, std::function<void()>) {}, [](const std::string&) {});
    eng::SceneManager::RegisterScene(1, "Level", [] { BuildScene(); });
  }

  void TearDown() override {
    LevelAds::ClearHooksForTesting();
    eng::PlayerPrefs::ResetForTesting();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  static void BuildScene() {
    eng::Staging staging;
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<eng::Camera>()->orthographicSize = 8;
    auto* input = eng::GameObject::Create("Input");
    input->AddComponent<eng::PlayerInput>();
    input->AddComponent<InputManager>();
    eng::GameObject::Create("EconomyManager")->AddComponent<EconomyManager>();

    auto* gmGo = eng::GameObject::Create("GameManager");
    auto* gm = gmGo->AddComponent<GameManager>();
    auto panel = [](const char* name) {
      auto* go = eng::GameObject::Create(name);
      go->SetActive(false);
      return go;
    };
    gm->win = panel("Win");
    gm->lose = panel("Lose");
    gm->tutorialPanel = panel("Tutorial");
    gm->tutorialHostagePanel = panel("TutorialHostage");
    gm->tutorialNadePanel = panel("TutorialNade");
    gm->tutorialFFPanel = panel("TutorialFF");

    auto* lm = eng::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    auto classic = content::LoadModeLevels(GameMode::Classic);
    lm->levelTemplates = classic.templates;
    lm->maxNumberOfShoots = classic.shots;
    auto hostage = content::LoadModeLevels(GameMode::Hostage);
    lm->hostageLevelTemplates = hostage.templates;
    lm->hostageMaxNumberOfShoots = hostage.shots;
    auto nade = content::LoadModeLevels(GameMode::Nade);
    lm->nadeLevelTemplates = nade.templates;
    lm->nadeMaxNumberOfShoots = nade.shots;
  }

  eng::testing::Harness h;
  std::filesystem::path dataDir;
};

}  // namespace autotest
