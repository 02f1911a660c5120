#pragma once
#include <string>

#include "app/options.h"

namespace app {

// Runs the game as the options say (window or headless) and returns the
// process exit code.
int Run(const Options& options, const std::string& program);

// The game data folder: --game-data, else a data folder installed next to
// the executable (<exe dir>/data or <exe dir>/../share/ricochet/data), else
// the source tree's data/ (when run from the build tree).
std::string GameDataDirectory(const Options& options);

// The settings written when settings.json is first made.
const char* DefaultSettingsJson();

}  // namespace app
