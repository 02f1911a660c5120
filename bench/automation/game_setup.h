#pragma once
// The game as the headless tools run it: an in-memory store, the source
// data folder, a 1920x1080 screen and the game's scenes, set up once.
#include "content/levelscene.h"
#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/screen.h"

namespace benchgame {

inline void SetUpGame() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::Debug::SetEchoToStderr(false);
  eng::PlayerPrefs::OpenInMemory();
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  eng::Screen::SetSize(1920, 1080);
  content::RegisterGameScenes();
}

}  // namespace benchgame
