#pragma once
// The game as the headless tools run it, built afresh for every input: a
// clean engine, a store in memory, the source data folder, the game's scenes
// and a host that records the game's calls and answers none, so no input
// leaves state behind for the next one.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/levelscene.h"
#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/host/hostbridge.h"
#include "engine/host/recordinghost.h"
#include "engine/prefs/playerprefs.h"
#include "engine/prefs/settings.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "game/ads/adcensor.h"
#include "game/ads/admanager.h"
#include "game/ads/nativetimer.h"
#include "game/weapons/inputmanager.h"

namespace fuzzgame {

class Game {
 public:
  Game() {
    static bool once = (SetUpProcess(), true);
    (void)once;
    eng::PlayerPrefs::ResetForTesting();
    eng::PlayerPrefs::OpenInMemory();
    ADCensor::ResetState();
    ADManager::ResetState();
    InputManager::ResetSnapshot();
    NativeTimer::existTimer = false;
  }
  ~Game() { eng::PlayerPrefs::ResetForTesting(); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  eng::testing::Harness h;
  std::shared_ptr<eng::RecordingHost> recorder = std::make_shared<eng::RecordingHost>();
  eng::ScopedHost host{recorder};

 private:
  static void SetUpProcess() {
    eng::Debug::SetEchoToStderr(false);
    eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
    // A folder of the process's own for the settings and anything else the
    // game would keep, never a developer's.
    static const std::string dir =
        (std::filesystem::temp_directory_path() / ("ricochet-fuzz-game-" + std::to_string(getpid()))).string();
    setenv("RICOCHET_DATA_DIR", (dir + "/data").c_str(), 1);
    setenv("RICOCHET_CONFIG_DIR", (dir + "/config").c_str(), 1);
    eng::Settings::Open(dir + "/config");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    eng::Screen::SetSize(480, 270);
    content::RegisterGameScenes();
  }
};

}  // namespace fuzzgame
